// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a generator: the plugin in its code page and the settings file, handed to the
// browser as downloads, and a settings file read back. What the user reads about them is said
// by the caller; a failure arrives as an Error.

import { element } from './dom.js';

// Offers bytes as a file to download under a name.
export function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = element('a', { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// The text of a code area with the plugin's line breaks: a text area holds line feeds only.
export function pluginText(codeAreaText) {
    return codeAreaText.replace(/\r?\n/g, '\r\n');
}

// Saves the plugin text as a file in the code page under its offered name; returns the name,
// the size and how many characters the code page lacks (written as "?").
export function savePluginFile(settings, text, codePage) {
    const { bytes, replaced } = settings.encode(pluginText(text), codePage);
    const name = settings.fileName('.sma');
    download(bytes, name, 'application/octet-stream');
    return { name, replaced, size: bytes.length };
}

// Saves the settings file (the JSON that brastel-gen reads); returns its name and size.
export function saveSettingsFile(settings) {
    const name = settings.fileName('.json');
    const bytes = new TextEncoder().encode(settings.toJson());
    download(bytes, name, 'application/json');
    return { name, size: bytes.length };
}

// The bytes of a settings file, as they are: the core requires UTF-8. At most one byte more
// than the limit is read, so that a larger file is refused by its size without being read.
export async function readSettingsFile(file, limit) {
    return new Uint8Array(await file.slice(0, limit + 1).arrayBuffer());
}
