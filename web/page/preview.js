// SPDX-License-Identifier: GPL-3.0-or-later
// The in-game preview: the game screen with the menu page in its four colours, the HUD message
// and the chat line. Keys 1–9 and 0 on the focused screen, or a click on a line, act as in the
// game; the core keeps the menu's state (page, switches, open or closed) and says what the
// status line shows.

import { element } from './dom.js';

function letterOf(code) {
    return code.slice(1);
}

export class MenuPreview {
    // codePage() gives the code page whose byte limits the pages follow.
    constructor(settings, colours, codePage) {
        this.settings = settings;
        this.codePage = codePage;
        this.menu = element('div', { className: 'menu-text' });
        this.hud = element('div', { className: 'hud' });
        this.chat = element('div', { className: 'chat' });
        this.screen = element(
            'div',
            {
                className: 'screen',
                tabIndex: 0,
                attrs: {
                    role: 'application',
                    'aria-label': 'Игровой экран: клавиши 1–9 и 0 выбирают пункты меню',
                },
            },
            this.hud,
            this.menu,
            this.chat,
        );
        for (const colour of colours)
            this.screen.style.setProperty(
                `--menu-${letterOf(colour.code)}`,
                `rgb(${colour.red}, ${colour.green}, ${colour.blue})`,
            );
        this.status = element('p', { className: 'preview-status', attrs: { 'aria-live': 'polite' } });
        this.root = element(
            'section',
            { className: 'preview', attrs: { 'aria-label': 'Предпросмотр в игре' } },
            element('h3', { textContent: 'Предпросмотр в игре' }),
            this.screen,
            this.status,
        );

        this.screen.addEventListener('keydown', (event) => {
            if (/^[0-9]$/.test(event.key) && !event.ctrlKey && !event.altKey && !event.metaKey) {
                event.preventDefault();
                this.press(Number(event.key));
            } else if (event.key === 'Escape' && this.view?.open) {
                event.preventDefault();
                this.press(0);
            }
        });
        this.screen.addEventListener('click', (event) => {
            if (!this.view?.open) {
                this.press(0);
                return;
            }
            const line = event.target.closest('[data-key]');
            if (line) this.press(Number(line.dataset.key));
        });
    }

    update() {
        this.show(this.settings.preview(this.codePage()));
    }

    press(key) {
        this.show(this.settings.pressKey(key, this.codePage()));
    }

    show(view) {
        const signature = JSON.stringify([view, this.codePage()]);
        if (signature === this.shownSignature) return;
        this.shownSignature = signature;
        this.view = view;
        // The page's last line break leaves an empty line that takes no room.
        const lines = view.lines.at(-1)?.runs.length === 0 ? view.lines.slice(0, -1) : view.lines;
        this.showLines(lines);
        this.hud.textContent = view.hasHud ? view.hud : '';
        this.hud.hidden = !view.hasHud;
        this.chat.textContent = view.hasChat ? view.chat : '';
        this.chat.hidden = !view.hasChat;
        this.status.textContent = view.status;
        this.screen.dataset.page = String(view.page);
        this.screen.dataset.open = String(view.open);
    }

    // Only the lines that changed are made anew: a keystroke changes one line, mostly.
    showLines(lines) {
        const shown = this.shownLines ?? [];
        const signatures = lines.map((line) => JSON.stringify(line));
        lines.forEach((line, index) => {
            if (shown[index] === signatures[index]) return;
            const node = this.lineElement(line);
            const old = this.menu.children[index];
            if (old) old.replaceWith(node);
            else this.menu.append(node);
        });
        while (this.menu.children.length > lines.length) this.menu.lastElementChild.remove();
        this.shownLines = signatures;
    }

    lineElement(line) {
        const left = element('span', { className: 'left' });
        const right = element('span', { className: 'right' });
        for (const run of line.runs)
            (run.right ? right : left).append(
                element('span', { className: `menu-${letterOf(run.colour)}`, textContent: run.text }),
            );
        const node = element('div', { className: 'menu-line' }, left, right);
        if (line.key >= 0) node.dataset.key = String(line.key);
        if (line.runs.length === 0) node.classList.add('empty');
        return node;
    }
}
