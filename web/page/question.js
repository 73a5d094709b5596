// SPDX-License-Identifier: GPL-3.0-or-later
// A question with answers of its own (the windows' «Создать и сохранить» / «Сохранить старый
// код» / «Отмена»), as a modal dialog of the page: the browser's confirm() has two fixed
// buttons. The first answer has the focus; Escape is the last answer (the one that changes
// nothing).

import { element } from './dom.js';

// answers: [{ id, text }]; resolves to the chosen answer's id.
export function ask(question, answers) {
    const dialog = element('dialog', { className: 'question', attrs: { 'aria-label': question } });
    const buttons = answers.map((answer, index) =>
        element('button', {
            type: 'button',
            className: index === 0 ? 'primary' : '',
            textContent: answer.text,
            dataset: { answer: answer.id },
        }),
    );
    dialog.append(
        element('p', { textContent: question }),
        element('div', { className: 'action-group' }, ...buttons),
    );
    document.body.append(dialog);
    return new Promise((resolve) => {
        const close = (id) => {
            dialog.close();
            dialog.remove();
            resolve(id);
        };
        for (const button of buttons) button.addEventListener('click', () => close(button.dataset.answer));
        dialog.addEventListener('cancel', (event) => {
            event.preventDefault();
            close(answers[answers.length - 1].id);
        });
        dialog.showModal();
        buttons[0].focus();
    });
}
