// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium, used as a user does: fields found by their labels, typed key
// by key; its files compared with brastel-gen's for the same settings.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import fs from 'node:fs';
import path from 'node:path';
import { ModulesDir, openEmptyPage, openPage, SourceDir } from './browser.mjs';
import { KindNames } from './kinds.mjs';
import {
    brastelGen,
    checkLines,
    control,
    downloaded,
    emptyFolder,
    fill,
    settingsWith,
    typeInto,
    useBrowser,
    valueOf,
} from './support.mjs';

const CodePages = ['UTF-8', 'windows-1251'];

// Per kind: what a user fills in (by label, in a group box where the label repeats), and the
// same settings by field path. "✓" is in no Russian code page: windows-1251 saves it as "?".
const Cases = [
    {
        kind: 'menu',
        file: 'Меню сервера.sma',
        steps: [
            { label: 'Название плагина', type: 'Меню сервера' },
            { label: 'Команда вызова меню', type: 'say /menu' },
            { label: 'Название меню', type: 'Главное меню ✓' },
            { label: 'Пункт 1', type: 'Скорость' },
            { label: 'Функция 1 пункта', type: 'sv_speed 1' },
            { label: 'Вкл/Выкл, строка 1', tick: true },
            { label: 'Функция 1 пункта(для ВЫК)', type: 'sv_speed 0' },
            { label: 'Пункты, строка 2', tick: true },
            { label: 'Пункт 2', type: 'FPS' },
            { label: 'Цвет, строка 2', type: '\\y' },
            { label: 'Только админы, строка 2', tick: true },
        ],
        settings: {
            pluginName: 'Меню сервера',
            command: 'say /menu',
            menuTitle: 'Главное меню ✓',
            'rows[0].itemText': 'Скорость',
            'rows[0].itemCommand': 'sv_speed 1',
            'rows[0].toggle': true,
            'rows[0].offCommand': 'sv_speed 0',
            'rows[1].enabled': true,
            'rows[1].itemText': 'FPS',
            'rows[1].color': '\\y',
            'rows[1].adminOnly': true,
        },
        replaced: 1,
    },
    {
        kind: 'vip',
        file: 'vip.sma',
        steps: [
            { label: 'Команда вызова меню', type: 'say /vip' },
            { label: 'Название меню', type: 'VIP меню' },
            { label: 'Если нет прав, вывести сообщение', type: 'Только для VIP ✓' },
            { label: 'Пункт 1 в меню', tick: true },
            { label: 'Пункты, строка 1', type: 'Бессмертие и АК' },
            { label: 'Возможности, строка 1', choose: 0 },
            { label: 'Оружие, строка 1', type: 'weapon_ak47' },
            { label: 'Пункт 3 в меню', tick: true },
            { label: 'Возможности, строка 3', choose: 4 },
        ],
        settings: {
            command: 'say /vip',
            menuTitle: 'VIP меню',
            deniedMessage: 'Только для VIP ✓',
            'rows[0].enabled': true,
            'rows[0].itemText': 'Бессмертие и АК',
            'rows[0].ability': 0,
            'rows[0].weaponText': 'weapon_ak47',
            'rows[0].weaponIndex': 24,
            'rows[2].enabled': true,
            'rows[2].ability': 4,
        },
        replaced: 1,
    },
    {
        kind: 'deathrun',
        file: 'DeathRun Pro.sma',
        steps: [
            { label: 'Название плагина', type: 'DeathRun Pro' },
            { label: 'Автор', type: 'Админ' },
            { label: 'Версия', type: '2.0' },
            { label: 'Команда вызова', type: 'say /dr' },
            { label: 'Забрать оружие', group: 'Что сделать с Т?', tick: true },
            { label: 'Здоровье равно', group: 'Что сделать с Т?', type: '25x0' },
            { label: 'Скорость', group: 'Что сделать с Т?', tick: true },
            { label: 'Выдать оружие и патроны', group: 'Что сделать с СТ?', tick: true },
            { label: 'Код оружия', group: 'Что сделать с СТ?', type: 'weapon_m4a1' },
            { label: 'Текст dhud', type: 'Беги! ✓' },
        ],
        // The health edit takes digits only: the "x" never arrives.
        settings: {
            pluginName: 'DeathRun Pro',
            author: 'Админ',
            version: '2.0',
            command: 'say /dr',
            'terrorists.stripWeapons': true,
            'terrorists.health': '250',
            'terrorists.speed': true,
            'counterTerrorists.giveItems': true,
            'counterTerrorists.weaponCode': 'weapon_m4a1',
            dhudText: 'Беги! ✓',
        },
        replaced: 1,
    },
    {
        kind: 'jailbreak',
        file: 'JB ✓.sma',
        steps: [
            { label: 'Название плагина', type: 'JB ✓' },
            { label: 'Команда вызова', type: 'say /jb' },
            { label: 'Автор', type: 'Я' },
            { label: 'Невидемость', group: 'Команды Т', tick: true },
            { label: 'Хп', group: 'Команды Т', type: '150' },
            { label: 'Выдать оружие', group: 'Команды КТ', tick: true },
            { label: 'Оружие', group: 'Команды КТ', type: 'weapon_deagle' },
            { label: 'Броня', group: 'Команды КТ', type: '200' },
        ],
        settings: {
            pluginName: 'JB ✓',
            command: 'say /jb',
            author: 'Я',
            'terrorists.invisibility': true,
            'terrorists.health': '150',
            'counterTerrorists.giveWeapon': true,
            'counterTerrorists.weaponName': 'weapon_deagle',
            'counterTerrorists.armor': '200',
        },
        replaced: 1,
    },
];

