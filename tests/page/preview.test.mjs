// SPDX-License-Identifier: GPL-3.0-or-later
// The in-game preview's layout: the VIP menu's chat line (the message for players without the
// flag) never covers a line of the menu, "0. Exit" included, on a laptop and on a phone.

import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openBrowser, openEmptyPage } from './browser.mjs';
import { fill } from './support.mjs';

for (const size of [
    { width: 1366, height: 768 },
    { width: 360, height: 740 },
]) {
    describe(`the VIP preview at ${size.width}×${size.height}`, () => {
        let session;
        before(async () => {
            session = await openBrowser(size);
        });
        after(async () => {
            await session?.close();
        });

        for (const items of [1, 3, 5, 7]) {
            it(`${items} item(s): the chat line is clear of every menu line`, async () => {
                await openEmptyPage(session, '#vip');
                await fill(session.page, {
                    label: 'Если нет прав, вывести сообщение',
                    type: 'Только для VIP-игроков сервера',
                });
                for (let row = 1; row <= items; row++)
                    await fill(session.page, { label: `Пункт ${row} в меню`, tick: true });
                await session.page.$eval(
                    '.preview-toggle',
                    (button) => button.checkVisibility() && button.click(),
                );
                const boxes = await session.page.evaluate(() => {
                    const box = (node) => {
                        const rect = node.getBoundingClientRect();
                        return { top: rect.top, bottom: rect.bottom, text: node.textContent };
                    };
                    return {
                        chat: box(document.querySelector('.chat')),
                        lines: [...document.querySelectorAll('.menu-line:not(.empty)')].map(box),
                        screen: box(document.querySelector('.screen')),
                    };
                });
                assert.ok(boxes.chat.text.includes('Только для VIP'), 'the chat line shows');
                assert.match(boxes.lines.at(-1).text, /^0\. /, 'the last line is 0');
                for (const line of boxes.lines) {
                    assert.ok(
                        line.bottom <= boxes.chat.top,
                        `"${line.text}" ends at ${line.bottom}, the chat starts at ${boxes.chat.top}`,
                    );
                    assert.ok(line.top >= boxes.screen.top, `"${line.text}" is on the screen`);
                }
                assert.ok(boxes.chat.bottom <= boxes.screen.bottom, 'the chat line is on the screen');
            });
        }
    });
}
