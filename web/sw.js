// SPDX-License-Identifier: GPL-3.0-or-later
// The page's service worker: it keeps the page's own files, by version, so that the page opens,
// makes and saves plugins without a network. web/site.mjs writes the version (from the files'
// content) and the list of files into the copy in the built folder; a new build is a new cache,
// and the old one goes once the new worker takes over, at the page's next start.

const Version = '@VERSION@';
const Files = ['@FILES@'];
const Cache = `brastel-${Version}`;

self.addEventListener('install', (event) => {
    event.waitUntil(
        caches
            .open(Cache)
            .then((cache) => cache.addAll(Files.map((file) => new Request(file, { cache: 'reload' })))),
    );
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches
            .keys()
            .then((names) =>
                Promise.all(
                    names
                        .filter((name) => name.startsWith('brastel-') && name !== Cache)
                        .map((name) => caches.delete(name)),
                ),
            ),
    );
});

// The page's own files from the cache, a page address from its index.html; anything else (or
// a file the cache lacks) from the network as usual.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(
        caches.open(Cache).then(async (cache) => {
            const cached =
                (await cache.match(request, { ignoreSearch: true })) ??
                (request.mode === 'navigate' ? await cache.match('index.html') : undefined);
            return cached ?? fetch(request);
        }),
    );
});