// Where each kind takes a stray quote, and the finding brastel-gen --check gives for it.
const StrayQuotes = [
    { kind: 'menu', label: 'Пункт 1', path: 'rows[0].itemText' },
    { kind: 'vip', label: 'Название меню', path: 'menuTitle' },
    { kind: 'deathrun', label: 'Название плагина', path: 'pluginName' },
    { kind: 'jailbreak', label: 'Название плагина', path: 'pluginName' },
];

let session;

async function chooseCodePage(codePage) {
    const list = await control(session.page, 'Кодировка');
    await list.select(codePage);
}

async function pressButton(name) {
    const button = await control(session.page, name, { role: 'button' });
    await button.click();
}

async function fillCase(testCase) {
    for (const step of testCase.steps) await fill(session.page, step);
}

useBrowser((opened) => (session = opened));

describe('the start view', () => {
    it("offers the four generators with the main window's captions and opens each", async () => {
        await openEmptyPage(session, '');
        const captions = await session.page.$$eval('.kind-button', (links) =>
            links.map((link) => link.textContent),
        );
        assert.deepEqual(captions, [
            'Создать меню',
            'Создать випменю',
            'Создать игру(DeathRun)',
            'Создать игру(JailBreak)',
        ]);
        await (await control(session.page, 'Создать игру(JailBreak)', { role: 'link' })).click();
        await session.page.waitForSelector('.generator[data-kind="jailbreak"]');
        assert.equal(
            await session.page.$eval('h2', (heading) => heading.textContent),
            'Создать игру JailBreak',
        );
    });
});

