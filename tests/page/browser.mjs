// SPDX-License-Identifier: GPL-3.0-or-later
// Headless Chromium for the page's tests and benchmark, with the built page served on a free
// loopback port (or opened from its folder, by file://). Every console error and every failed or
// outside request is recorded.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const SourceDir = path.resolve(here, '../..');
export const SiteDir = process.env.BRASTEL_WEB_DIR ?? path.join(SourceDir, 'build/web/site');
// The page's ES modules as they are, with the core's ES module (brastel.js, brastel.wasm).
export const ModulesDir = process.env.BRASTEL_WEB_MODULES_DIR ?? path.join(SourceDir, 'build/web/modules');
export const BrastelGen = process.env.BRASTEL_GEN ?? path.join(SourceDir, 'build/default/brastel-gen');
const ChromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

const ChromiumFlags = [
    '--headless=new',
    '--no-sandbox',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-dev-shm-usage',
];

// A browser with one page on the served site, or on the folder itself (fromFolder: file://);
// siteDir serves another copy of the site; args are more Chromium flags. close() ends both and
// removes the profile.
export async function openBrowser({
    width = 1366,
    height = 768,
    fromFolder = false,
    siteDir = SiteDir,
    args = [],
} = {}) {
    const server = fromFolder ? null : await serve(siteDir, 0);
    const origin = fromFolder
        ? pathToFileURL(siteDir).href.replace(/\/$/, '')
        : `http://127.0.0.1:${server.address().port}`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brastel-chromium-'));
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'brastel-downloads-'));
    const browser = await puppeteer.launch({
        executablePath: ChromiumPath,
        headless: true,
        args: [...ChromiumFlags, ...args, `--user-data-dir=${profile}`],
        defaultViewport: { width, height },
        downloadBehavior: { policy: 'allow', downloadPath: downloads },
    });
    const problems = [];
    const page = await browser.newPage();
    watchPage(page, origin, problems);
    return {
        browser,
        page,
        origin,
        downloads,
        problems,
        async close() {
            await browser.close();
            server?.close();
            fs.rmSync(profile, { recursive: true, force: true });
            fs.rmSync(downloads, { recursive: true, force: true });
        },
    };
}

function watchPage(page, origin, problems) {
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) =>
        problems.push(`failed request: ${request.url()} ${request.failure()?.errorText}`),
    );
    page.on('request', (request) => {
        const url = request.url();
        if (!url.startsWith(origin) && !url.startsWith('blob:') && !url.startsWith('data:'))
            problems.push(`outside request: ${url}`);
    });
    page.on('response', (response) => {
        if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
    });
}

// Loads the page afresh (at a hash, e.g. "#menu") and waits until the core has loaded.
export async function openPage(session, hash = '') {
    await session.page.goto('about:blank');
    await session.page.goto(`${session.origin}/index.html${hash}`, { waitUntil: 'load' });
    await session.page.waitForSelector('body[data-ready="true"]');
}

// The same with nothing kept in the browser's storage: every form at its defaults.
export async function openEmptyPage(session, hash = '') {
    await openPage(session, hash);
    await session.page.evaluate(() => window.localStorage.clear());
    await openPage(session, hash);
}
