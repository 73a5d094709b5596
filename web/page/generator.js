// SPDX-License-Identifier: GPL-3.0-or-later
// One generator: its form as the core describes it, the live check on every change, the code
// area, saving the plugin and the settings file, and the preview for kinds with a menu.

import { element, uniqueId, download } from './dom.js';
import { MenuPreview } from './preview.js';
import { FormStorage, codePageStore } from './storage.js';
import { WeaponCodesPage, helpTextOf, markdownNodes } from './help.js';

const ColourNames = { '\\w': 'белый', '\\r': 'красный', '\\y': 'жёлтый', '\\d': 'серый' };
const SmaPrompt = 'Здесь появится код плагина: заполните поля и нажмите кнопку создания.';

function safeFileName(name) {
    const cleaned = name.replace(/[\\/:*?"<>|\u0000-\u001f]/g, '_').trim();
    return cleaned === '' ? 'plugin' : cleaned;
}

function rowPrefix(field) {
    return field.path.slice(0, field.path.lastIndexOf('.') + 1);
}

export class GeneratorView {
    constructor(core, kind) {
        this.core = core;
        this.kind = kind;
        this.fields = core.fields(kind.name);
        this.settings = core.settings(kind.name);
        this.storage = new FormStorage(kind.name);
        this.controls = new Map(); // path → { field, input, box, message }
        this.values = {};
        this.findings = [];
        this.codeEdited = false;
        this.build();
        this.applyValues(this.storage.loadValues(this.fields) ?? this.defaultValues());
        this.code.value = this.storage.loadCode() ?? '';
    }

    defaultValues() {
        const values = {};
        for (const field of this.fields)
            values[field.path] =
                field.type === 'flag'
                    ? field.defaultFlag
                    : field.type === 'number'
                      ? field.defaultNumber
                      : field.defaultText;
        return values;
    }

    // ---- building ------------------------------------------------------------------------

    build() {
        this.message = element('p', {
            className: 'message',
            attrs: { role: 'status', 'aria-live': 'polite' },
        });
        this.form = element('form', { className: 'fields', noValidate: true });
        this.form.addEventListener('submit', (event) => event.preventDefault());
        this.buildFields();

        this.summary = element('button', {
            type: 'button',
            className: 'summary',
            attrs: { 'aria-expanded': 'false' },
        });
        this.findingList = element('ul', { className: 'finding-list', hidden: true });
        this.summary.addEventListener('click', () => this.toggleFindings());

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
            element('div', { className: 'check' }, this.summary, this.findingList),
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
            if (field.control === 'none' || field.control === 'same') continue;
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

    // ---- values ----------------------------------------------------------------------------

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
        this.updateSameLists();
        this.updateReveals();
        this.refresh();
    }

    changed(field, value) {
        this.values[field.path] = value;
        this.settings.set(field, value);
        if (field.clears && value === false) this.untick(rowPrefix(field) + field.clears);
        this.updateSameLists();
        this.updateReveals();
        this.storage.saveValues(this.values);
        this.refresh();
    }

    untick(path) {
        const control = this.controls.get(path);
        if (!control || this.values[path] === false) return;
        this.values[path] = false;
        this.settings.set(control.field, false);
        control.input.checked = false;
    }

    // A field read from another field's list: the index of the entry its text shows.
    updateSameLists() {
        for (const field of this.fields) {
            if (field.control !== 'same') continue;
            const text = this.values[rowPrefix(field) + field.listKey];
            const index = field.choices.indexOf(text);
            if (this.values[field.path] !== index) {
                this.values[field.path] = index;
                this.settings.set(field, index);
            }
        }
    }

    // Check boxes that show more once ticked: a row's show box, an item's on/off box.
    updateReveals() {
        const revealed = [];
        for (const field of this.fields) {
            if (!field.reveals) continue;
            const on = this.values[field.path] === true;
            if (field.reveals === '*') {
                revealed[field.row] = on;
                for (const [path, control] of this.controls) {
                    if (path !== field.path && control.field.row === field.row) control.box.hidden = !on;
                }
            } else {
                const target = this.controls.get(rowPrefix(field) + field.reveals);
                if (target) target.box.hidden = !on && this.values[target.field.path] === '';
            }
        }
        // A row with a show box appears once the row before it is shown, or while ticked.
        this.rowBoxes.forEach((rowBox, row) => {
            if (row > 0 && revealed[row] !== undefined)
                rowBox.hidden = !revealed[row] && !(revealed[row - 1] ?? true);
        });
    }

    // ---- the check and the preview ---------------------------------------------------------

    refresh() {
        this.findings = this.settings.check(this.codePage.value);
        this.showFindings();
        this.preview?.update();
    }

    showFindings() {
        const byPath = new Map();
        for (const finding of this.findings) {
            if (!byPath.has(finding.path)) byPath.set(finding.path, []);
            byPath.get(finding.path).push(finding);
        }
        // Only marks that change are touched: a keystroke changes one field's, mostly.
        for (const [path, control] of this.controls) {
            const found = byPath.get(path) ?? [];
            const error = found.some((finding) => finding.severity === 'error');
            const mark = error ? 'error' : found.length > 0 ? 'warning' : '';
            const text = found.map((finding) => finding.message).join('\n');
            if (control.mark === mark && control.message.textContent === text) continue;
            control.mark = mark;
            control.box.classList.toggle('has-error', mark === 'error');
            control.box.classList.toggle('has-warning', mark === 'warning');
            control.message.textContent = text;
            if (mark !== '') control.input.setAttribute('aria-invalid', 'true');
            else control.input.removeAttribute('aria-invalid');
        }
        this.showSummary();
    }

    showSummary() {
        const signature = JSON.stringify([this.codeEdited, this.findings]);
        if (signature === this.shownSignature) return;
        this.shownSignature = signature;
        const errors = this.findings.filter((finding) => finding.severity === 'error').length;
        const warnings = this.findings.length - errors;
        this.summary.textContent =
            this.findings.length === 0
                ? 'Ошибок и предупреждений нет'
                : `Ошибок: ${errors}, предупреждений: ${warnings}`;
        this.summary.classList.toggle('has-error', errors > 0);
        this.summary.classList.toggle('has-warning', errors === 0 && warnings > 0);
        const items = this.findings.map((finding) => {
            const go = element('button', {
                type: 'button',
                className: `go-${finding.severity}`,
                textContent: finding.message,
            });
            go.addEventListener('click', () => this.focusField(finding.path));
            return element('li', {}, go);
        });
        if (this.codeEdited)
            items.push(
                element('li', {
                    className: 'note',
                    textContent: 'Код правлен вручную: правка не проверена.',
                }),
            );
        this.findingList.replaceChildren(...items);
    }

    toggleFindings() {
        const open = this.findingList.hidden;
        this.findingList.hidden = !open;
        this.summary.setAttribute('aria-expanded', String(open));
    }

    focusField(path) {
        const control = this.controls.get(path);
        if (!control) return;
        control.input.scrollIntoView({ block: 'center' });
        control.input.focus();
    }

    // ---- plugin and settings files --------------------------------------------------------

    createPlugin() {
        this.code.value = this.settings.generate();
        this.codeEdited = false;
        this.storage.saveCode(this.code.value);
        this.showSummary();
    }

    pluginName() {
        const name = this.values.pluginName;
        return typeof name === 'string' && name !== '' ? name : this.kind.name;
    }

    // The code area's text with the plugin's line breaks: a text area holds line feeds only.
    pluginText() {
        return this.code.value.replace(/\r?\n/g, '\r\n');
    }

    savePlugin() {
        const codePage = this.codePage.value;
        try {
            const { bytes, replaced } = this.settings.encode(this.pluginText(), codePage);
            download(bytes, `${safeFileName(this.pluginName())}.sma`, 'application/octet-stream');
            if (replaced > 0)
                this.say(
                    `Символов, которых нет в кодовой странице ${codePage}, в файле заменено на "?": ${replaced}.`,
                    'warning',
                );
            else this.say('');
        } catch (error) {
            this.say(error.message, 'error');
        }
    }

    saveSettingsFile() {
        try {
            const json = this.settings.toJson();
            download(
                new TextEncoder().encode(json),
                `${safeFileName(this.pluginName())}.json`,
                'application/json',
            );
            this.say('');
        } catch (error) {
            this.say(error.message, 'error');
        }
    }

    async openSettingsFile(file) {
        let probe = null;
        try {
            const text = await file.text();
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
        this.applyValues(this.defaultValues());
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
