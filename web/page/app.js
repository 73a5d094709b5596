// SPDX-License-Identifier: GPL-3.0-or-later
// The page: a start view with the four generators and, for each, its form built from the
// core's field list, the live check, the in-game preview, the code area and the files. Served
// from a host, it is also an installable app that works offline (offline.js).

import { loadCore } from './core.js';
import { GeneratorView } from './generator.js';
import { element } from './dom.js';
import { startOffline } from './offline.js';
import { firstContentShown } from './tasks.js';

const main = document.getElementById('main');
const announcer = document.getElementById('announcer');

function showStart(core) {
    document.title = 'Brastel';
    const list = element('ul', { className: 'kinds' });
    for (const kind of core.kinds()) {
        const link = element('a', {
            className: 'kind-button',
            href: `#${kind.name}`,
            textContent: kind.button,
        });
        list.append(element('li', {}, link));
    }
    main.replaceChildren(
        element('h2', { textContent: 'Что создать?', tabIndex: -1 }),
        list,
        element('p', {
            className: 'note',
            textContent:
                'Всё работает в браузере: ничего не отправляется на сервер. Поля сохраняются в этом браузере.',
        }),
    );
}

// Shows the view of the address's hash; after the first, the new view's heading takes the
// focus and the view is announced, so that keyboard and screen reader users land in it.
function route(core, views, first) {
    const name = decodeURIComponent(location.hash.slice(1));
    const kind = core.kind(name);
    if (!kind) {
        showStart(core);
    } else {
        if (!views.has(name)) views.set(name, new GeneratorView(core, kind));
        const view = views.get(name);
        main.replaceChildren(view.root);
        document.title = `${kind.title} — Brastel`;
        view.shown();
    }
    if (first) return;
    const heading = main.querySelector('h2');
    heading.focus({ preventScroll: true });
    window.scrollTo(0, 0);
    announcer.textContent = kind ? `Открыто: ${kind.title}` : 'Открыт список генераторов';
}

async function start() {
    try {
        // The header first: the core's download and compiling start once it is on the screen.
        await firstContentShown();
        const core = await loadCore();
        const views = new Map();
        window.addEventListener('hashchange', () => route(core, views, false));
        route(core, views, true);
        await views.values().next().value?.ready;
        document.body.dataset.ready = 'true';
        performance.mark('brastel-ready');
        startOffline(document.getElementById('update'));
    } catch (error) {
        main.replaceChildren(
            element('p', {
                className: 'failure',
                role: 'alert',
                textContent: `Страница не загрузилась: ${error.message}`,
            }),
        );
        throw error;
    }
}

start();
