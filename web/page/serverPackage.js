// SPDX-License-Identifier: GPL-3.0-or-later
// The server package from the page: the files that the core lists for the plugin, the same that
// brastel-gen --package writes (README.txt, the plugin list, the .sma in its code page), packed
// by fflate into a zip to unpack into the server's game folder (cstrike).

import { zipSync } from 'fflate';

import { download, pluginText } from './files.js';

// A regular file, rw-r--r--, in a zip entry's attributes as Unix (os 3) keeps them.
const PlainFileAttributes = 0o100644 * 0x10000;

// The zip of files ([{ path, bytes }]) in their order, each deflated.
export function zipServerFiles(files, mtime = new Date()) {
    const entries = {};
    for (const { path, bytes } of files)
        entries[path] = [bytes, { level: 9, mtime, os: 3, attrs: PlainFileAttributes }];
    return zipSync(entries);
}

// Downloads the package of the code area's text in the code page; returns the zip's name, its
// size and how many characters the code page lacks (written as "?").
export function saveServerPackage(settings, codeAreaText, codePage) {
    const { name, files, replaced } = settings.serverPackage(pluginText(codeAreaText), codePage);
    const bytes = zipServerFiles(files);
    const fileName = `${name}.zip`;
    download(bytes, fileName, 'application/zip');
    return { name: fileName, size: bytes.length, replaced };
}
