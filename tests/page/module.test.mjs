// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module in Node, against brastel-gen: the same defaults, settings files,
// errors and plugin bytes for every kind, without a browser.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, it } from 'node:test';
import { BrastelGen, ModulesDir } from './browser.mjs';
import { brastelGen, brastelGenEnvironment } from './support.mjs';

let core;

before(async () => {
    const { loadCore } = await import(path.join(ModulesDir, 'core.js'));
    core = await loadCore({
        english: true,
        wasmBinary: fs.readFileSync(path.join(ModulesDir, 'brastel.wasm')),
    });
});

// brastel-gen's kinds, as its usage message names them.
function genKinds() {
    const usage = spawnSync(BrastelGen, [], { encoding: 'utf8', env: brastelGenEnvironment() }).stderr;
    return usage.match(/one of (.*)/)[1].split(', ');
}

// The plugin's bytes from brastel-gen and how many characters it wrote as "?".
function genPlugin(kind, json, codePage) {
    const run = spawnSync(BrastelGen, [kind, '-', '--codepage', codePage], {
        input: json,
        env: brastelGenEnvironment(),
    });
    assert.equal(run.status, 0, run.stderr.toString());
    const replaced = run.stderr.toString().match(/(\d+) character\(s\) have no form/);
    return { bytes: run.stdout, replaced: replaced ? Number(replaced[1]) : 0 };
}

// brastel-gen --check's lines; it exits with 3 when it finds an error.
function checkOutput(kind, json, codePage) {
    const run = spawnSync(BrastelGen, [kind, '-', '--check', '--codepage', codePage], {
        input: json,
        env: brastelGenEnvironment(),
    });
    assert.ok(run.status === 0 || run.status === 3, run.stderr.toString());
    return run.stdout.toString('utf8');
}

// brastel-gen's message for bad settings on standard input, without its prefix.
function genError(kind, json) {
    try {
        brastelGen([kind, '--codepage', 'UTF-8'], json);
    } catch (failure) {
        assert.equal(failure.status, 2);
        return failure.stderr
            .toString('utf8')
            .trim()
            .replace(/^brastel-gen: standard input: /, '');
    }
    assert.fail('brastel-gen took the settings');
}

describe('the field list', () => {
    it('tells the page which fields are a health', () => {
        const health = core
            .kinds()
            .flatMap(({ name }) => core.fields(name))
            .filter((field) => field.path.endsWith('.health'));
        assert.ok(health.length > 0);
        for (const field of health) assert.equal(field.role, 'health', field.path);
    });
});