describe('a plugin saved from the page is the plugin of brastel-gen', () => {
    for (const testCase of Cases) {
        it(`${testCase.kind}: typed fields, both code pages`, async () => {
            await openEmptyPage(session, `#${testCase.kind}`);
            await fillCase(testCase);
            const settings = JSON.stringify(settingsWith(testCase.kind, testCase.settings));
            const create = await session.page.$eval('.generator .primary', (button) => button.textContent);
            await pressButton(create);
            // A text area holds line feeds; the file gets the plugin's CR LF back.
            const code = await valueOf(session.page, 'Код плагина');
            assert.equal(
                code,
                brastelGen([testCase.kind, '-', '--codepage', 'UTF-8'], settings)
                    .toString('utf8')
                    .replaceAll('\r\n', '\n'),
            );

            const saveCaption = testCase.kind === 'jailbreak' ? 'Сохранить' : 'Сохранить sma';
            for (const codePage of CodePages) {
                emptyFolder(session.downloads);
                await chooseCodePage(codePage);
                await pressButton(saveCaption);
                const file = await downloaded(session.downloads);
                assert.equal(file.name, testCase.file);
                const expected = brastelGen([testCase.kind, '-', '--codepage', codePage], settings);
                assert.ok(file.bytes.equals(expected), `${codePage}: the bytes differ from brastel-gen's`);
                const warning = await session.page.$eval('.message', (message) => message.textContent);
                if (codePage === 'windows-1251')
                    assert.match(warning, new RegExp(`заменено на "\\?": ${testCase.replaced}\\.`));
                else
                    // The noun's form is the core's (the save note's table in model.test.mjs), then
                    // the sentence on compiling.
                    assert.match(
                        warning.split('\n')[0],
                        new RegExp(
                            `^Сохранено: ${testCase.file.replace('.', '\\.')} — UTF-8, ${expected.length.toLocaleString('ru-RU')} байта?\\. ` +
                                `Скомпилируйте его компилятором AMX Mod X 1\\.10 из addons/amxmodx/scripting: ` +
                                `amxxpc ${testCase.file.replace('.', '\\.')} \\(Linux\\) или compile\\.exe \\(Windows\\)\\.$`,
                        ),
                    );
            }
        });
    }
});

describe('the live check', () => {
    for (const { kind, label, group, path } of StrayQuotes) {
        it(`${kind}: a stray quote in ${path} is marked red with brastel-gen's finding`, async () => {
            await openEmptyPage(session, `#${kind}`);
            const field = await control(session.page, label, { group });
            await typeInto(session.page, field, '1"2');
            const box = await field.evaluateHandle((input) => input.closest('.field'));
            assert.equal(await box.evaluate((node) => node.classList.contains('has-error')), true);
            const shown = await box.evaluate((node) => node.querySelector('.finding').textContent);

            const expected = checkLines(kind, settingsWith(kind, { [path]: '1"2' }), 'UTF-8')
                .split('\n')
                .find((line) => line.startsWith(`error unescaped-quote ${path}: `));
            assert.ok(expected, 'brastel-gen finds the quote');
            assert.equal(shown, expected.slice(`error unescaped-quote ${path}: `.length));

            const summary = await session.page.$eval('.summary', (button) => button.textContent);
            assert.match(summary, /^Ошибок: 1, предупреждений: \d+$/);
            await session.page.click('.summary');
            const entry = await session.page.$('.finding-list .go-error');
            await entry.click();
            const focused = await session.page.evaluate(
                () => document.activeElement.closest('.field')?.dataset.path,
            );
            assert.equal(focused, path);
        });
    }

    it('a field that turns fine loses its mark and the summary counts again', async () => {
        await openEmptyPage(session, '#menu');
        const command = await control(session.page, 'Команда вызова меню');
        const box = await command.evaluateHandle((input) => input.closest('.field'));
        assert.equal(
            await box.evaluate((node) => node.classList.contains('has-warning')),
            true,
            'an empty command',
        );
        await typeInto(session.page, command, 'say /menu');
        assert.equal(await box.evaluate((node) => node.className), 'field field-edit');
        assert.match(
            await session.page.$eval('.summary', (button) => button.textContent),
            /^Ошибок: 0, предупреждений: 1$/,
            "item 1's empty command",
        );
        await fill(session.page, { label: 'Функция 1 пункта', type: 'say /rules' });
        assert.equal(
            await session.page.$eval('.summary', (button) => button.textContent),
            'Ошибок и предупреждений нет',
        );
    });
});

