// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium: the size of its own files, the time from navigation to a usable
// form, and from a keystroke to updated marks and preview with every field at its largest.
// Figures only, no verdict: the README compares them with its goals.
//
//     node bench/bench_web.mjs        (after scripts/web.sh --build-only and npm ci in web/)

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { openBrowser, openPage, SiteDir } from '../web/tests/browser.mjs';

const Loads = 15;
const Keystrokes = 60;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}

function pageFilesGzipped() {
    let total = 0;
    for (const name of fs.readdirSync(SiteDir))
        total += zlib.gzipSync(fs.readFileSync(path.join(SiteDir, name)), { level: 9 }).length;
    return total;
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

// Fills every text field of the form with a text as long as the plugin's lines allow, ticks
// every box, then times keystrokes in the first item field: from the input event to marks and
// preview updated and laid out (the page updates both before the event returns).
async function keystrokeTimes(session, hash) {
    await openPage(session, hash);
    await session.page.evaluate(() => {
        const long = 'Ж'.repeat(1000) + '"';
        for (const input of document.querySelectorAll('.generator input[type=checkbox]')) {
            if (!input.checked) input.click();
        }
        for (const input of document.querySelectorAll('.generator input[type=text]')) {
            input.value = long;
            input.dispatchEvent(new Event('input'));
        }
    });
    return session.page.evaluate((count) => {
        const field =
            document.querySelector('.generator .row input[type=text]') ??
            document.querySelector('.generator .fields input[type=text]');
        const times = [];
        for (let key = 0; key < count; key++) {
            field.value += String(key % 10);
            const start = performance.now();
            field.dispatchEvent(new Event('input'));
            document.body.getBoundingClientRect(); // style and layout of what changed
            times.push(performance.now() - start);
        }
        return times;
    }, Keystrokes);
}

const session = await openBrowser();
try {
    console.log(`page files, gzipped: ${(pageFilesGzipped() / 1024).toFixed(1)} KB`);
    for (const hash of ['#menu', '#vip', '#deathrun', '#jailbreak']) {
        const load = await timeToUsableForm(session, hash);
        const keys = await keystrokeTimes(session, hash);
        console.log(
            `${hash.slice(1).padEnd(10)} navigation to usable form: median ${median(load).toFixed(0)} ms, ` +
                `max ${Math.max(...load).toFixed(0)} ms; keystroke to marks and preview (maximal fields): ` +
                `median ${median(keys).toFixed(2)} ms, max ${Math.max(...keys).toFixed(2)} ms`,
        );
    }
    if (session.problems.length > 0) console.log(`problems: ${session.problems.join('; ')}`);
} finally {
    await session.close();
}