describe('the module and brastel-gen', () => {
    it('list the same kinds, and a kind\'s default settings file is --print-defaults with "kind" and "amxmodx" first', () => {
        assert.deepEqual(
            core.kinds().map((kind) => kind.name),
            genKinds(),
        );
        for (const { name } of core.kinds()) {
            const settings = core.settings(name);
            const defaults = JSON.parse(brastelGen([name, '--print-defaults']).toString('utf8'));
            assert.equal(
                JSON.stringify(JSON.parse(settings.toJson())),
                JSON.stringify({ kind: name, amxmodx: '1.10', ...defaults }),
                name,
            );
            settings.dispose();
        }
    });

    it('give the same plugin bytes for a settings file, in both code pages', () => {
        let questionMarks = 0;
        for (const { name } of core.kinds()) {
            // A text of the defaults with a character that windows-1251 lacks (✓) and one it has (№).
            const json = brastelGen([name, '--print-defaults'])
                .toString('utf8')
                .replace(/"(Текст[^"]*|Пункт 1|Клавиша[^"]*|Код[^"]*|100)"/, '"$1 ✓ №"');
            const settings = core.settings(name);
            settings.fromJson(json);
            for (const codePage of core.codePages()) {
                const encoded = settings.encode(settings.generate(), codePage);
                const expected = genPlugin(name, json, codePage);
                questionMarks += encoded.replaced;
                assert.equal(
                    encoded.replaced,
                    expected.replaced,
                    `${name} ${codePage}: characters saved as "?"`,
                );
                assert.ok(Buffer.from(encoded.bytes).equals(expected.bytes), `${name} ${codePage}`);
            }
            settings.dispose();
        }
        assert.ok(questionMarks > 0, 'some text had a character that windows-1251 lacks');
    });

    it('give the pages of --preview and the findings of --check', () => {
        const settingsOf = {
            menu: {
                command: 'say /m',
                menuTitle: '\\yМеню "✓"',
                rows: [{ itemText: 'Раз^n^"два^" 100^%', toggle: true }],
            },
            vip: { menuTitle: 'VIP', rows: [{ enabled: true }, { enabled: true, itemText: 'Два^q' }] },
        };
        for (const [kind, values] of Object.entries(settingsOf)) {
            const json = JSON.stringify(values);
            const settings = core.settings(kind);
            settings.fromJson(json);
            for (const codePage of core.codePages()) {
                const pages = brastelGen([kind, '-', '--preview', '--codepage', codePage], json).toString(
                    'utf8',
                );
                assert.equal(settings.pages(codePage).pages.join('\f\n'), pages, `${kind} ${codePage}`);
                const lines = settings
                    .check(codePage)
                    .map(
                        (finding) =>
                            `${finding.severity} ${finding.code} ${finding.path}: ${finding.message}\n`,
                    );
                assert.ok(lines.length > 0);
                assert.equal(lines.join(''), checkOutput(kind, json, codePage), `${kind} ${codePage}`);
            }
            settings.dispose();
        }
    });

    it("give the preview's texts as the game shows them, and the core's status line", () => {
        const rows = Array.from({ length: 7 }, (_, index) => ({
            enabled: true,
            itemText: String.fromCharCode(97 + index).repeat(80),
        }));
        const json = JSON.stringify({
            menuTitle: 'T'.repeat(200),
            hudMessage: true,
            hudText: 'Скидка 50% на всё^n^"A^"',
            rows,
        });
        const settings = core.settings('menu');
        settings.fromJson(json);
        const preview = (locale) =>
            spawnSync(BrastelGen, ['menu', '-', '--preview', '--codepage', 'UTF-8'], {
                input: json,
                env: brastelGenEnvironment(locale),
            });
        const english = settings.preview('UTF-8');
        assert.equal(
            english.status,
            'Page 1 of 1 · 511 of 511 bytes (UTF-8) · keys 1–9 and 0 or a click on a line\n' +
                'The end of the page is cut off: keys 5-7 answer in game but their items are cut off.',
        );
        assert.equal(
            preview().stderr.toString('utf8'),
            'brastel-gen: keys 5-7 answer in game but their items are cut off\n',
        );
        core.module.useRussian(true);
        try {
            const view = settings.preview('UTF-8');
            assert.equal(
                view.status,
                'Страница 1 из 1 · 511 из 511 байт (UTF-8) · клавиши 1–9 и 0 или щелчок по строке\n' +
                    'Конец страницы обрезан: клавиши 5–7 работают, но их пунктов не видно.',
            );
            assert.equal(view.hud, 'Скидка 50% на всё\n"A"');
            const run = preview('ru_RU.UTF-8');
            assert.equal(
                run.stderr.toString('utf8'),
                'brastel-gen: клавиши 5–7 работают, но их пунктов не видно\n',
            );
            assert.equal(view.pageText, run.stdout.toString('utf8'));
            assert.equal(
                settings.pressKey(0, 'UTF-8').status,
                'Меню закрыто. Любая клавиша или щелчок откроет его снова.',
            );
        } finally {
            core.module.useRussian(false);
            settings.dispose();
        }
    });

    // Malformed JSON, a value of the wrong type, an unknown key, another kind, a number out of range.
    const BadFiles = [
        ['menu', '{"kind":"menu"'],
        ['menu', '{"kind":"menu","rows":[{"color":5}]}'],
        ['deathrun', '{"kind":"deathrun","terrorists":{"nope":true}}'],
        ['jailbreak', '{"kind":"vip"}'],
        ['vip', '{"rows":[{"ability":10}]}'],
    ];
    for (const [kind, json] of BadFiles) {
        it(`refuse ${json} for ${kind} with the same message, and change nothing`, () => {
            const settings = core.settings(kind);
            settings.set(core.fields(kind)[1], 'оставить');
            const before = settings.values();
            assert.throws(
                () => settings.fromJson(json),
                (error) => error.message === genError(kind, json),
            );
            assert.deepEqual(settings.values(), before);
            settings.dispose();
        });
    }
});

describe('settings files in Russian, as the desktop windows read them', () => {
    // The bytes of a file for a kind, and what the page then says; the form stays as it was.
    const Files = [
        [
            'menu',
            Buffer.concat([
                Buffer.from('{"kind":"menu","menuTitle":"'),
                Buffer.from([0xcc, 0xe5, 0xed, 0xfe]),
                Buffer.from('"}'),
            ]),
            'Настройки из файла «x.json» не открыты: файл не в кодировке UTF-8 (байт 0xCC, строка 1, символ 29): сохраните его в UTF-8',
        ],
        [
            'menu',
            Buffer.from('\ufeff{"kind":"menu","menuTitle":"Меню"}', 'utf16le'),
            'файл в кодировке UTF-16',
        ],
        ['menu', Buffer.from('{"menuTitle": 5}'), '«Название меню»: ожидается текст, а в файле число'],
        ['jailbreak', Buffer.from('{"terrorists": {"health": 5}}'), '«Хп» в «Команды Т»: ожидается текст'],
        [
            'vip',
            Buffer.from('{"rows": [{"weaponText": "weapon_awp", "weaponIndex": -1}]}'),
            '«Оружие, строка 1»: значение нельзя показать в окне вместе с остальными полями',
        ],
    ];
    for (const [kind, bytes, said] of Files) {
        it(`${kind}: ${said}`, () => {
            core.module.useRussian(true);
            try {
                const settings = core.settings(kind);
                settings.set(core.fields(kind)[1], 'оставить');
                const before = settings.values();
                assert.throws(
                    () => settings.openFile('x.json', new Uint8Array(bytes)),
                    (error) => error.message.includes(said),
                );
                assert.deepEqual(settings.values(), before);
                settings.dispose();
            } finally {
                core.module.useRussian(false);
            }
        });
    }

    it('a file with a byte-order mark opens, and one over the limit is refused by its size', () => {
        core.module.useRussian(true);
        try {
            const settings = core.settings('menu');
            settings.openFile('x.json', new Uint8Array(Buffer.from('\ufeff{"menuTitle": "Меню"}')));
            assert.equal(settings.values().menuTitle, 'Меню');
            assert.throws(
                () => settings.openFile('big.json', new Uint8Array(core.settingsFileLimit + 1).fill(32)),
                /больше 1 МиБ/,
            );
            settings.dispose();
        } finally {
            core.module.useRussian(false);
        }
    });
});