describe('the findings list', () => {
    it('while open, it follows the typing: the whole check, in its order', async () => {
        await openEmptyPage(session, '#menu');
        await session.page.click('.summary');
        const listed = () =>
            session.page.$$eval('.finding-list button', (buttons) =>
                buttons.map((button) => button.textContent),
            );
        const before = await listed();
        const command = await control(session.page, 'Команда вызова меню');
        await typeInto(session.page, command, 'say "menu');
        const quoted = await listed();
        const expected = checkLines('menu', settingsWith('menu', { command: 'say "menu' }), 'UTF-8')
            .split('\n')
            .filter((line) => line !== '')
            .map((line) => line.replace(/^\S+ \S+ \S+: /, ''));
        assert.ok(
            expected.some((text) => text.includes('кавычка')),
            'brastel-gen finds the quote',
        );
        assert.deepEqual(quoted, expected, "brastel-gen's findings, in its order");
        await typeInto(session.page, command, '');
        assert.deepEqual(await listed(), before, 'the list as it was');
    });
});

describe('the form as it appears', () => {
    it('the WebAssembly is fetched once the header is on the screen', async () => {
        await openPage(session, '#menu');
        const { painted, fetched } = await session.page.evaluate(() => ({
            painted: performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
            fetched: performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('.wasm'))
                ?.startTime,
        }));
        assert.ok(painted !== undefined && fetched !== undefined, 'both are in the page timeline');
        assert.ok(fetched >= painted, `fetched at ${fetched} ms, the header shown at ${painted} ms`);
    });

    for (const kind of KindNames) {
        it(`${kind}: a stored form comes back with its marks, and nothing on the page moves meanwhile`, async () => {
            await openEmptyPage(session, `#${kind}`);
            const path = await session.page.$eval('.generator .field-edit', (box) => box.dataset.path);
            await typeInto(session.page, await session.page.$('.generator .field-edit input'), '1"2');
            const watch = await session.page.evaluateOnNewDocument(() => {
                window.shifts = [];
                new PerformanceObserver((list) => window.shifts.push(...list.getEntries())).observe({
                    type: 'layout-shift',
                    buffered: true,
                });
            });
            try {
                await session.page.reload({ waitUntil: 'load' });
                await session.page.waitForSelector('body[data-ready="true"]');
                // Two frames after the last step, for any late shift to be reported.
                const shifts = await session.page.evaluate(
                    () =>
                        new Promise((resolve) =>
                            requestAnimationFrame(() =>
                                requestAnimationFrame(() =>
                                    setTimeout(() => resolve(window.shifts.map((shift) => shift.value)), 100),
                                ),
                            ),
                        ),
                );
                assert.deepEqual(shifts, []);
                const marked = await session.page.$eval(`.field[data-path="${path}"]`, (box) => ({
                    error: box.classList.contains('has-error'),
                    value: box.querySelector('input').value,
                }));
                assert.deepEqual(marked, { error: true, value: '1"2' });
            } finally {
                await session.page.removeScriptToEvaluateOnNewDocument(watch.identifier);
            }
        });
    }
});

describe('the in-game preview', () => {
    it('shows the pages of --preview and turns them with keys 9 and 8; a switch toggles', async () => {
        await openEmptyPage(session, '#menu');
        const settings = { command: 'say /m', menuTitle: '\\yМеню' };
        await fill(session.page, { label: 'Команда вызова меню', type: 'say /m' });
        await fill(session.page, { label: 'Название меню', type: '\\yМеню' });
        for (let row = 1; row <= 8; row++) {
            if (row > 1) {
                await fill(session.page, { label: `Пункты, строка ${row}`, tick: true });
                settings[`rows[${row - 1}].enabled`] = true;
            }
            await fill(session.page, { label: `Пункт ${row}`, type: `Пункт номер ${row}` });
            settings[`rows[${row - 1}].itemText`] = `Пункт номер ${row}`;
        }
        await fill(session.page, { label: 'Вкл/Выкл, строка 1', tick: true });
        settings['rows[0].toggle'] = true;

        const json = JSON.stringify(settingsWith('menu', settings));
        const pages = brastelGen(['menu', '-', '--preview', '--codepage', 'UTF-8'], json)
            .toString('utf8')
            .split('\f\n')
            .map((page) => page.replace(/\\[wyrdR]/g, '').replace(/\n$/, ''));
        assert.equal(pages.length, 2);

        const shownText = () =>
            session.page.$$eval('.menu-line', (lines) => lines.map((line) => line.textContent).join('\n'));
        const screen = await control(session.page, 'Игровой экран: клавиши 1–9 и 0 выбирают пункты меню');
        assert.equal(await shownText(), pages[0]);
        await screen.focus();
        await session.page.keyboard.press('9');
        assert.equal(await shownText(), pages[1]);
        await session.page.keyboard.press('8');
        assert.equal(await shownText(), pages[0]);

        const firstLine = async () =>
            session.page.$eval('.menu-line[data-key="1"]', (line) => line.textContent);
        const before = await firstLine();
        await (await session.page.$('.menu-line[data-key="1"]')).click();
        assert.notEqual(await firstLine(), before, 'the switch item shows its other state');
        await session.page.keyboard.press('0');
        assert.equal(
            await session.page.$$eval('.menu-line', (lines) => lines.length),
            0,
            '0 closes the menu',
        );
        assert.match(
            await session.page.$eval('.preview-status', (status) => status.textContent),
            /Любая клавиша/,
        );
    });
});

