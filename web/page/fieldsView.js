// SPDX-License-Identifier: GPL-3.0-or-later
// The fields of one generator's form on the page: a control for each field with its label and
// its finding's line, in the top grid, a team's box or a row, and the colour swatches. What a
// control shows and what it reads back is said by fieldControls.js; changes go to changed(field,
// value).

import { element, uniqueId } from './dom.js';
import { nextTask } from './tasks.js';
import { hasControl } from './formRules.js';
import {
    choiceOptions,
    controlKind,
    digitsOnly,
    placeholderOf,
    shownText,
    valueOfChoice,
    valueOfText,
} from './fieldControls.js';

const ColourNames = { '\\w': 'белый', '\\r': 'красный', '\\y': 'жёлтый', '\\d': 'серый' };

export class FieldsView {
    // kind: the kind's entry; colours: the colour lists' entries; choose: the lists' hint;
    // changed(field, value): the user changed a field; findings: marks fields once built.
    constructor({ kind, colours, choose, changed, findings }) {
        this.kind = kind;
        this.colours = colours;
        this.choose = choose;
        this.changed = changed;
        this.findings = findings;
        this.controls = new Map(); // path → { field, input, box, message }
        this.swatchMarks = []; // each colour group's update after its edit is set
        this.rowBoxes = [];
        this.form = element('form', { className: 'fields', noValidate: true });
        this.form.addEventListener('submit', (event) => event.preventDefault());
    }

    // The fields with their values, each row or box a frame apart; hidden: the fields and rows
    // that the values hide.
    async build(fields, values, { hiddenFields, hiddenRows }) {
        const top = element('div', { className: 'field-grid' });
        this.form.append(top);
        const groupBoxes = new Map();
        let rowsBox = null;

        // The fields by their place (the top, a box, a row), the top first, so that no place on
        // the screen grows once the next one is there; the boxes and rows in their record order.
        const places = new Map([['/-1', []]]);
        for (const field of fields) {
            if (!hasControl(field)) continue;
            const place = `${field.group}/${field.row}`;
            if (!places.has(place)) places.set(place, []);
            places.get(place).push(field);
        }
        let first = true;
        for (const placed of places.values()) {
            if (placed.length === 0) continue;
            if (!first) await nextTask();
            first = false;
            for (const field of placed) {
                const box = this.buildField(field);
                this.put(field, values[field.path]);
                box.hidden = hiddenFields.has(field.path);
                this.findings.markBuilt(field.path);
                if (field.row >= 0) {
                    if (!rowsBox) {
                        rowsBox = element('div', { className: 'rows' });
                        this.form.append(rowsBox);
                    }
                    if (!this.rowBoxes[field.row]) {
                        const checks = element('div', { className: 'row-checks' });
                        const rowBox = element(
                            'fieldset',
                            { className: 'row' },
                            element('legend', { textContent: `Строка ${field.row + 1}` }),
                            checks,
                        );
                        rowBox.hidden = hiddenRows.has(field.row);
                        this.rowBoxes[field.row] = rowBox;
                        rowsBox.append(rowBox);
                    }
                    const rowBox = this.rowBoxes[field.row];
                    (field.control === 'check' ? rowBox.querySelector('.row-checks') : rowBox).append(box);
                } else if (field.group !== '') {
                    if (!groupBoxes.has(field.group)) {
                        const title =
                            this.kind.groups.find((group) => group.key === field.group)?.title ?? field.group;
                        const groupBox = element(
                            'fieldset',
                            { className: 'group' },
                            element('legend', { textContent: title }),
                        );
                        groupBoxes.set(field.group, groupBox);
                        this.form.append(groupBox);
                    }
                    groupBoxes.get(field.group).append(box);
                } else {
                    top.append(box);
                }
            }
        }
        this.markSwatches();
    }

