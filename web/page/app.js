// SPDX-License-Identifier: GPL-3.0-or-later
// The page: a start view with the four generators and, for each, its form built from the
// core's field list, the live check, the in-game preview, the code area and the files.

import { loadCore } from './core.js';
import { GeneratorView } from './generator.js';
import { element } from './dom.js';

const main = document.getElementById('main');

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
        element('h2', { textContent: 'Что создать?' }),
        list,
        element('p', {
            className: 'note',
            textContent:
                'Всё работает в браузере: ничего не отправляется на сервер. Поля сохраняются в этом браузере.',
        }),
    );
}

function route(core, views) {
    const name = decodeURIComponent(location.hash.slice(1));
    const kind = core.kind(name);
    if (!kind) {
        showStart(core);
        return;
    }
    if (!views.has(name)) views.set(name, new GeneratorView(core, kind));
    const view = views.get(name);
    main.replaceChildren(view.root);
    document.title = `${kind.title} — Brastel`;
    view.shown();
}

async function start() {
    try {
        const core = await loadCore();
        const views = new Map();
        window.addEventListener('hashchange', () => route(core, views));
        route(core, views);
        document.body.dataset.ready = 'true';
        performance.mark('brastel-ready');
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