describe('settings files', () => {
    it('a saved settings file opens again, and brastel-gen makes the same plugin from it', async () => {
        const testCase = Cases[0];
        await openEmptyPage(session, `#${testCase.kind}`);
        await fillCase(testCase);
        await pressButton('Сохранить настройки');
        const file = await downloaded(session.downloads);
        const expected = brastelGen(
            [testCase.kind, '-', '--codepage', 'UTF-8'],
            JSON.stringify(settingsWith(testCase.kind, testCase.settings)),
        );
        assert.ok(brastelGen([testCase.kind, '-', '--codepage', 'UTF-8'], file.bytes).equals(expected));

        session.page.once('dialog', (dialog) => dialog.accept());
        await pressButton('Поля по умолчанию');
        assert.equal(await valueOf(session.page, 'Пункт 1'), '');
        const chooser = session.page.waitForFileChooser();
        await pressButton('Открыть настройки');
        emptyFolder(session.downloads);
        const path = `${session.downloads}/${file.name}`;
        (await import('node:fs')).writeFileSync(path, file.bytes);
        await (await chooser).accept([path]);
        await session.page.waitForFunction(() =>
            document.querySelector('.message').textContent.includes('открыты'),
        );
        assert.equal(await valueOf(session.page, 'Пункт 1'), 'Скорость');
        assert.equal(await valueOf(session.page, 'Вкл/Выкл, строка 1'), true);
    });

    it('the server version goes with the settings file, and the plugin is made for it', async () => {
        await openEmptyPage(session, '#deathrun');
        const list = await control(session.page, 'AMX Mod X на сервере');
        assert.equal(await list.evaluate((select) => select.value), '1.10');
        await list.select('1.8.2');
        await pressButton(await session.page.$eval('.generator .primary', (button) => button.textContent));
        const code = await valueOf(session.page, 'Код плагина');
        assert.match(code, /show_director_hud/);
        emptyFolder(session.downloads);
        await pressButton('Сохранить настройки');
        const file = await downloaded(session.downloads);
        assert.match(
            file.bytes.toString('utf8'),
            /^\{\n {2}"kind": "deathrun",\n {2}"amxmodx": "1\.8\.2",\n/,
        );
        assert.equal(
            brastelGen(['deathrun', '-', '--codepage', 'UTF-8'], file.bytes).toString('utf8'),
            code.replaceAll('\n', '\r\n'),
        );

        // A file of a 1.9 server sets the list.
        const chooser = session.page.waitForFileChooser();
        await pressButton('Открыть настройки');
        const other = `${session.downloads}/nine.json`;
        fs.writeFileSync(other, '{"kind": "deathrun", "amxmodx": "1.9"}');
        await (await chooser).accept([other]);
        await session.page.waitForFunction(() =>
            document.querySelector('.message').textContent.includes('открыты'),
        );
        assert.equal(await list.evaluate((select) => select.value), '1.9');
    });

    // A file, and the desktop window's message for it (Russian, the field by its label).
    const BadFiles = [
        [
            'an unknown key',
            Buffer.from(JSON.stringify({ kind: 'menu', pluginName: 'Новое', noSuchKey: 1 })),
            'Настройки из файла «bad.json» не открыты: в файле лишний ключ «noSuchKey»: такого поля в настройках нет',
        ],
        [
            'windows-1251',
            Buffer.concat([
                Buffer.from('{"kind":"menu","menuTitle":"'),
                Buffer.from([0xcc, 0xe5, 0xed, 0xfe]),
                Buffer.from('"}'),
            ]),
            'Настройки из файла «bad.json» не открыты: файл не в кодировке UTF-8 (байт 0xCC, строка 1, символ 29): сохраните его в UTF-8',
        ],
        [
            'a value of another type',
            Buffer.from('{"kind":"menu","menuTitle":"Новое","autoBind":"да"}'),
            'Настройки из файла «bad.json» не открыты: «Автобинд»: ожидается логическое значение (true или false), а в файле текст',
        ],
    ];
    for (const [what, bytes, said] of BadFiles) {
        it(`a bad settings file (${what}) gives the desktop's message and leaves the form as it was`, async () => {
            await openEmptyPage(session, '#menu');
            await fill(session.page, { label: 'Пункт 1', type: 'Как было' });
            const before = await session.page.$$eval('input, select', (inputs) =>
                inputs.map((input) => (input.type === 'checkbox' ? input.checked : input.value)),
            );
            const chooser = session.page.waitForFileChooser();
            await pressButton('Открыть настройки');
            const path = `${session.downloads}/bad.json`;
            fs.writeFileSync(path, bytes);
            await (await chooser).accept([path]);
            await session.page.waitForFunction(() => document.querySelector('.message').textContent !== '');
            assert.equal(await session.page.$eval('.message', (node) => node.textContent), said);
            const afterwards = await session.page.$$eval('input, select', (inputs) =>
                inputs.map((input) => (input.type === 'checkbox' ? input.checked : input.value)),
            );
            assert.deepEqual(afterwards, before);
        });
    }
});

describe('nothing leaves the browser and nothing runs', () => {
    it('a dropped settings file fills the form, its texts shown as text only', async () => {
        await openEmptyPage(session, '#menu');
        const markup = '<img src=x onerror="window.ran=1"><b>жирный</b>';
        const json = JSON.stringify({ kind: 'menu', menuTitle: markup, hudMessage: true, hudText: markup });
        await session.page.evaluate((text) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([text], 'dropped.json', { type: 'application/json' }));
            document
                .querySelector('.generator')
                .dispatchEvent(
                    new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }),
                );
        }, json);
        await session.page.waitForFunction(() =>
            document.querySelector('.message').textContent.includes('открыты'),
        );
        assert.equal(await valueOf(session.page, 'Название меню'), markup);
        assert.equal(await valueOf(session.page, 'Включить Dhud'), true);
        assert.equal(await session.page.$eval('.hud', (hud) => hud.textContent), markup);
        assert.match(await session.page.$eval('.menu-text', (menu) => menu.textContent), /<img src=x/);
        assert.equal(await session.page.$$eval('.generator img, .generator b', (found) => found.length), 0);
        assert.equal(await session.page.evaluate(() => window.ran), undefined);
    });

    it("the page's policy refuses inline scripts and string code", async () => {
        await openEmptyPage(session, '');
        const violations = await session.page.evaluate(
            () =>
                new Promise((resolve) => {
                    const seen = [];
                    document.addEventListener('securitypolicyviolation', (event) => {
                        seen.push(event.effectiveDirective);
                        if (seen.length === 2) resolve(seen.sort());
                    });
                    document.head.append(
                        Object.assign(document.createElement('script'), { textContent: 'window.ran = 1' }),
                    );
                    setTimeout('window.ran = 2', 0);
                    setTimeout(() => resolve(seen.sort()), 2000);
                }),
        );
        assert.deepEqual(violations, ['script-src', 'script-src-elem']);
        assert.equal(await session.page.evaluate(() => window.ran), undefined);
        // The refusals themselves are reported on the console; nothing else may be.
        assert.ok(
            session.problems.every((problem) => /Content Security Policy/.test(problem)),
            session.problems.join('\n'),
        );
        session.problems.length = 0;
    });
});

