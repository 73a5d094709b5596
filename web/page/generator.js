// SPDX-License-Identifier: GPL-3.0-or-later
// One generator's view: its form as the core describes it, the live check on every change, the
// code area and the commands. The form's rules (formRules.js), the findings on the form
// (findings.js), the files (files.js) and what the browser keeps (storage.js) are modules of
// their own; this one builds the elements and joins them.

import { element, uniqueId } from './dom.js';
import { MenuPreview } from './preview.js';
import { FormStorage, codePageStore } from './storage.js';
import { WeaponCodesPage, helpTextOf, markdownNodes } from './help.js';
import { FindingsView } from './findings.js';
import { readSettingsFile, savePluginFile, saveSettingsFile } from './files.js';
import { defaultValues, followingValues, hasControl, hiddenParts, shapingPaths, untickedBy } from './formRules.js';

const ColourNames = { '\\w': 'белый', '\\r': 'красный', '\\y': 'жёлтый', '\\d': 'серый' };
const SmaPrompt = 'Здесь появится код плагина: заполните поля и нажмите кнопку создания.';

export class GeneratorView {
    constructor(core, kind) {
        this.core = core;
        this.kind = kind;
        this.fields = core.fields(kind.name);
        this.shaping = shapingPaths(this.fields);
        this.settings = core.settings(kind.name);
        this.storage = new FormStorage(kind.name);
        this.controls = new Map(); // path → { field, input, box, message }
        this.values = {};
        this.codeEdited = false;
        this.build();
        this.applyValues(this.storage.loadValues(this.fields) ?? defaultValues(this.fields));
        this.code.value = this.storage.loadCode() ?? '';
    }

    build() {
        this.message = element('p', {
            className: 'message',
            attrs: { role: 'status', 'aria-live': 'polite' },
        });
        this.form = element('form', { className: 'fields', noValidate: true });
        this.form.addEventListener('submit', (event) => event.preventDefault());
        this.buildFields();
        this.findings = new FindingsView(this.controls, (path) => this.focusField(path));

        this.code = element('textarea', {
            className: 'code',
            spellcheck: false,
            placeholder: SmaPrompt,
            attrs: { 'aria-label': 'Код плагина' },
        });
        this.code.addEventListener('input', () => {
            this.codeEdited = true;
            this.storage.saveCode(this.code.value);
            this.showSummary();
        });

        const workArea = element(
            'div',
            { className: 'work' },
            element('section', { className: 'form-area', attrs: { 'aria-label': 'Поля' } }, this.form),
        );
        if (this.kind.hasMenu) {
            this.preview = new MenuPreview(this.settings, this.core.colours(), () => this.codePage.value);
            workArea.append(this.preview.root);
            workArea.classList.add('with-preview');
        }

        const help = this.buildHelp();
        this.root = element(
            'div',
            { className: 'generator', dataset: { kind: this.kind.name } },
            element(
                'nav',
                {},
                element('a', { href: '#', className: 'back', textContent: '← Все генераторы' }),
                help.control,
            ),
            element('h2', { textContent: this.kind.title }),
            help.panel,
            workArea,
            this.findings.root,
            this.buildActions(),
            this.message,
            this.code,
        );
        this.root.addEventListener('dragover', (event) => {
            event.preventDefault();
            event.dataTransfer.dropEffect = 'copy';
        });
        this.root.addEventListener('drop', (event) => {
            event.preventDefault();
            const file = event.dataTransfer.files[0];
            if (file) this.openSettingsFile(file);
        });
    }

    // "Помощь" and its panel for a window with a help text; the DeathRun window's link to the
    // weapon reference page, which opens in a tab of its own as the desktop opens the browser.
    buildHelp() {
        if (this.kind.name === 'deathrun') {
            const link = element('a', {
                href: WeaponCodesPage,
                target: '_blank',
                rel: 'noopener noreferrer',
                className: 'help-link',
                textContent: 'Коды оружий и патронов',
            });
            return { control: link, panel: null };
        }
        const text = helpTextOf(this.kind.name);
        if (text === null) return { control: null, panel: null };
        const panelId = uniqueId('help');
        const panel = element(
            'section',
            {
                id: panelId,
                className: 'help',
                hidden: true,
                attrs: { 'aria-label': `Помощь: ${this.kind.title}` },
            },
            ...markdownNodes(text),
        );
        const button = element('button', {
            type: 'button',
            className: 'help-button',
            textContent: 'Помощь',
            attrs: { 'aria-expanded': 'false', 'aria-controls': panelId },
        });
        button.addEventListener('click', () => {
            panel.hidden = !panel.hidden;
            button.setAttribute('aria-expanded', String(!panel.hidden));
        });
        return { control: button, panel };
    }

