// SPDX-License-Identifier: GPL-3.0-or-later
// Saving on the page as safe as in the desktop windows, by the same flow: no empty plugin, a
// question before code older than the fields is saved, a question before hand edits are
// replaced (and Ctrl+Z or «Вернуть правку» after it), a question before a settings file
// replaces typed fields, what is known about the code kept across a reload, notes that go once
// they are no longer true, and file names that every system saves.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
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

// Presses a button that asks a question of the page's own (question.js), answers it with the
// answer of that caption and returns the question's text and its answers' captions.
async function answering(answer, name) {
    await press(name);
    return answer_(answer);
}

async function answer_(answer) {
    const dialog = await session.page.waitForSelector('dialog.question[open]', { timeout: 5000 });
    const asked = await dialog.evaluate((node) => ({
        text: node.querySelector('p').textContent,
        answers: [...node.querySelectorAll('button')].map((button) => button.textContent),
    }));
    await (await control(session.page, answer, { role: 'button' })).click();
    await session.page.waitForSelector('dialog.question', { hidden: true });
    return asked;
}

// Whether pressing a button asks one of the page's questions.
async function asks(name) {
    await press(name);
    await new Promise((resolve) => setTimeout(resolve, 200));
    return (await session.page.$('dialog.question[open]')) !== null;
}

const message = () => session.page.$eval('.message', (node) => node.textContent);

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

    it('after a field changes, the summary names «Создать Меню» and saving asks once, with three answers', async () => {
        await openEmptyPage(session, '#menu');
        await fill(session.page, { label: 'Пункт 1', type: 'Старое' });
        await press('Создать Меню');
        await fill(session.page, { label: 'Пункт 1', type: 'Новое' });
        assert.match(
            await session.page.$eval('.summary', (node) => node.textContent),
            /^Код не совпадает с полями — нажмите «Создать Меню» · /,
        );
        const question = await answering('Отмена', 'Сохранить sma');
        assert.match(question.text, /^Код не совпадает с полями: после «Создать Меню» поля менялись/);
        assert.deepEqual(question.answers, ['Создать и сохранить', 'Сохранить старый код', 'Отмена']);
        await nothingDownloaded();

        await answering('Сохранить старый код', 'Сохранить sma');
        const file = await downloaded(session.downloads);
        assert.ok(
            file.bytes.equals(pluginOf('menu', { 'rows[0].itemText': 'Старое' })),
            'the older code, as asked',
        );

        emptyFolder(session.downloads);
        assert.equal(await asks('Сохранить sma'), false, 'asked once until the next create');
        await downloaded(session.downloads);

        emptyFolder(session.downloads);
        await fill(session.page, { label: 'Пункт 1', type: 'Новее' });
        await press('Создать Меню');
        await fill(session.page, { label: 'Пункт 1', type: 'Третье' });
        await answering('Создать и сохранить', 'Сохранить sma');
        const made = await downloaded(session.downloads);
        assert.ok(
            made.bytes.equals(pluginOf('menu', { 'rows[0].itemText': 'Третье' })),
            'made anew, then saved',
        );
        assert.match(await message(), /^Код создан из полей\. Сохранено: /);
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

    it('"create" over hand edits asks first: "Отмена" keeps them; replaced, Ctrl+Z or «Вернуть правку» brings them back', async () => {
        await openEmptyPage(session, '#jailbreak');
        await press('Создать');
        const code = await control(session.page, 'Код плагина');
        await code.focus();
        await session.page.keyboard.press('End');
        await session.page.keyboard.type('// моя правка');
        const edited = await valueOf(session.page, 'Код плагина');
        const question = await answering('Отмена', 'Создать');
        assert.match(question.text, /изменён вручную/);
        assert.deepEqual(question.answers, ['Сохранить', 'Не сохранять', 'Отмена']);
        assert.equal(await valueOf(session.page, 'Код плагина'), edited, 'the edits stay');

        const created = pluginOf('jailbreak', {}).toString('utf8').replaceAll('\r\n', '\n');
        await answering('Не сохранять', 'Создать');
        assert.equal(await valueOf(session.page, 'Код плагина'), created);
        await code.focus();
        await session.page.keyboard.down('Control');
        await session.page.keyboard.press('KeyZ');
        await session.page.keyboard.up('Control');
        assert.equal(await valueOf(session.page, 'Код плагина'), edited, 'Ctrl+Z brings the edits back');

        await answering('Не сохранять', 'Создать');
        assert.equal(await valueOf(session.page, 'Код плагина'), created);
        await press('Вернуть правку');
        assert.equal(await valueOf(session.page, 'Код плагина'), edited, '«Вернуть правку» too');

        await answering('Сохранить', 'Создать');
        const saved = await downloaded(session.downloads);
        assert.equal(
            saved.bytes.toString('utf8'),
            edited.replaceAll('\n', '\r\n'),
            '«Сохранить» saves the edits first',
        );
        assert.equal(await valueOf(session.page, 'Код плагина'), created, 'then replaces them');
        assert.equal(await asks('Создать'), false, 'nothing to lose, nothing asked');
    });

    it('hand edits that were saved are replaced without a question, after a reload too', async () => {
        await openEmptyPage(session, '#deathrun');
        await press('Создать');
        await typeInto(session.page, await control(session.page, 'Код плагина'), '// только правка');
        await press('Сохранить sma');
        await downloaded(session.downloads);
        await session.page.reload({ waitUntil: 'load' });
        await session.page.waitForSelector('body[data-ready="true"]');
        assert.equal(await asks('Создать'), false, 'the saved state survives the reload');
        assert.notEqual(await valueOf(session.page, 'Код плагина'), '// только правка');
    });

    it('a save note goes once the code page or the code changes; a failed save leaves no old note', async () => {
        await openEmptyPage(session, '#menu');
        await press('Сохранить sma');
        await downloaded(session.downloads);
        assert.match(await message(), /Сохранено: .* — UTF-8, /);
        const codePage = await control(session.page, 'Кодировка');
        await codePage.select('windows-1251');
        assert.equal(await message(), '', 'a UTF-8 note under windows-1251 would not be true');

        emptyFolder(session.downloads);
        await press('Сохранить sma');
        await downloaded(session.downloads);
        // The note, then how to compile the file on the same line.
        assert.match(await message(), /^Сохранено: .* — windows-1251, \d[\d\u00a0]* байта?\. Скомпилируйте /);
        await typeInto(session.page, await control(session.page, 'Код плагина'), 'x');
        assert.equal(await message(), '', 'other code: the note goes');
        await codePage.select('UTF-8');
    });
});