describe('nothing is lost', () => {
    it('a reload brings back the fields, the code and the code page', async () => {
        await openEmptyPage(session, '#deathrun');
        await fill(session.page, { label: 'Команда вызова', type: 'say /run' });
        await fill(session.page, { label: 'Гравитация', group: 'Что сделать с СТ?', tick: true });
        await chooseCodePage('windows-1251');
        await pressButton('Создать');
        const code = await valueOf(session.page, 'Код плагина');
        await openPage(session, '#deathrun');
        assert.equal(await valueOf(session.page, 'Команда вызова'), 'say /run');
        assert.equal(await valueOf(session.page, 'Гравитация', { group: 'Что сделать с СТ?' }), true);
        assert.equal(await valueOf(session.page, 'Гравитация', { group: 'Что сделать с Т?' }), false);
        assert.equal(await valueOf(session.page, 'Кодировка'), 'windows-1251');
        assert.equal(await valueOf(session.page, 'Код плагина'), code);
    });

    it('a menu row shows once its show box is ticked; unticking it unticks its admin-only box', async () => {
        await openEmptyPage(session, '#menu');
        // A hidden control has no accessible name: it is looked up by its label's text.
        const rowShown = (row) =>
            session.page.$eval(`fieldset.row:nth-of-type(${row})`, (box) => box.checkVisibility());
        const itemShown = (label) =>
            session.page.$$eval(
                'label',
                (labels, text) =>
                    labels.find((found) => found.textContent === text).control.checkVisibility(),
                label,
            );
        assert.equal(await rowShown(3), false, 'row 3 waits for row 2');
        assert.equal(await itemShown('Пункт 2'), false);
        await fill(session.page, { label: 'Пункты, строка 2', tick: true });
        assert.equal(await itemShown('Пункт 2'), true);
        assert.equal(await rowShown(3), true);
        await fill(session.page, { label: 'Только админы, строка 2', tick: true });
        await fill(session.page, { label: 'Пункты, строка 2', tick: true });
        assert.equal(await itemShown('Пункт 2'), false);
        await fill(session.page, { label: 'Пункты, строка 2', tick: true });
        assert.equal(await valueOf(session.page, 'Только админы, строка 2'), false);
        assert.equal(
            await itemShown('Функция 2 пункта(для ВЫК)'),
            false,
            'the off-command waits for its on/off box',
        );
        await fill(session.page, { label: 'Вкл/Выкл, строка 2', tick: true });
        assert.equal(await itemShown('Функция 2 пункта(для ВЫК)'), true);
    });

    it('the defaults come back only after the question is answered yes', async () => {
        await openEmptyPage(session, '#jailbreak');
        await fill(session.page, { label: 'Автор', type: 'Кто-то' });
        session.page.once('dialog', (dialog) => dialog.dismiss());
        await pressButton('Поля по умолчанию');
        assert.equal(await valueOf(session.page, 'Автор'), 'Кто-то');
        session.page.once('dialog', (dialog) => dialog.accept());
        await pressButton('Поля по умолчанию');
        assert.equal(await valueOf(session.page, 'Автор'), '');
        assert.equal(await valueOf(session.page, 'Броня', { group: 'Команды КТ' }), '100');
    });
});

