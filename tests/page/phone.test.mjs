// SPDX-License-Identifier: GPL-3.0-or-later
// The page on a phone (360 × 740): the create and save bar and the preview are at hand without
// scrolling past the whole form, and nothing is wider than the screen.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openBrowser, openPage } from './browser.mjs';
import { KindNames } from './kinds.mjs';
import { control } from './support.mjs';

let session;

before(async () => {
    session = await openBrowser({ width: 360, height: 740 });
});

after(async () => {
    await session?.close();
});

// Whether the element lies wholly inside the screen as it is scrolled now.
async function onScreen(handle) {
    return handle.evaluate((node) => {
        const rect = node.getBoundingClientRect();
        return (
            rect.top >= 0 &&
            rect.bottom <= window.innerHeight &&
            rect.left >= 0 &&
            rect.right <= window.innerWidth
        );
    });
}

describe('a phone', () => {
    for (const kind of KindNames) {
        it(`${kind}: the create and save buttons are on the screen at the top of the form and at its end`, async () => {
            await openPage(session, `#${kind}`);
            const create = await session.page.$('.generator .bar .primary');
            const save = await session.page.$('.generator .bar .primary + button');
            assert.ok(await onScreen(create), 'create, before any scrolling');
            assert.ok(await onScreen(save));
            await session.page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
            assert.ok(await onScreen(create), 'create, at the end of the page');
            const code = await control(session.page, 'Код плагина');
            const covered = await code.evaluate((node) => {
                const bar = document.querySelector('.generator .bar').getBoundingClientRect();
                return node.getBoundingClientRect().bottom > bar.top;
            });
            assert.equal(covered, false, 'the bar covers no part of the code area at the end');
            assert.equal(
                await session.page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
                true,
                'nothing is wider than the screen',
            );
        });
    }

    it('vip: after «Сохранить sma» in the bar, the note is on the screen beside it and announced, with the findings', async () => {
        await openPage(session, '#vip');
        await session.page.evaluate(() => window.scrollTo(0, 0));
        const save = await session.page.$('.generator .bar .primary + button');
        await save.click();
        const note = await session.page.waitForSelector('.generator .bar .message:not(:empty)');
        assert.match(await note.evaluate((node) => node.textContent), /Сохранено: .*\.sma — /);
        assert.ok(await onScreen(note), 'the note is inside the screen');
        assert.ok(
            await note.evaluate((node) => ['status', 'alert'].includes(node.getAttribute('role'))),
            'a live region',
        );
        // A settings file that cannot be opened says so in the same place.
        const input = await session.page.$('.generator input[type=file]');
        const fs = await import('node:fs');
        const path = await import('node:path');
        const os = await import('node:os');
        const bad = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'brastel-')), 'bad.json');
        fs.writeFileSync(bad, '{');
        await input.uploadFile(bad);
        await session.page.waitForFunction(() =>
            document.querySelector('.generator .bar .message').classList.contains('error'),
        );
        assert.ok(await onScreen(await session.page.$('.generator .bar .message')), 'the error too');
        assert.equal(
            await session.page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth),
            true,
        );
    });

    it('the preview opens from the bar over the form, without scrolling, and closes again', async () => {
        await openPage(session, '#menu');
        const toggle = await control(session.page, 'Предпросмотр', { role: 'button' });
        const screen = () => session.page.$('.screen');
        assert.equal(await (await screen()).evaluate((node) => node.checkVisibility()), false);
        await toggle.click();
        assert.ok(await onScreen(await screen()), 'the game screen is on the screen');
        assert.equal(await toggle.evaluate((node) => node.getAttribute('aria-pressed')), 'true');
        await toggle.click();
        assert.equal(await (await screen()).evaluate((node) => node.checkVisibility()), false);
    });
});
