// SPDX-License-Identifier: GPL-3.0-or-later
// The page as an installed app: the browser finds nothing against installing it; after one
// visit it opens, makes and saves a plugin with the network off; a new build is fetched in the
// background and the page says so, while the version at work stays until the next start.

import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, afterEach, before, beforeEach, describe, it } from 'node:test';
import { openBrowser, openPage, SiteDir } from './browser.mjs';
import { brastelGen, control, downloaded, emptyFolder, fill, settingsWith } from './support.mjs';

// A copy of the built folder, so that a test can make a "new build" of it.
const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'brastel-site-'));
fs.cpSync(SiteDir, copy, { recursive: true });

let session;

async function serviceWorkerActive(page) {
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
}

before(async () => {
    session = await openBrowser({ siteDir: copy });
});

after(async () => {
    await session?.close();
    fs.rmSync(copy, { recursive: true, force: true });
});

beforeEach(() => {
    emptyFolder(session.downloads);
    session.problems.length = 0;
});

afterEach(() => {
    assert.deepEqual(session.problems, [], 'no console error and no failed or outside request');
});

describe('installable and offline', () => {
    it('the browser reports no installability error (manifest, icons, service worker)', async () => {
        await openPage(session, '');
        await serviceWorkerActive(session.page);
        const client = await session.page.createCDPSession();
        const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
        const manifest = await client.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, []);
        const parsed = JSON.parse(manifest.data);
        assert.equal(parsed.display, 'standalone');
        assert.ok(parsed.icons.some((icon) => icon.purpose === 'maskable'));
        await client.detach();
    });

    it('after one visit, a reload without network opens the page, and it makes and saves a plugin', async () => {
        await openPage(session, '#deathrun');
        await serviceWorkerActive(session.page);
        await session.page.setOfflineMode(true);
        try {
            await session.page.reload({ waitUntil: 'load' });
            await session.page.waitForSelector('body[data-ready="true"]');
            await fill(session.page, { label: 'Название плагина', type: 'Без сети' });
            await (await control(session.page, 'Кодировка')).select('windows-1251');
            await (await control(session.page, 'Создать', { role: 'button' })).click();
            await (await control(session.page, 'Сохранить sma', { role: 'button' })).click();
            const file = await downloaded(session.downloads);
            assert.equal(file.name, 'Без сети.sma');
            const expected = brastelGen(
                ['deathrun', '-', '--codepage', 'windows-1251'],
                JSON.stringify(settingsWith('deathrun', { pluginName: 'Без сети' })),
            );
            assert.ok(file.bytes.equals(expected), "the bytes are brastel-gen's");
        } finally {
            await session.page.setOfflineMode(false);
        }
    });

    it('a new build is fetched and announced, and the version at work goes on until the next start', async () => {
        await openPage(session, '#menu');
        await serviceWorkerActive(session.page);
        assert.equal(await session.page.$eval('#update', (notice) => notice.hidden), true);
        const worker = path.join(copy, 'sw.js');
        fs.writeFileSync(
            worker,
            fs.readFileSync(worker, 'utf8').replace(/const Version = '([^']*)'/, "const Version = '$1-new'"),
        );
        await session.page.reload({ waitUntil: 'load' });
        await session.page.waitForSelector('body[data-ready="true"]');
        await session.page.waitForFunction(() => !document.getElementById('update').hidden);
        assert.match(
            await session.page.$eval('#update', (notice) => notice.textContent),
            /Готова новая версия Brastel: она начнёт работать при следующем запуске страницы/,
        );
        const waiting = await session.page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return { waiting: registration.waiting !== null, active: registration.active.scriptURL };
        });
        assert.equal(waiting.waiting, true, 'the new version waits');
    });
});