// The first heading of a help file beside a window's code.
function firstHeading(file) {
    const text = fs.readFileSync(path.join(SourceDir, file), 'utf8');
    return text.match(/^#+\s+(.*)$/m)[1];
}

// The kinds as their rows describe them (help file, link), from the module in Node.
const RowKinds = await (async () => {
    const { loadCore } = await import(path.join(ModulesDir, 'core.js'));
    const core = await loadCore({ wasmBinary: fs.readFileSync(path.join(ModulesDir, 'brastel.wasm')) });
    return core.kinds();
})();

describe('help', () => {
    const Helps = RowKinds.filter((kind) => kind.help !== '').map((kind) => ({
        kind: kind.name,
        file: kind.help,
    }));
    it('the rows name help files for three kinds, and a link for the fourth', () => {
        assert.deepEqual(
            Helps.map(({ kind }) => kind),
            ['menu', 'vip', 'jailbreak'],
        );
        assert.deepEqual(
            RowKinds.filter((kind) => kind.linkAddress !== '').map((kind) => kind.name),
            ['deathrun'],
        );
    });
    for (const { kind, file } of Helps) {
        it(`${kind}: "Помощь" shows ${file} and the shared part as text, naming this form's buttons, and hides them again`, async () => {
            await openEmptyPage(session, `#${kind}`);
            const button = await control(session.page, 'Помощь', { role: 'button' });
            const panelOf = () => session.page.$('.generator .help');
            const visible = () => session.page.$eval('.generator .help', (panel) => !panel.hidden);
            assert.equal(await visible(), false);
            await button.click();
            assert.equal(await visible(), true);
            assert.equal(await button.evaluate((node) => node.getAttribute('aria-expanded')), 'true');
            const shown = await (
                await panelOf()
            ).evaluate((panel) => ({
                headings: [...panel.querySelectorAll('h3, h4, h5')].map((heading) => heading.textContent),
                tags: [...new Set([...panel.querySelectorAll('*')].map((node) => node.localName))].sort(),
                text: panel.textContent,
                steps: [...panel.querySelectorAll('ol > li')].map((item) => item.textContent),
                subLists: panel.querySelectorAll('li > ul, li > ol').length,
            }));
            assert.deepEqual(shown.headings.slice(0, 1), [firstHeading(file)]);
            assert.ok(shown.headings.includes(firstHeading('qt/widgets/help/PluginFileHelp.md')));
            assert.deepEqual(
                shown.tags.filter(
                    (tag) => !['h3', 'h4', 'h5', 'p', 'ul', 'ol', 'li', 'strong', 'em', 'code'].includes(tag),
                ),
                [],
            );
            for (const markup of ['**', '`', '<!--', '\n- ', '{create}', '{save}', '{codeKeys}'])
                assert.ok(!shown.text.includes(markup), markup);
            // The steps are a numbered list of their own, not one paragraph.
            assert.ok(shown.steps.length >= 5, JSON.stringify(shown.steps));
            if (kind === 'jailbreak') assert.ok(shown.subLists > 0, "the teams' list inside its item");
            // The buttons it names are the ones on the form, as the form shows them.
            const captions = await session.page.$$eval('.generator .bar button', (buttons) =>
                buttons.filter((node) => !node.hidden).map((node) => node.textContent),
            );
            const quoted = [...shown.text.matchAll(/«([^»]+)»/g)].map((match) => match[1]);
            const [create, save] = captions;
            assert.ok(shown.steps[0].startsWith(`Нажмите «${create}»`), shown.steps[0]);
            assert.ok(shown.steps[1].includes(`нажмите «${save}»`), shown.steps[1]);
            for (const name of quoted.filter((name) => /^(Создать|Сохранить)/.test(name)))
                assert.ok([create, save].includes(name), `«${name}» is no button of the form`);
            // The keys are the page's: nothing of the desktop program's Ctrl+Tab.
            assert.doesNotMatch(shown.text, /Ctrl\+Tab|программе для компьютера/);
            // The help fits the page as well as the window: it speaks of neither.
            assert.doesNotMatch(shown.text, /окн[оаеу]|столб/i);
            await button.click();
            assert.equal(await visible(), false);
        });
    }

    it('deathrun: "Коды оружий и патронов" opens the weapon reference page of its row in a new tab', async () => {
        const { linkAddress: address, linkCaption } = RowKinds.find((kind) => kind.name === 'deathrun');
        assert.match(address, /^https:\/\/.*CS_Weapons_Information$/);
        await openEmptyPage(session, '#deathrun');
        const link = await control(session.page, linkCaption, { role: 'link' });
        const opened = await link.evaluate((node) => ({
            href: node.href,
            target: node.target,
            rel: node.rel,
        }));
        assert.equal(opened.href, address);
        assert.equal(opened.target, '_blank');
        assert.match(opened.rel, /\bnoopener\b/);
        assert.equal(await session.page.$('.generator .help-button'), null);
    });
});
