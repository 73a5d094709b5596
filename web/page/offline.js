// SPDX-License-Identifier: GPL-3.0-or-later
// The page as an app that the browser installs and opens without a network: its manifest and
// its service worker (sw.js), which keeps the page's own files by version. Only where the page
// is served over http(s) or from localhost: a page opened from a folder (file://) has neither,
// as browsers allow no service worker there, and goes on working as it is.
//
// A new version is fetched in the background; the page says when it is ready, and it takes
// over when the page is next started (every tab of it closed), never in the middle of work.

const UpdateReady =
    'Готова новая версия Brastel: она начнёт работать при следующем запуске страницы (когда все её вкладки будут закрыты).';

export function startOffline(notice) {
    if (!/^https?:$/.test(location.protocol) || !('serviceWorker' in navigator)) return;
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);

    const tell = (text) => {
        notice.textContent = text;
        notice.hidden = false;
    };
    navigator.serviceWorker.register('sw.js').then(
        (registration) => {
            // A first installation is no update: only a worker that waits behind another is.
            if (registration.waiting && navigator.serviceWorker.controller) tell(UpdateReady);
            registration.addEventListener('updatefound', () => {
                const worker = registration.installing;
                worker?.addEventListener('statechange', () => {
                    if (worker.state === 'installed' && navigator.serviceWorker.controller) tell(UpdateReady);
                });
            });
        },
        (error) =>
            tell(`Без сети страница не откроется: браузер не принял её service worker (${error.message}).`),
    );
}