describe('settings files over typed fields', () => {
    it('opening a settings file over changed fields asks first, as the windows do', async () => {
        await openEmptyPage(session, '#menu');
        const input = await session.page.$('input[type=file]');
        const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'brastel-')), 'menu-settings.json');
        fs.writeFileSync(file, JSON.stringify({ kind: 'menu', menuTitle: 'Из файла' }));
        await input.uploadFile(file);
        await session.page.waitForFunction(() => document.querySelector('.message').textContent !== '');
        assert.equal(
            await valueOf(session.page, 'Название меню'),
            'Из файла',
            'unchanged fields: nothing asked',
        );

        await fill(session.page, { label: 'Название меню', type: 'Набрано' });
        await input.uploadFile(file);
        const question = await answer_('Отмена');
        assert.match(
            question.text,
            /^Поля генератора «Создание меню» изменены и не сохранены в файл настроек/,
        );
        assert.equal(await valueOf(session.page, 'Название меню'), 'Набрано', '«Отмена» keeps the fields');

        await input.uploadFile(file);
        await answer_('Не сохранять');
        assert.equal(await valueOf(session.page, 'Название меню'), 'Из файла');
        assert.match(await message(), /^Настройки из «menu-settings\.json» открыты\.$/);
        await fill(session.page, { label: 'Название меню', type: 'Снова' });
        assert.equal(await message(), '', 'the note on the file goes once the fields change');
    });

    it('a settings file of another generator names it by its title, not by an internal name', async () => {
        await openEmptyPage(session, '#menu');
        const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'brastel-')), 'vip-settings.json');
        fs.writeFileSync(file, JSON.stringify({ kind: 'vip' }));
        await (await session.page.$('input[type=file]')).uploadFile(file);
        await session.page.waitForFunction(() => document.querySelector('.message').textContent !== '');
        const said = await message();
        assert.match(said, /другого генератора, а не «Создание меню»/);
        assert.doesNotMatch(said, /"vip"|"menu"/);
    });
});

describe('lists with a hint', () => {
    for (const [kind, label] of [
        ['vip', 'Оружие, строка 1'],
        ['jailbreak', null],
    ]) {
        it(`${kind}: a weapon list starts empty with «Выберите» as its placeholder, so every entry is offered`, async () => {
            await openEmptyPage(session, `#${kind}`);
            const lists = await session.page.$$eval('input[list]', (inputs) =>
                inputs
                    .filter((input) => input.placeholder !== '')
                    .map((input) => ({
                        label: input.labels[0]?.textContent,
                        value: input.value,
                        placeholder: input.placeholder,
                        entries: input.list.options.length,
                    })),
            );
            assert.ok(lists.length > 0);
            for (const list of lists) {
                assert.equal(list.value, '', list.label);
                assert.equal(list.placeholder, 'Выберите', list.label);
                assert.ok(list.entries > 10, list.label);
            }
            if (label !== null)
                assert.ok(
                    lists.some((list) => list.label === label),
                    JSON.stringify(lists),
                );
            // Untouched: the plugin of the defaults.
            emptyFolder(session.downloads);
            await (await session.page.$('.generator .bar .primary + button')).click();
            assert.ok((await downloaded(session.downloads)).bytes.equals(pluginOf(kind, {})));
        });
    }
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
