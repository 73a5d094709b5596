// SPDX-License-Identifier: GPL-3.0-or-later
// The built folder opened from disk (file://), as a user does who unpacked it: no server, and
// browsers load neither ES modules nor .wasm files from there.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openBrowser, openPage } from './browser.mjs';
import { brastelGen, control, downloaded, fill, settingsWith, valueOf } from './support.mjs';

let session;

before(async () => {
    session = await openBrowser({ fromFolder: true });
});

after(async () => {
    await session?.close();
});

describe('the page opened from its folder', () => {
    it("makes, shows and saves brastel-gen's plugin and keeps the form, with no console error", async () => {
        assert.match(session.origin, /^file:\/\//);
        await openPage(session, '#menu');
        await fill(session.page, { label: 'Название плагина', type: 'С диска' });
        await fill(session.page, { label: 'Пункт 1', type: 'Скорость' });
        await (await control(session.page, 'Создать Меню', { role: 'button' })).click();
        const settings = JSON.stringify(
            settingsWith('menu', { pluginName: 'С диска', 'rows[0].itemText': 'Скорость' }),
        );
        const expected = brastelGen(['menu', '-', '--codepage', 'windows-1251'], settings);
        assert.equal(
            await valueOf(session.page, 'Код плагина'),
            brastelGen(['menu', '-', '--codepage', 'UTF-8'], settings)
                .toString('utf8')
                .replaceAll('\r\n', '\n'),
        );

        await (await control(session.page, 'Кодировка')).select('windows-1251');
        await (await control(session.page, 'Сохранить sma', { role: 'button' })).click();
        const file = await downloaded(session.downloads);
        assert.equal(file.name, 'С диска.sma');
        assert.ok(file.bytes.equals(expected), "the bytes differ from brastel-gen's");

        await openPage(session, '#menu');
        assert.equal(await valueOf(session.page, 'Название плагина'), 'С диска', 'the form comes back');
        assert.deepEqual(session.problems, []);
    });
});
