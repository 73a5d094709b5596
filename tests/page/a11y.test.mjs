// SPDX-License-Identifier: GPL-3.0-or-later
// Accessibility: axe-core (injected from node_modules for the test, never shipped) finds no
// violation of WCAG 2.1 AA on any view at a laptop's and a phone's size, marks and lists open;
// a view change puts the focus on the new view's heading and announces it; a colour field is
// one tab stop, a radio group that the arrow keys walk.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, it } from 'node:test';
import { openBrowser, openEmptyPage, openPage } from './browser.mjs';
import { KindNames } from './kinds.mjs';
import { control, fill, valueOf } from './support.mjs';

const require = createRequire(import.meta.url);
const AxeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const Sizes = [
    { width: 1366, height: 768 },
    { width: 360, height: 740 },
];
const Views = ['', ...KindNames.map((name) => `#${name}`)];

// The violations axe finds on the page as it stands: rule, impact and where.
async function violations(page) {
    await page.evaluate(AxeSource);
    const found = await page.evaluate(async () => {
        const result = await window.axe.run(document, {
            runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
        });
        return result.violations.map((violation) => ({
            rule: violation.id,
            impact: violation.impact,
            where: violation.nodes
                .slice(0, 3)
                .map((node) => `${node.target.join(' ')}: ${node.failureSummary}`),
        }));
    });
    return found;
}

for (const size of Sizes) {
    describe(`axe-core at ${size.width}×${size.height}`, () => {
        let session;
        before(async () => {
            session = await openBrowser(size);
            // The test injects axe as a script of its own: the page's policy would refuse it.
            await session.page.setBypassCSP(true);
            await openPage(session, '');
            await session.page.evaluate(() => window.localStorage.clear());
        });
        after(async () => {
            await session?.close();
        });

        for (const view of Views) {
            it(`${view || 'the start view'}: no violation, with marks, the findings list and help open`, async () => {
                await openPage(session, view);
                if (view !== '') {
                    // A stray quote (red) beside the amber marks of empty fields.
                    const first = await session.page.$('.generator input[type=text]');
                    await first.focus();
                    await session.page.keyboard.type('a"b');
                    await session.page.click('.summary');
                    await session.page.$eval('.help-button', (button) => button.click()).catch(() => {});
                    await session.page
                        .$eval('.preview-toggle', (button) => button.checkVisibility() && button.click())
                        .catch(() => {});
                }
                assert.deepEqual(await violations(session.page), []);
            });
        }
    });
}

describe('keyboard and screen reader', () => {
    let session;
    before(async () => {
        session = await openBrowser();
    });
    after(async () => {
        await session?.close();
    });

    it('a view change puts the focus on the new heading and announces the view', async () => {
        await openPage(session, '');
        const link = await control(session.page, 'Создать випменю', { role: 'link' });
        await link.focus();
        await session.page.keyboard.press('Enter');
        await session.page.waitForSelector('.generator[data-kind="vip"]');
        const focused = await session.page.evaluate(() => ({
            tag: document.activeElement.localName,
            text: document.activeElement.textContent,
            said: document.getElementById('announcer').textContent,
        }));
        assert.deepEqual(focused, { tag: 'h2', text: 'Создаем випменю', said: 'Открыто: Создаем випменю' });

        await (await control(session.page, '← Все генераторы', { role: 'link' })).click();
        await session.page.waitForFunction(() => document.activeElement.textContent === 'Что создать?');
        assert.equal(
            await session.page.$eval('#announcer', (node) => node.textContent),
            'Открыт список генераторов',
        );
    });

    it('a colour field is one tab stop: Tab leaves the group, the arrow keys choose a colour', async () => {
        await openEmptyPage(session, '#menu');
        const group = await control(session.page, 'Цвета: Цвет', { role: 'radiogroup' });
        const stops = await group.$$eval(
            '[role=radio]',
            (radios) => radios.filter((radio) => radio.tabIndex === 0).length,
        );
        assert.equal(stops, 1);
        await group.$eval('[tabindex="0"]', (radio) => radio.focus());
        const chosen = await valueOf(session.page, 'Цвет');
        await session.page.keyboard.press('ArrowRight');
        const next = await valueOf(session.page, 'Цвет');
        assert.notEqual(next, chosen);
        assert.equal(
            await session.page.evaluate(() => document.activeElement.getAttribute('aria-checked')),
            'true',
        );
        assert.equal(await session.page.evaluate(() => document.activeElement.title), next);
        await session.page.keyboard.press('Tab');
        assert.equal(
            await session.page.evaluate(() => document.activeElement.closest('[role=radiogroup]')),
            null,
            'Tab leaves the group at once',
        );
        // A typed code is the chosen radio.
        await fill(session.page, { label: 'Цвет', type: '\\d' });
        assert.equal(await group.$eval('[aria-checked=true]', (radio) => radio.title), '\\d');
    });
});