    buildActions() {
        const create = element('button', {
            type: 'button',
            className: 'primary',
            textContent: this.kind.create,
        });
        create.addEventListener('click', () => this.createPlugin());
        const save = element('button', { type: 'button', textContent: this.kind.save });
        save.addEventListener('click', () => this.savePlugin());

        const codePageId = uniqueId('codepage');
        this.codePage = element(
            'select',
            { id: codePageId },
            ...this.core.codePages().map((name) => element('option', { value: name, textContent: name })),
        );
        this.codePage.value = codePageStore.load(this.core.codePages());
        this.codePage.addEventListener('change', () => {
            codePageStore.save(this.codePage.value);
            this.refresh();
        });

        const saveSettings = element('button', { type: 'button', textContent: 'Сохранить настройки' });
        saveSettings.addEventListener('click', () => this.saveSettingsFile());
        const fileInput = element('input', {
            type: 'file',
            accept: '.json,application/json',
            hidden: true,
            attrs: { 'aria-hidden': 'true', tabindex: '-1' },
        });
        fileInput.addEventListener('change', () => {
            if (fileInput.files[0]) this.openSettingsFile(fileInput.files[0]);
            fileInput.value = '';
        });
        const openSettings = element('button', { type: 'button', textContent: 'Открыть настройки' });
        openSettings.addEventListener('click', () => fileInput.click());
        const defaults = element('button', { type: 'button', textContent: 'Поля по умолчанию' });
        defaults.addEventListener('click', () => this.resetToDefaults());

        return element(
            'div',
            { className: 'actions' },
            element(
                'div',
                { className: 'action-group' },
                create,
                save,
                element(
                    'span',
                    { className: 'codepage' },
                    element('label', { htmlFor: codePageId, textContent: 'Кодировка' }),
                    this.codePage,
                ),
            ),
            element('div', { className: 'action-group' }, saveSettings, openSettings, fileInput, defaults),
        );
    }