    buildField(field) {
        const id = uniqueId('field');
        const messageId = `${id}-message`;
        const message = element('p', { id: messageId, className: 'finding' });
        const label = element('label', { htmlFor: id, textContent: field.label });
        let input;
        const box = element('div', {
            className: `field field-${field.control}`,
            dataset: { path: field.path },
        });

        const kind = controlKind(field);
        if (kind === 'checkbox') {
            input = element('input', { id, type: 'checkbox' });
            input.addEventListener('change', () => this.changed(field, input.checked));
            box.append(input, label);
        } else if (kind === 'select') {
            input = element(
                'select',
                { id },
                ...choiceOptions(field, this.choose).map((option) =>
                    element('option', { value: option.value, textContent: option.text }),
                ),
            );
            input.addEventListener('change', () => this.changed(field, valueOfChoice(input.value)));
            box.append(label, input);
        } else {
            input = element('input', {
                id,
                type: 'text',
                autocomplete: 'off',
                spellcheck: false,
                placeholder: placeholderOf(field, this.choose),
            });
            if (field.control === 'digits') input.inputMode = 'numeric';
            input.addEventListener('input', () => {
                if (field.control === 'digits') {
                    const digits = digitsOnly(input.value);
                    if (digits !== input.value) input.value = digits;
                }
                this.changed(field, valueOfText(field, input.value, this.choose));
            });
            box.append(label, input);
            if (field.control === 'list') box.append(this.buildChoices(field, input));
        }
        input.setAttribute('aria-describedby', messageId);
        box.append(message);
        this.controls.set(field.path, { field, input, box, message });
        return box;
    }

    // The entries of an editable list; colour codes also get swatches to click.
    buildChoices(field, input) {
        const listId = uniqueId('choices');
        input.setAttribute('list', listId);
        const list = element(
            'datalist',
            { id: listId },
            ...field.choices.map((choice) => element('option', { value: choice })),
        );
        if (field.role !== 'colour') return list;
        return element('span', { className: 'choices' }, list, this.buildSwatches(field, input));
    }

    // The colour codes as one radio group: one tab stop, arrow keys move and choose, a click
    // chooses; the chosen code is the edit's text.
    buildSwatches(field, input) {
        const group = element('span', {
            className: 'swatches',
            attrs: { role: 'radiogroup', 'aria-label': `Цвета: ${field.label}` },
        });
        const swatches = this.colours.map((colour) => {
            const swatch = element('span', {
                className: 'swatch',
                title: colour.code,
                dataset: { code: colour.code },
                attrs: {
                    role: 'radio',
                    'aria-label': `${ColourNames[colour.code] ?? colour.code} (${colour.code})`,
                },
            });
            swatch.style.backgroundColor = `rgb(${colour.red}, ${colour.green}, ${colour.blue})`;
            swatch.addEventListener('click', () => choose(swatch));
            return swatch;
        });
        // The chosen swatch takes the tab stop, else the first.
        const mark = () => {
            const chosen = swatches.find((swatch) => swatch.dataset.code === input.value);
            for (const swatch of swatches) {
                swatch.setAttribute('aria-checked', String(swatch === chosen));
                swatch.tabIndex = swatch === (chosen ?? swatches[0]) ? 0 : -1;
            }
        };
        const choose = (swatch) => {
            input.value = swatch.dataset.code;
            this.changed(field, input.value);
            mark();
        };
        group.addEventListener('keydown', (event) => {
            const step = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[event.key];
            const at = swatches.indexOf(document.activeElement);
            if (at < 0) return;
            if (step !== undefined) {
                event.preventDefault();
                const next = swatches[(at + step + swatches.length) % swatches.length];
                choose(next);
                next.focus();
            } else if (event.key === ' ' || event.key === 'Enter') {
                event.preventDefault();
                choose(swatches[at]);
            }
        });
        input.addEventListener('input', mark);
        this.swatchMarks.push(mark);
        mark();
        group.append(...swatches);
        return group;
    }

    // A value into the field's control, if it has one.
    put(field, value) {
        const control = this.controls.get(field.path);
        if (!control) return;
        if (controlKind(field) === 'checkbox') control.input.checked = value;
        else if (controlKind(field) === 'select') control.input.value = String(value);
        else control.input.value = shownText(field, value, this.choose);
    }

    // Every value into its control.
    putAll(fields, values) {
        for (const field of fields) this.put(field, values[field.path]);
        this.markSwatches();
    }

    markSwatches() {
        for (const mark of this.swatchMarks) mark();
    }

    // Shows and hides fields and rows as the values say.
    reshape({ hiddenFields, hiddenRows }) {
        for (const [path, control] of this.controls) control.box.hidden = hiddenFields.has(path);
        this.rowBoxes.forEach((rowBox, row) => {
            rowBox.hidden = hiddenRows.has(row);
        });
    }

    focus(path) {
        const control = this.controls.get(path);
        if (!control) return;
        control.input.scrollIntoView({ block: 'center' });
        control.input.focus();
    }
}
