// SPDX-License-Identifier: GPL-3.0-or-later
// Joins the page's ES modules, from the entry module down, into one classic script, after the
// core's loader (a classic script) and its WebAssembly module, gzipped and in base64. A page
// opened from a folder (file://) runs classic scripts only: browsers refuse to load ES modules
// and to fetch .wasm files from there. Gzipped first, the WebAssembly stays about as small in a
// gzipping host's transfer as the .wasm file itself (base64 of the raw bytes would not).
//
//     node web/bundle.mjs ENTRY CORE_SCRIPT CORE_WASM OUTPUT [NAME=TEXT_FILE ...]
//     node web/bundle.mjs --texts OUTPUT [NAME=TEXT_FILE ...]
//
// The text files (the help texts) become the module './help-texts.js', whose export HelpTexts
// holds each under its name; with --texts, only that module is written, for the ES modules.
//
// Each module becomes a function scope that returns its exports; `import { a } from './x.js'`
// takes them from the scope of x.js, and the default import of './brastel.js' is the core's
// loader, given the WebAssembly bytes. Only the forms of import and export that the page uses
// are understood; anything else stops the build with the line that holds it.

import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const CoreModule = './brastel.js';
const CoreLoader = 'LoadBrastel'; // the loader's name in the core's script
const CoreBinding = 'coreLoader'; // what the default import of CoreModule becomes

const TextsModule = './help-texts.js';
const TextsBinding = 'helpTexts';

const ImportLine = /^import\s+(?:\{([^}]*)\}|(\w+))\s+from\s+'([^']+)';\s*$/;
const ExportDeclaration = /^export\s+((?:async\s+)?function\*?|class|const|let)\s+(\w+)/;

function fail(file, number, message) {
    throw new Error(`${file}:${number}: ${message}`);
}

function scopeName(file) {
    return `module_${path.basename(file, '.js').replace(/\W/g, '_')}`;
}

// One module as a statement that binds its exports; depends lists the modules it imports.
function transform(file) {
    const lines = fs.readFileSync(file, 'utf8').split('\n');
    const exported = [];
    const depends = [];
    const body = lines.map((line, index) => {
        const number = index + 1;
        const imported = line.match(ImportLine);
        if (imported) {
            const [, importedNames, defaultName, source] = imported;
            const names = importedNames?.replace(/\s+as\s+/g, ': '); // { a as b } → { a: b }
            if (defaultName) {
                if (source !== CoreModule) fail(file, number, `default import from ${source}`);
                return `const ${defaultName} = ${CoreBinding};`;
            }
            if (source === TextsModule) return `const {${names}} = ${TextsBinding};`;
            const dependency = path.resolve(path.dirname(file), source);
            depends.push(dependency);
            return `const {${names}} = ${scopeName(dependency)};`;
        }
        if (/^\s*(import|export)\b/.test(line)) {
            const declaration = line.match(ExportDeclaration);
            if (!declaration) fail(file, number, `unsupported form: ${line.trim()}`);
            exported.push(declaration[2]);
            return line.replace(/^export\s+/, '');
        }
        return line;
    });
    const code = [
        `const ${scopeName(file)} = (() => {`,
        ...body,
        `return { ${exported.join(', ')} };`,
        '})();',
    ].join('\n');
    return { code, depends };
}

// The modules in an order where each comes after those it imports.
function ordered(entry) {
    const done = new Map();
    const visiting = new Set();
    function visit(file) {
        if (done.has(file)) return;
        if (visiting.has(file)) throw new Error(`import cycle through ${file}`);
        visiting.add(file);
        const module = transform(file);
        for (const dependency of module.depends) visit(dependency);
        visiting.delete(file);
        done.set(file, module.code);
    }
    visit(path.resolve(entry));
    return [...done.values()];
}

// The core's loader, with the WebAssembly bytes unpacked and handed to it (it fetches nothing).
function coreLoader(coreScript, coreWasm) {
    const packed = zlib.gzipSync(fs.readFileSync(coreWasm), { level: 9 }).toString('base64');
    return [
        `const ${CoreBinding} = (() => {`,
        fs.readFileSync(coreScript, 'utf8'),
        `const packed = '${packed}';`,
        'async function unpacked() {',
        '    const bytes = Uint8Array.from(atob(packed), (character) => character.charCodeAt(0));',
        "    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));",
        '    return new Response(stream).arrayBuffer();',
        '}',
        `return async (options = {}) => ${CoreLoader}({ ...options, wasmBinary: await unpacked() });`,
        '})();',
    ].join('\n');
}

// { name: text } from NAME=FILE arguments.
function texts(namedFiles) {
    const named = {};
    for (const argument of namedFiles) {
        const [name, file] = argument.split(/=(.*)/s);
        if (!file) throw new Error(`not NAME=FILE: ${argument}`);
        named[name] = fs.readFileSync(file, 'utf8');
    }
    return named;
}

// Writes a file whole or not at all.
function writeAtomically(output, text) {
    const temporary = `${output}.tmp`;
    fs.writeFileSync(temporary, text);
    fs.renameSync(temporary, output);
}

function main(args) {
    if (args[0] === '--texts') {
        const [, output, ...namedFiles] = args;
        writeAtomically(
            output,
            [
                '// SPDX-License-Identifier: GPL-3.0-or-later',
                '// Written by web/bundle.mjs from the help files beside the windows\' code.',
                `export const HelpTexts = ${JSON.stringify(texts(namedFiles))};`,
                '',
            ].join('\n'),
        );
        return;
    }
    const [entry, coreScript, coreWasm, output, ...namedFiles] = args;
    if (!output) throw new Error('usage: node web/bundle.mjs ENTRY CORE_SCRIPT CORE_WASM OUTPUT [NAME=FILE ...]');
    const parts = [
        '// SPDX-License-Identifier: GPL-3.0-or-later',
        '// Built from the page\'s modules by web/bundle.mjs; edit those, not this file.',
        '(() => {',
        '"use strict";',
        coreLoader(coreScript, coreWasm),
        `const ${TextsBinding} = { HelpTexts: ${JSON.stringify(texts(namedFiles))} };`,
        ...ordered(entry),
        '})();',
        '',
    ];
    writeAtomically(output, parts.join('\n'));
}

main(process.argv.slice(2));
