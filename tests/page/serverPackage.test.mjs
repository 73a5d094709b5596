// SPDX-License-Identifier: GPL-3.0-or-later
// «Скачать для сервера»: the page's zip holds the same entries with the same bytes as the package
// of brastel-gen --package for the same settings, code page and code; and the button is on a
// phone's screen.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';
import { unzipSync } from 'fflate';
import { openEmptyPage } from './browser.mjs';
import {
    brastelGen,
    control,
    downloaded,
    emptyFolder,
    settingsWith,
    typeInto,
    useBrowser,
} from './support.mjs';

let session;
useBrowser((opened) => (session = opened));

const Button = 'Скачать для сервера';

// Per kind: the plugin's name typed into its field (the VIP window has none), the package's name.
const Cases = [
    { kind: 'menu', name: 'Меню сервера', zip: 'Menyu_servera.zip' },
    { kind: 'vip', zip: 'vip.zip' },
    { kind: 'deathrun', name: '../DR 1.6', zip: 'DR_1_6.zip' },
];

// The files of a zip by path, in the archive's order.
function entries(zipBytes) {
    return Object.entries(unzipSync(new Uint8Array(zipBytes))).map(([name, bytes]) => [
        name,
        Buffer.from(bytes),
    ]);
}

function packageOfBrastelGen(kind, settings, codePage) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brastel-package-'));
    try {
        const zip = path.join(folder, 'package.zip');
        brastelGen([kind, '-', '--package', zip, '--codepage', codePage], JSON.stringify(settings));
        return entries(fs.readFileSync(zip));
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

async function pressButton(name) {
    await (await control(session.page, name, { role: 'button' })).click();
}

describe('the server package', () => {
    for (const { kind, name, zip } of Cases) {
        it(`${kind}: the zip's entries and bytes are brastel-gen --package's, in both code pages`, async () => {
            await openEmptyPage(session, `#${kind}`);
            if (name) await typeInto(session.page, await control(session.page, 'Название плагина'), name);
            const settings = settingsWith(kind, name ? { pluginName: name } : {});
            for (const codePage of ['UTF-8', 'windows-1251']) {
                emptyFolder(session.downloads);
                await (await control(session.page, 'Кодировка')).select(codePage);
                await pressButton(Button); // creates the plugin first, as saving does
                const file = await downloaded(session.downloads);
                assert.equal(file.name, zip);
                assert.deepEqual(
                    entries(file.bytes),
                    packageOfBrastelGen(kind, settings, codePage),
                    codePage,
                );
                const said = await session.page.$eval('.message', (message) => message.textContent);
                assert.ok(said.includes(`Сохранено: ${zip} — пакет для сервера`), said);
            }
        });
    }

    it('holds the code area as it stands, hand edits included', async () => {
        await openEmptyPage(session, '#vip');
        await pressButton('Создать');
        const code = await control(session.page, 'Код плагина');
        await code.evaluate((area) => {
            area.value = `// Правка\n${area.value}`;
            area.dispatchEvent(new Event('input', { bubbles: true }));
        });
        const text = await code.evaluate((area) => area.value);
        await (await control(session.page, 'Кодировка')).select('UTF-8');
        await pressButton(Button);
        const files = new Map(entries((await downloaded(session.downloads)).bytes));
        assert.deepEqual(
            files.get('addons/amxmodx/scripting/vip.sma'),
            Buffer.from(text.replaceAll('\n', '\r\n'), 'utf8'),
        );
        assert.deepEqual(
            [...files.keys()],
            ['README.txt', 'addons/amxmodx/configs/plugins-brastel.ini', 'addons/amxmodx/scripting/vip.sma'],
        );
    });

    it('is on a phone’s screen, whole', async () => {
        await session.page.setViewport({ width: 360, height: 740 });
        try {
            await openEmptyPage(session, '#menu');
            const button = await control(session.page, Button, { role: 'button' });
            await button.evaluate((node) => node.scrollIntoView({ block: 'center' }));
            const fits = await button.evaluate((node) => {
                const rect = node.getBoundingClientRect();
                return (
                    rect.left >= 0 && rect.right <= window.innerWidth && node.scrollWidth <= node.clientWidth
                );
            });
            assert.ok(fits, 'the button and its caption lie inside the screen');
            assert.equal(
                await session.page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
                true,
                'nothing is wider than the screen',
            );
            const folder = process.env.BRASTEL_RENDER_DIR;
            if (folder) {
                fs.mkdirSync(folder, { recursive: true });
                await session.page.screenshot({ path: path.join(folder, 'page-server-package-360.png') });
            }
        } finally {
            await session.page.setViewport({ width: 1366, height: 768 });
        }
    });
});