    buildFields() {
        const top = element('div', { className: 'field-grid' });
        this.form.append(top);
        const groupBoxes = new Map();
        this.rowBoxes = [];
        let rowsBox = null;

        for (const field of this.fields) {
            if (!hasControl(field)) continue;
            const box = this.buildField(field);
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

        if (field.control === 'check') {
            input = element('input', { id, type: 'checkbox' });
            input.addEventListener('change', () => this.changed(field, input.checked));
            box.append(input, label);
        } else if (field.control === 'index') {
            input = element(
                'select',
                { id },
                element('option', { value: '-1', textContent: 'Выберите' }),
                ...field.choices.map((choice, index) =>
                    element('option', { value: String(index), textContent: choice }),
                ),
            );
            input.addEventListener('change', () => this.changed(field, Number(input.value)));
            box.append(label, input);
        } else {
            input = element('input', { id, type: 'text', autocomplete: 'off', spellcheck: false });
            if (field.control === 'digits') input.inputMode = 'numeric';
            input.addEventListener('input', () => {
                if (field.control === 'digits' && /\D/.test(input.value))
                    input.value = input.value.replace(/\D/g, '');
                this.changed(field, input.value);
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
        const swatches = element('span', { className: 'swatches' });
        for (const colour of this.core.colours()) {
            const swatch = element('button', {
                type: 'button',
                className: 'swatch',
                title: colour.code,
                attrs: {
                    'aria-label': `${ColourNames[colour.code] ?? colour.code} (${colour.code}), ${field.label}`,
                },
            });
            swatch.style.backgroundColor = `rgb(${colour.red}, ${colour.green}, ${colour.blue})`;
            swatch.addEventListener('click', () => {
                input.value = colour.code;
                this.changed(field, colour.code);
            });
            swatches.append(swatch);
        }
        return element('span', { className: 'choices' }, list, swatches);
    }

    // Puts every value into the form and the core's settings.
    applyValues(values) {
        for (const field of this.fields) {
            const value = values[field.path];
            this.values[field.path] = value;
            this.settings.set(field, value);
            const control = this.controls.get(field.path);
            if (!control) continue;
            if (field.type === 'flag') control.input.checked = value;
            else control.input.value = String(value);
        }
        this.reshape();
        this.refresh();
    }

    changed(field, value) {
        this.setValue(field, value);
        const cleared = untickedBy(field, value);
        if (cleared !== null && this.values[cleared] === true) {
            const control = this.controls.get(cleared);
            this.setValue(control.field, false);
            control.input.checked = false;
        }
        if (this.shaping.has(field.path)) this.reshape();
        this.storage.saveValues(this.values);
        this.refresh();
    }

    setValue(field, value) {
        this.values[field.path] = value;
        this.settings.set(field, value);
    }

    // The values that follow from others and what is shown, after a field that shapes them.
    reshape() {
        const byPath = new Map(this.fields.map((field) => [field.path, field]));
        for (const [path, index] of followingValues(this.fields, this.values)) this.setValue(byPath.get(path), index);
        const { hiddenFields, hiddenRows } = hiddenParts(this.fields, this.values);
        for (const [path, control] of this.controls) control.box.hidden = hiddenFields.has(path);
        this.rowBoxes.forEach((rowBox, row) => {
            rowBox.hidden = hiddenRows.has(row);
        });
    }

    refresh() {
        this.findings.show(this.settings.check(this.codePage.value), { codeEdited: this.codeEdited });
        this.preview?.update();
    }

    showSummary() {
        this.findings.showSummary({ codeEdited: this.codeEdited });
    }

    focusField(path) {
        const control = this.controls.get(path);
        if (!control) return;
        control.input.scrollIntoView({ block: 'center' });
        control.input.focus();
    }

    createPlugin() {
        this.code.value = this.settings.generate();
        this.codeEdited = false;
        this.storage.saveCode(this.code.value);
        this.showSummary();
    }

    pluginName() {
        return this.values.pluginName;
    }

    savePlugin() {
        const codePage = this.codePage.value;
        try {
            const saved = savePluginFile(this.settings, this.code.value, codePage, this.pluginName(), this.kind.name);
            if (saved.replaced > 0)
                this.say(
                    `Символов, которых нет в кодовой странице ${codePage}, в файле заменено на "?": ${saved.replaced}.`,
                    'warning',
                );
            else this.say('');
        } catch (error) {
            this.say(error.message, 'error');
        }
    }

    saveSettingsFile() {
        try {
            saveSettingsFile(this.settings, this.pluginName(), this.kind.name);
            this.say('');
        } catch (error) {
            this.say(error.message, 'error');
        }
    }

    async openSettingsFile(file) {
        let probe = null;
        try {
            const text = await readSettingsFile(file);
            probe = this.core.settings(this.kind.name);
            probe.fromJson(text);
            this.applyValues(probe.values());
            this.storage.saveValues(this.values);
            this.say(`Настройки из «${file.name}» открыты.`);
        } catch (error) {
            this.say(`Файл «${file.name}» не открыт: ${error.message}`, 'error');
        } finally {
            probe?.dispose();
        }
    }

    resetToDefaults() {
        if (!window.confirm('Вернуть все поля к значениям по умолчанию? Введённое в поля будет потеряно.'))
            return;
        this.applyValues(defaultValues(this.fields));
        this.storage.saveValues(this.values);
        this.say('Поля возвращены к значениям по умолчанию.');
    }

    // One message under the buttons, as text; kind 'error' or 'warning' makes it an alert.
    say(text, kind = '') {
        this.message.textContent = text;
        this.message.className = `message ${kind}`;
        this.message.setAttribute('role', kind === '' ? 'status' : 'alert');
    }

    // Called when the view comes on the screen: the code page may have changed elsewhere.
    shown() {
        const codePage = codePageStore.load(this.core.codePages());
        if (this.codePage.value !== codePage) {
            this.codePage.value = codePage;
            this.refresh();
        }
    }
}
