// SPDX-License-Identifier: GPL-3.0-or-later
// Saving on the page as safe as in the desktop windows: no empty plugin, a question before code
// older than the fields is saved, a question before hand edits are replaced, and file names
// that every system saves.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { openEmptyPage } from './browser.mjs';
import { KindNames } from './kinds.mjs';
import {
    brastelGen,
    control,
    downloaded,
    emptyFolder,
    fill,
    settingsWith,
    typeInto,
    useBrowser,
    valueOf,
} from './support.mjs';

let session;

async function press(name) {
    await (await control(session.page, name, { role: 'button' })).click();
}

// Presses a button that asks a question, answers it and returns the question's text.
async function answering(accept, name) {
    const asked = new Promise((resolve) =>
        session.page.once('dialog', async (dialog) => {
            const text = dialog.message();
            await (accept ? dialog.accept() : dialog.dismiss());
            resolve(text);
        }),
    );
    await press(name);
    return asked;
}

// Waits a moment for a download that should not come.
async function nothingDownloaded() {
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.deepEqual((await import('node:fs')).readdirSync(session.downloads), [], 'nothing was saved');
}

function pluginOf(kind, values, codePage = 'UTF-8') {
    return brastelGen([kind, '-', '--codepage', codePage], JSON.stringify(settingsWith(kind, values)));
}

useBrowser((opened) => (session = opened));

describe('no empty plugin and no stale code without a word', () => {
    for (const kind of KindNames) {
        it(`${kind}: "save" before "create" creates the plugin from the fields first`, async () => {
            await openEmptyPage(session, `#${kind}`);
            const save = await session.page.$eval(
                '.generator .primary + button',
                (button) => button.textContent,
            );
            await press(save);
            const file = await downloaded(session.downloads);
            assert.ok(file.bytes.length > 0);
            assert.ok(file.bytes.equals(pluginOf(kind, {})), "the defaults' plugin, as brastel-gen makes it");
            assert.match(
                await session.page.$eval('.message', (node) => node.textContent),
                /^Код создан из полей\. Сохранено: /,
            );
        });
    }

    it('after a field changes, the summary says so and saving asks once; "no" saves nothing', async () => {
        await openEmptyPage(session, '#menu');
        await fill(session.page, { label: 'Пункт 1', type: 'Старое' });
        await press('Создать Меню');
        await fill(session.page, { label: 'Пункт 1', type: 'Новое' });
        assert.match(
            await session.page.$eval('.summary', (node) => node.textContent),
            /^Код не совпадает с полями — нажмите «Создать» · /,
        );
        const question = await answering(false, 'Сохранить sma');
        assert.match(question, /Код не совпадает с полями.*Сохранить его всё равно\?/s);
        await nothingDownloaded();

        await answering(true, 'Сохранить sma');
        const file = await downloaded(session.downloads);
        assert.ok(
            file.bytes.equals(pluginOf('menu', { 'rows[0].itemText': 'Старое' })),
            'the older code, as asked',
        );

        emptyFolder(session.downloads);
        let asked = false;
        session.page.once('dialog', (dialog) => {
            asked = true;
            dialog.dismiss();
        });
        await press('Сохранить sma');
        await downloaded(session.downloads);
        assert.equal(asked, false, 'asked once until the next create');
        session.page.removeAllListeners('dialog');
    });

    it('the summary follows the fields: stale after a change, fresh again once they are back, and after a reload', async () => {
        await openEmptyPage(session, '#menu');
        const summary = () => session.page.$eval('.summary', (node) => node.textContent);
        await fill(session.page, { label: 'Пункт 1', type: 'Старое' });
        await press('Создать Меню');
        for (const [text, stale] of [
            ['Новое', true],
            ['Старое', false],
            ['Старое!', true],
        ]) {
            await fill(session.page, { label: 'Пункт 1', type: text });
            assert.equal(/^Код не совпадает с полями/.test(await summary()), stale, text);
        }
        await session.page.reload({ waitUntil: 'load' });
        await session.page.waitForSelector('body[data-ready="true"]');
        assert.match(
            await summary(),
            /^Код не совпадает с полями/,
            'the stored form is newer than the stored code',
        );
        await fill(session.page, { label: 'Пункт 1', type: 'Старое' });
        assert.doesNotMatch(await summary(), /^Код не совпадает с полями/);
    });

    it('"create" over hand edits asks first: "Отмена" keeps them, "OK" replaces them', async () => {
        await openEmptyPage(session, '#jailbreak');
        await press('Создать');
        const code = await control(session.page, 'Код плагина');
        await code.focus();
        await session.page.keyboard.press('End');
        await session.page.keyboard.type('// моя правка');
        const edited = await valueOf(session.page, 'Код плагина');
        const question = await answering(false, 'Создать');
        assert.match(question, /изменён вручную/);
        assert.equal(await valueOf(session.page, 'Код плагина'), edited, 'the edits stay');

        await answering(true, 'Создать');
        assert.equal(
            await valueOf(session.page, 'Код плагина'),
            pluginOf('jailbreak', {}).toString('utf8').replaceAll('\r\n', '\n'),
        );
        let asked = false;
        session.page.once('dialog', (dialog) => {
            asked = true;
            dialog.accept();
        });
        await press('Создать');
        assert.equal(asked, false, 'nothing to lose, nothing asked');
        session.page.removeAllListeners('dialog');
    });

    it('hand edits that were saved are replaced without a question', async () => {
        await openEmptyPage(session, '#deathrun');
        await press('Создать');
        await typeInto(session.page, await control(session.page, 'Код плагина'), '// только правка');
        await press('Сохранить sma');
        await downloaded(session.downloads);
        let asked = false;
        session.page.once('dialog', (dialog) => {
            asked = true;
            dialog.dismiss();
        });
        await press('Создать');
        assert.equal(asked, false);
        assert.notEqual(await valueOf(session.page, 'Код плагина'), '// только правка');
        session.page.removeAllListeners('dialog');
    });
});

describe('file names that every system saves', () => {
    it('a plugin name of 150 Cyrillic letters gives files of at most 100 bytes before the extension', async () => {
        await openEmptyPage(session, '#menu');
        const name = 'Я'.repeat(150);
        await fill(session.page, { label: 'Название плагина', type: name });
        for (const button of ['Сохранить sma', 'Сохранить настройки']) {
            emptyFolder(session.downloads);
            await press(button);
            const file = await downloaded(session.downloads);
            const extension = button === 'Сохранить sma' ? '.sma' : '.json';
            assert.equal(file.name, `${'Я'.repeat(50)}${extension}`);
            assert.ok(Buffer.byteLength(file.name) <= 100 + extension.length);
        }
        emptyFolder(session.downloads);
        await press('Сохранить sma');
        const plugin = await downloaded(session.downloads);
        assert.ok(plugin.bytes.includes(Buffer.from(name)), 'the plugin keeps the whole name');
    });
});
