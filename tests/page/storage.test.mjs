// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser keeps: two tabs of the page on the same form, and a storage that refuses to
// keep anything (full, or switched off), are told on the page instead of passing in silence.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openBrowser, openEmptyPage } from './browser.mjs';
import { control, fill, valueOf } from './support.mjs';

let session;

before(async () => {
    session = await openBrowser();
});

after(async () => {
    await session?.close();
});

async function noticeOf(page) {
    return page.$eval('.generator .notice', (notice) => (notice.hidden ? '' : notice.textContent));
}

describe('two tabs on one form', () => {
    it('a tab notices that another tab changed the form, writes nothing over it, and lets the user choose', async () => {
        await openEmptyPage(session, '#menu');
        const first = session.page;
        const second = await session.browser.newPage();
        await second.goto(`${session.origin}/index.html#menu`);
        await second.waitForSelector('body[data-ready="true"]');

        await fill(second, { label: 'Пункт 1', type: 'Из второй вкладки' });
        await second.evaluate(() => window.dispatchEvent(new Event('pagehide'))); // writes at once
        await first.bringToFront();
        await first.waitForFunction(() => !document.querySelector('.generator .notice').hidden);
        assert.match(await noticeOf(first), /изменили в другой вкладке/);

        // Typing here is not written over the other tab's form.
        await fill(first, { label: 'Пункт 1', type: 'Из первой' });
        await first.evaluate(() => window.dispatchEvent(new Event('pagehide')));
        const stored = await first.evaluate(
            () => JSON.parse(localStorage.getItem('brastel.form.menu'))['rows[0].itemText'],
        );
        assert.equal(stored, 'Из второй вкладки');

        await (await control(first, 'Взять из другой вкладки', { role: 'button' })).click();
        assert.equal(await valueOf(first, 'Пункт 1'), 'Из второй вкладки');
        assert.equal(await noticeOf(first), '');

        // And the other way: keeping this tab's form writes it.
        await second.bringToFront();
        await fill(second, { label: 'Пункт 1', type: 'Снова вторая' });
        await second.evaluate(() => window.dispatchEvent(new Event('pagehide')));
        await first.bringToFront();
        await first.waitForFunction(() => !document.querySelector('.generator .notice').hidden);
        await (await control(first, 'Оставить эти поля', { role: 'button' })).click();
        const kept = await first.evaluate(
            () => JSON.parse(localStorage.getItem('brastel.form.menu'))['rows[0].itemText'],
        );
        assert.equal(kept, 'Из второй вкладки');
        await second.close();
        assert.deepEqual(session.problems, []);
    });
});

describe('a storage that keeps nothing', () => {
    it('is said on the page, not only on the console', async () => {
        const page = await session.browser.newPage();
        await page.evaluateOnNewDocument(() => {
            Storage.prototype.setItem = function refuse() {
                throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            };
        });
        const errors = [];
        page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
        await page.goto(`${session.origin}/index.html#vip`);
        await page.waitForSelector('body[data-ready="true"]');
        await fill(page, { label: 'Название меню', type: 'Не сохранится' });
        await page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
        await page.waitForFunction(() => !document.querySelector('.generator .notice').hidden);
        assert.match(await noticeOf(page), /Браузер не сохраняет поля этой формы \(хранилище переполнено\)/);
        assert.match(await noticeOf(page), /Сохранить настройки/);
        assert.deepEqual(errors, []);
        await page.close();
    });
});
