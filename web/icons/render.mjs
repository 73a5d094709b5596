// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the page's PNG icons from the program's SVG (packaging/icons/) with headless
// Chromium: 192 pixels as the SVG draws itself (the SVG itself serves every other size), and a
// maskable 512 whose background
// fills the square and whose drawing stays inside the middle 80 %, the safe zone that every
// mask shape keeps. The PNGs are committed; run this only after the SVG changes:
//
//     node web/icons/render.mjs      (from the source folder, after npm ci there)

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const svg = fs.readFileSync(path.join(here, '../../packaging/icons/io.github.brastel.Brastel.svg'), 'utf8');
const source = `data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}`;

// A page that draws the icon at size pixels: whole, or at 80 % on the icon's own blue.
function drawing(size, maskable) {
    const inner = maskable ? Math.round(size * 0.8) : size;
    const background = maskable ? 'linear-gradient(135deg, #0a246a, #6ea6f0)' : 'transparent';
    return `<!doctype html><body style="margin:0;width:${size}px;height:${size}px;display:grid;place-items:center;background:${background}">
        <img src="${source}" width="${inner}" height="${inner}"></body>`;
}

const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu'],
});
try {
    const page = await browser.newPage();
    for (const [name, size, maskable] of [
        ['icon-192.png', 192, false],
        ['icon-maskable-512.png', 512, true],
    ]) {
        await page.setViewport({ width: size, height: size });
        await page.setContent(drawing(size, maskable), { waitUntil: 'load' });
        await page.screenshot({ path: path.join(here, name), omitBackground: !maskable });
    }
} finally {
    await browser.close();
}
