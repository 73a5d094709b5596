// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the page as a user does (controls found by their accessible names), and brastel-gen
// for the same settings.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, beforeEach } from 'node:test';
import { BrastelGen, openBrowser } from './browser.mjs';

// One browser for the test file, handed to keep once it is open: every test starts with an empty
// downloads folder and must end without a console error or a failed or outside request.
export function useBrowser(keep) {
    let session;
    before(async () => {
        session = await openBrowser();
        keep(session);
    });
    after(async () => {
        await session?.close();
    });
    beforeEach(() => {
        emptyFolder(session.downloads);
        session.problems.length = 0;
    });
    afterEach(() => {
        assert.deepEqual(session.problems, [], 'no console error and no failed or outside request');
    });
}

function quoted(name) {
    return `"${name.replaceAll('\\', '\\\\').replaceAll('"', '\\"')}"`;
}

// The element with that accessible name (and role), inside the group of that name if given.
export async function control(page, name, { role, group } = {}) {
    let scope = page;
    if (group) {
        scope = await page.$(`::-p-aria([name=${quoted(group)}][role="group"])`);
        if (!scope) throw new Error(`no group named ${group}`);
    }
    const selector = role
        ? `::-p-aria([name=${quoted(name)}][role=${quoted(role)}])`
        : `::-p-aria([name=${quoted(name)}])`;
    const found = await scope.$(selector);
    if (!found) throw new Error(`no control named ${name}${group ? ` in ${group}` : ''}`);
    return found;
}

// Replaces the text of an edit by typing, key by key.
export async function typeInto(page, handle, text) {
    await handle.focus();
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    await page.keyboard.press('Backspace');
    await page.keyboard.type(text);
}

// Does what one step of a case says: type a text, tick a box, choose a list entry.
export async function fill(page, step) {
    const handle = await control(page, step.label, { group: step.group });
    if (step.tick) await handle.click();
    else if (step.choose !== undefined) await handle.select(String(step.choose));
    else await typeInto(page, handle, step.type);
}

export async function valueOf(page, label, options) {
    const handle = await control(page, label, options);
    return handle.evaluate((input) => (input.type === 'checkbox' ? input.checked : input.value));
}

// Waits for the one file that the page downloads into an empty folder; returns its name and bytes.
export async function downloaded(folder, timeout = 10000) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
        const names = fs.readdirSync(folder).filter((name) => !name.endsWith('.crdownload'));
        if (names.length > 0) return { name: names[0], bytes: fs.readFileSync(path.join(folder, names[0])) };
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    throw new Error(`nothing was downloaded into ${folder}`);
}

export function emptyFolder(folder) {
    for (const name of fs.readdirSync(folder))
        fs.rmSync(path.join(folder, name), { force: true, recursive: true });
}

// ---- brastel-gen ----------------------------------------------------------------------------

// brastel-gen speaks its locale's language: English in the C locale unless told otherwise
// (locale 'ru_RU.UTF-8' gives the Russian that the page shows).
export function brastelGenEnvironment(locale = 'C.UTF-8') {
    return { ...process.env, LC_ALL: '', LC_MESSAGES: '', LANG: locale };
}

export function brastelGen(args, input, { locale } = {}) {
    return execFileSync(BrastelGen, args, {
        input,
        maxBuffer: 16 << 20,
        stdio: ['pipe', 'pipe', 'pipe'],
        env: brastelGenEnvironment(locale),
    });
}

// The default settings of a kind with values put in at their paths ("rows[1].itemText").
export function settingsWith(kind, values) {
    const settings = JSON.parse(brastelGen([kind, '--print-defaults']).toString('utf8'));
    for (const [fieldPath, value] of Object.entries(values)) {
        const keys = fieldPath.match(/[^.[\]]+/g).map((key) => (/^\d+$/.test(key) ? Number(key) : key));
        let record = settings;
        for (const key of keys.slice(0, -1)) record = record[key];
        record[keys.at(-1)] = value;
    }
    return settings;
}

// brastel-gen's check lines ("error unescaped-quote rows[0].itemText: message") for settings,
// in Russian as the page shows its findings.
export function checkLines(kind, settings, codePage) {
    try {
        return brastelGen([kind, '-', '--check', '--codepage', codePage], JSON.stringify(settings), {
            locale: 'ru_RU.UTF-8',
        }).toString('utf8');
    } catch (failure) {
        if (failure.status === 3)
            // the check found an error
            return failure.stdout.toString('utf8');
        throw failure;
    }
}
