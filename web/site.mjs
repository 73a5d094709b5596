// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the page's folder, ready for any static host as it is: index.html, the joined script,
// the core's WebAssembly module and the style sheet under names that carry a hash of their
// content (a host may keep them for good), the same module gzipped in base64 inside a classic
// script for a page opened from a folder (file://, where browsers fetch no .wasm), the icons
// (the program's SVG and the PNGs made from it by web/icons/render.mjs), the web app manifest,
// and the service worker with the version of this build and its list of files (the folder's
// script is not in it: a worker serves only http(s)). The hashed files of earlier builds are
// removed.
//
//     node web/site.mjs FOLDER SCRIPT WASM PAGE_DIR ICON_SVG PNG_DIR

import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));

function hash(bytes) {
    return crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
}

// Writes a file whole or not at all.
function writeAtomically(file, bytes) {
    const temporary = `${file}.tmp`;
    fs.writeFileSync(temporary, bytes);
    fs.renameSync(temporary, file);
}

// The files that builds of the page write under names of their own making.
const Made = /^(brastel-page|brastel-wasm|brastel|style)(\.[0-9a-f]{12})?\.(js|css|wasm)$|\.tmp$/;

// The classic script that hands a page opened from a folder the WebAssembly module: gzipped
// first, so that it stays about as small as the .wasm file in a gzipping host's transfer.
function packedWasmScript(wasm) {
    const packed = zlib.gzipSync(wasm, { level: 9 }).toString('base64');
    return Buffer.from(`globalThis.brastelPackedWasm = '${packed}';\n`);
}

function main([folder, script, wasm, pageDir, iconSvg, pngDir]) {
    if (!pngDir) throw new Error('usage: node web/site.mjs FOLDER SCRIPT WASM PAGE_DIR ICON_SVG PNG_DIR');
    fs.mkdirSync(folder, { recursive: true });
    const files = new Map(); // name in the folder → bytes

    const hashed = (name, bytes) => {
        const { name: stem, ext } = path.parse(name);
        const named = `${stem}.${hash(bytes)}${ext}`;
        files.set(named, bytes);
        return named;
    };
    const wasmBytes = fs.readFileSync(wasm);
    const wasmName = hashed('brastel.wasm', wasmBytes);
    const wasmScriptName = hashed('brastel-wasm.js', packedWasmScript(wasmBytes));
    const pageScript = fs.readFileSync(script, 'utf8');
    if (!pageScript.includes('@WASM_FILE@') || !pageScript.includes('@WASM_SCRIPT@'))
        throw new Error(`${script} names no @WASM_FILE@ or @WASM_SCRIPT@`);
    const scriptName = hashed(
        'brastel-page.js',
        Buffer.from(pageScript.replace('@WASM_FILE@', wasmName).replace('@WASM_SCRIPT@', wasmScriptName)),
    );
    const styleName = hashed('style.css', fs.readFileSync(path.join(pageDir, 'style.css')));
    files.set('icon.svg', fs.readFileSync(iconSvg));
    for (const icon of fs.readdirSync(pngDir).filter((name) => name.endsWith('.png')))
        files.set(icon, fs.readFileSync(path.join(pngDir, icon)));
    files.set('manifest.webmanifest', fs.readFileSync(path.join(pageDir, 'manifest.webmanifest')));

    const html = fs
        .readFileSync(path.join(pageDir, 'index.html'), 'utf8')
        .replace('href="style.css"', `href="${styleName}"`)
        .replace('src="brastel-page.js"', `src="${scriptName}"`);
    if (!html.includes(scriptName) || !html.includes(styleName))
        throw new Error('index.html names no style.css or brastel-page.js');
    files.set('index.html', Buffer.from(html));

    // The version is that of every other file together: any change makes a new cache.
    const names = [...files.keys()].sort();
    const version = hash(Buffer.concat(names.flatMap((name) => [Buffer.from(name), files.get(name)])));
    const worker = fs
        .readFileSync(path.join(here, 'sw.js'), 'utf8')
        .replace('@VERSION@', version)
        .replace("['@FILES@']", JSON.stringify(['./', ...names.filter((name) => name !== wasmScriptName)]));
    files.set('sw.js', Buffer.from(worker));

    for (const [name, bytes] of files) writeAtomically(path.join(folder, name), bytes);
    for (const name of fs.readdirSync(folder)) {
        if (!files.has(name) && Made.test(name)) fs.rmSync(path.join(folder, name), { force: true });
    }
}

main(process.argv.slice(2));
