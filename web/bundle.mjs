// SPDX-License-Identifier: GPL-3.0-or-later
// Joins the page's ES modules, from the entry module down, into one classic script (esbuild, as
// an IIFE), with the core's loader (a classic script). A page opened from a folder (file://) runs
// classic scripts only: browsers refuse to load ES modules and to fetch .wasm files from there.
// The WebAssembly module is not inside: served over http(s), the page streams the .wasm file,
// which the browser compiles off the main thread while it downloads; from a folder, it adds the
// classic script that holds the same module gzipped, in base64 (web/site.mjs writes both files
// and puts their names in place of @WASM_FILE@ and @WASM_SCRIPT@).
//
//     node web/bundle.mjs ENTRY CORE_SCRIPT OUTPUT [NAME=TEXT_FILE ...]
//     node web/bundle.mjs --texts OUTPUT [NAME=TEXT_FILE ...]
//
// The text files (the help texts, Markdown) become the module './help-texts.js', whose export
// HelpTexts holds each under its name as md4c parses it (md4w: md4c compiled to WebAssembly,
// the parser that lays out the desktop windows' help too), a tree of { type, children } with
// text as strings; with --texts, only that module is written, for the ES modules.
// In the bundle, './brastel.js' is the core's loader, told where its WebAssembly is.

import fs from 'node:fs';
import * as esbuild from 'esbuild';
import { init as initMarkdown, mdToJSON } from 'md4w';

const CoreScript = 'brastel-classic'; // the core's classic script, read as CommonJS
const Generated = 'brastel-generated'; // esbuild's namespace for the modules written here

// { name: md4c's tree of the text } from NAME=FILE arguments; the licence line is for the
// source tree, not for the reader, and no HTML in a help file reaches the page.
async function texts(namedFiles) {
    await initMarkdown();
    const named = {};
    for (const argument of namedFiles) {
        const [name, file] = argument.split(/=(.*)/s);
        if (!file) throw new Error(`not NAME=FILE: ${argument}`);
        const markdown = fs.readFileSync(file, 'utf8').replace(/^<!--.*?-->\s*/s, '');
        named[name] = mdToJSON(markdown, { parseFlags: ['DEFAULT', 'NO_HTML'] }).children;
    }
    return named;
}

async function textsModule(namedFiles) {
    return `export const HelpTexts = ${JSON.stringify(await texts(namedFiles))};\n`;
}

// The core's loader: over http(s) it streams the .wasm file; from a folder, the WebAssembly
// comes from a classic script (the global brastelPackedWasm: gzipped, in base64), unpacked here.
function coreModule() {
    return [
        `import loadCore from '${CoreScript}';`,
        "const WasmFile = '@WASM_FILE@';",
        "const WasmScript = '@WASM_SCRIPT@';",
        'function packedWasm() {',
        '    return new Promise((resolve, reject) => {',
        "        const script = document.createElement('script');",
        '        script.src = WasmScript;',
        '        script.onload = () => {',
        '            const packed = globalThis.brastelPackedWasm;',
        '            delete globalThis.brastelPackedWasm;',
        '            resolve(packed);',
        '        };',
        '        script.onerror = () => reject(new Error(`не загрузился файл ${WasmScript}`));',
        '        document.head.append(script);',
        '    });',
        '}',
        'async function unpacked(packed) {',
        // A plain loop: a callback per byte would cost a phone a long task.
        '    const text = atob(packed);',
        '    const bytes = new Uint8Array(text.length);',
        '    for (let index = 0; index < text.length; index++) bytes[index] = text.charCodeAt(index);',
        "    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));",
        '    return new Response(stream).arrayBuffer();',
        '}',
        'export default async (options = {}) =>',
        "    location.protocol === 'file:'",
        '        ? loadCore({ ...options, wasmBinary: await unpacked(await packedWasm()) })',
        '        : loadCore({ ...options, locateFile: () => WasmFile });',
    ].join('\n');
}

// The modules that the page imports but that are made here, not read from web/page/.
function generatedModules(coreScript, helpTexts) {
    const modules = {
        './brastel.js': { contents: coreModule(), loader: 'js' },
        // The script hands its loader to module.exports when there is one, as under esbuild.
        [CoreScript]: { contents: fs.readFileSync(coreScript, 'utf8'), loader: 'js' },
        './help-texts.js': { contents: helpTexts, loader: 'js' },
    };
    const names = Object.keys(modules).map((name) => name.replace(/[./-]/g, '\\$&'));
    return {
        name: 'brastel-generated-modules',
        setup(build) {
            build.onResolve({ filter: new RegExp(`^(${names.join('|')})$`) }, ({ path }) => ({
                path,
                namespace: Generated,
            }));
            build.onLoad({ filter: /.*/, namespace: Generated }, ({ path }) => modules[path]);
        },
    };
}

// Writes a file whole or not at all.
function writeAtomically(output, text) {
    const temporary = `${output}.tmp`;
    fs.writeFileSync(temporary, text);
    fs.renameSync(temporary, output);
}

async function main(args) {
    if (args[0] === '--texts') {
        const [, output, ...namedFiles] = args;
        const header = [
            '// SPDX-License-Identifier: GPL-3.0-or-later',
            "// Written by web/bundle.mjs from the help files beside the windows' code.",
        ];
        writeAtomically(output, `${header.join('\n')}\n${await textsModule(namedFiles)}`);
        return;
    }
    const [entry, coreScript, output, ...namedFiles] = args;
    if (!output) throw new Error('usage: node web/bundle.mjs ENTRY CORE_SCRIPT OUTPUT [NAME=FILE ...]');
    const result = await esbuild.build({
        entryPoints: [entry],
        bundle: true,
        format: 'iife',
        platform: 'browser',
        minify: true, // the page's own files are held to a size goal (bench/bench_web.mjs)
        write: false,
        outfile: output,
        logLevel: 'warning',
        banner: {
            js: [
                '// SPDX-License-Identifier: GPL-3.0-or-later',
                "// Built from the page's modules by web/bundle.mjs with esbuild; edit those, not this file.",
            ].join('\n'),
        },
        plugins: [generatedModules(coreScript, await textsModule(namedFiles))],
    });
    const [bundle] = result.outputFiles;
    writeAtomically(output, bundle.text);
}

await main(process.argv.slice(2));
