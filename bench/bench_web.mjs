// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium: the size of its files, the time from navigation to a usable
// form, a keystroke from keydown to the next frame painted with every field at its largest, and
// Lighthouse's mobile performance (total blocking time, score) of every form. Figures only, no
// verdict: the README compares them with its goals.
//
//     node bench/bench_web.mjs        (after scripts/web.sh --build-only, which runs npm ci)

import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';
import { openBrowser, openPage, SiteDir } from '../tests/page/browser.mjs';

// Lighthouse is one of web/'s packages (pinned there), found from web/.
const fromWeb = createRequire(new URL('../package.json', import.meta.url));
const { default: lighthouse } = await import(pathToFileURL(fromWeb.resolve('lighthouse')).href);

const Loads = 15;
const Keystrokes = 60;
const Forms = ['#menu', '#vip', '#deathrun', '#jailbreak'];

function percentile(values, fraction) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * fraction))];
}

// Gzipped sizes: what the page loads to open over http(s) (index.html, style sheet, script,
// WebAssembly) and the rest: icons, manifest and service worker, which the browser fetches for
// installing and offline use, and the script with the WebAssembly for a page opened from disk.
function filesGzipped() {
    const sizes = { page: 0, rest: 0 };
    for (const name of fs.readdirSync(SiteDir)) {
        const size = zlib.gzipSync(fs.readFileSync(path.join(SiteDir, name)), { level: 9 }).length;
        sizes[
            /^(index\.html|style\..*\.css|brastel-page\..*\.js|brastel\..*\.wasm)$/.test(name)
                ? 'page'
                : 'rest'
        ] += size;
    }
    return sizes;
}

async function timeToUsableForm(session, hash) {
    const times = [];
    for (let load = 0; load < Loads; load++) {
        await openPage(session, hash);
        times.push(
            await session.page.evaluate(() => performance.getEntriesByName('brastel-ready')[0].startTime),
        );
    }
    return times;
}

// Fills every text field of the form with 1,000 characters and a stray quote, ticks every box,
// then types keys into the first item field (the first field where a form has no rows): from
// each key's keydown to the frame after it, style, layout and paint included. The browser runs
// without a frame-rate limit, so a frame follows as soon as the work is done. With pageWork
// false the page does not see the keys' input events: the browser's own share (editing the
// field, its layout and paint), the floor under the page's figure on this machine.
async function keystrokeTimes(session, hash, { pageWork = true } = {}) {
    await openPage(session, hash);
    await session.page.evaluate((pageWork) => {
        const long = 'Ж'.repeat(1000) + '"';
        for (const input of document.querySelectorAll('.generator input[type=checkbox]')) {
            if (!input.checked) input.click();
        }
        for (const input of document.querySelectorAll('.generator input[type=text]')) {
            input.value = long;
            input.dispatchEvent(new Event('input'));
        }
        const field =
            document.querySelector('.generator .row input[type=text]') ??
            document.querySelector('.generator .fields input[type=text]');
        if (!pageWork)
            field.addEventListener('input', (event) => event.stopImmediatePropagation(), { capture: true });
        window.keyTimes = [];
        field.addEventListener(
            'keydown',
            (event) => {
                const start = event.timeStamp;
                requestAnimationFrame(() => {
                    // A message sent in the frame arrives once the frame is painted.
                    const channel = new MessageChannel();
                    channel.port1.onmessage = () => window.keyTimes.push(performance.now() - start);
                    channel.port2.postMessage(0);
                });
            },
            { capture: true },
        );
        field.focus();
        field.setSelectionRange(field.value.length, field.value.length);
    }, pageWork);
    for (let key = 0; key < Keystrokes; key++) {
        await session.page.keyboard.press(String(key % 10));
        await session.page.waitForFunction((count) => window.keyTimes.length > count, {}, key);
    }
    return session.page.evaluate(() => window.keyTimes);
}

// Lighthouse's mobile run (a mid-range phone, 4× slower CPU, slow 4G; simulated) of one form.
async function mobileAudit(session, hash) {
    const port = Number(new URL(session.browser.wsEndpoint()).port);
    const result = await lighthouse(`${session.origin}/index.html${hash}`, {
        port,
        output: 'json',
        logLevel: 'error',
        onlyCategories: ['performance'],
    });
    const audits = result.lhr.audits;
    return {
        score: Math.round(result.lhr.categories.performance.score * 100),
        blocking: audits['total-blocking-time'].numericValue,
        mainThread: audits['mainthread-work-breakdown'].numericValue,
    };
}

const sizes = filesGzipped();
console.log(
    `files, gzipped: ${(sizes.page / 1024).toFixed(1)} KB to open the page, ` +
        `${(sizes.rest / 1024).toFixed(1)} KB more for installing (icons, manifest, service worker) ` +
        'and for opening from disk (the WebAssembly in a script)',
);
// The keystrokes in a browser that draws a frame as soon as one is due (no frame-rate limit), so
// that the time to the next frame is the page's work; Lighthouse in a browser as a phone runs it
// (a browser drawing frames without pause would take processor time from the page it audits).
const problems = [];
const session = await openBrowser({ args: ['--disable-frame-rate-limit', '--disable-gpu-vsync'] });
try {
    for (const hash of Forms) {
        const load = await timeToUsableForm(session, hash);
        const keys = await keystrokeTimes(session, hash);
        console.log(
            `${hash.slice(1).padEnd(10)} navigation to usable form: median ${percentile(load, 0.5).toFixed(0)} ms, ` +
                `max ${Math.max(...load).toFixed(0)} ms; keydown to next frame (maximal fields): ` +
                `median ${percentile(keys, 0.5).toFixed(1)} ms, p95 ${percentile(keys, 0.95).toFixed(1)} ms, ` +
                `max ${Math.max(...keys).toFixed(1)} ms`,
        );
    }
    const floor = await keystrokeTimes(session, Forms[0], { pageWork: false });
    console.log(
        `${Forms[0].slice(1).padEnd(10)} the browser alone (the page not told of the keys): keydown to next frame ` +
            `median ${percentile(floor, 0.5).toFixed(1)} ms, p95 ${percentile(floor, 0.95).toFixed(1)} ms`,
    );
    problems.push(...session.problems);
} finally {
    await session.close();
}
const auditSession = await openBrowser({ args: ['--remote-debugging-port=0'] });
try {
    for (const hash of Forms) {
        const audit = await mobileAudit(auditSession, hash);
        console.log(
            `${hash.slice(1).padEnd(10)} Lighthouse mobile: performance ${audit.score}, total blocking time ` +
                `${audit.blocking.toFixed(0)} ms, main-thread work ${(audit.mainThread / 1000).toFixed(1)} s`,
        );
    }
    problems.push(...auditSession.problems);
} finally {
    await auditSession.close();
}
if (problems.length > 0) console.log(`problems: ${problems.join('; ')}`);
