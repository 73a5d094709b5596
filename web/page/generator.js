// SPDX-License-Identifier: GPL-3.0-or-later
// One generator's view: its form as the core describes it, the live check on every change, the
// code area and the commands. The form's rules (formRules.js), the findings on the form
// (findings.js), the files (files.js) and what the browser keeps (storage.js) are modules of
// their own; this one builds the elements and joins them.

import { element, uniqueId } from './dom.js';
import { nextTask, yieldTask } from './tasks.js';
import { MenuPreview } from './preview.js';
import { FormStorage, codePageStore } from './storage.js';
import { helpTextOf, markdownNodes } from './help.js';
import { FindingsView } from './findings.js';
import { readSettingsFile, savePluginFile, saveSettingsFile } from './files.js';
import { saveServerPackage } from './serverPackage.js';
import {
    defaultValues,
    followingValues,
    hasControl,
    hiddenParts,
    shapingPaths,
    untickedBy,
} from './formRules.js';

const ColourNames = { '\\w': 'белый', '\\r': 'красный', '\\y': 'жёлтый', '\\d': 'серый' };
const SmaPrompt = 'Здесь появится код плагина: заполните поля и нажмите кнопку создания.';
const ReplaceEditsQuestion =
    'Код изменён вручную и не сохранён в файл. Заменить его новым кодом из полей? «Отмена» оставит правку.';

// How long typing pauses before the plugin is made anew to tell whether the code is older than
// the fields, where the values alone do not tell.
const StaleCheckPause = 300;

// Whether two forms (values by path) hold the same values.
function sameValues(some, others) {
    for (const path in others) if (some[path] !== others[path]) return false;
    for (const path in some) if (!(path in others)) return false;
    return true;
}

// "3 412": a byte count as Russian text writes it.
// How the admin compiles a saved plugin, in one line: the page runs no compiler.
export function compileHint(fileName, serverVersion) {
    return (
        `Скомпилируйте его компилятором AMX Mod X ${serverVersion} из addons/amxmodx/scripting: ` +
        `amxxpc ${fileName} (Linux) или compile.exe (Windows).`
    );
}

function byteCount(count) {
    return count.toLocaleString('ru-RU');
}

export class GeneratorView {
    constructor(core, kind) {
        this.core = core;
        this.kind = kind;
        this.fields = [];
        this.shaping = new Set();
        this.settings = core.settings(kind.name);
        this.storage = new FormStorage(kind.name, {
            failed: (error) => this.storageFailed(error),
            conflict: () => this.changedInAnotherTab(),
        });
        this.controls = new Map(); // path → { field, input, box, message }
        this.swatchMarks = []; // each colour group's update after its edit is set
        this.values = {};
        this.codeEdited = false; // the code was edited by hand since it was created
        this.createdCode = null; // what the last create made, null before the first
        this.createdValues = null; // values known to make createdCode, null where none are
        this.staleCheck = undefined; // the timer of the exact stale test, while one waits
        this.savedCode = null; // the code as last saved to a file
        this.staleSaveAllowed = false; // the user chose once to save code older than the fields
        this.build();
        this.ready = this.start();
    }

    // Each step in a task of its own, so that a slow phone stays responsive while the form
    // appears: the field list; the stored form and the check of it; the fields, a row or box
    // at a time; the preview. A field comes with its value and its marks, shown or hidden as it
    // stays, so nothing on the screen moves once it is there; what is under the form (summary,
    // commands, code) shows once the form is whole (style.css).
    async start() {
        await yieldTask();
        this.fields = this.core.fields(this.kind.name);
        this.shaping = shapingPaths(this.fields);
        await yieldTask();
        const values = this.loadCode();
        for (const field of this.fields) this.setValue(field, values[field.path]);
        const hidden = this.settle();
        await yieldTask();
        this.refreshFindings();
        await yieldTask();
        await this.buildFields(hidden);
        for (const mark of this.swatchMarks) mark();
        await nextTask();
        this.preview?.update();
        // A frame more: the rows and boxes out of sight take their size before what is under
        // the form comes.
        await nextTask();
        this.root.dataset.ready = 'true';
    }

    // The code and what is known about it, as the browser keeps them; gives the stored form, or
    // the defaults.
    loadCode() {
        this.code.value = this.storage.loadCode() ?? '';
        const state = this.storage.loadState();
        this.codeEdited = state?.edited === true;
        this.createdCode = state?.created === true ? this.code.value : (state?.created ?? null);
        this.createdValues = null;
        return this.storage.loadValues(this.fields) ?? defaultValues(this.fields);
    }

    // The form, its code and what is known about the code, as the browser keeps them.
    load() {
        this.applyValues(this.loadCode());
    }

    saveCodeState() {
        this.storage.saveCode(this.code.value);
        const created = this.createdCode === this.code.value ? true : this.createdCode;
        this.storage.saveState({ edited: this.codeEdited, created });
    }

    build() {
        this.message = element('p', {
            className: 'message',
            attrs: { role: 'status', 'aria-live': 'polite' },
        });
        // What the browser's storage did not do: the form stays, but is not kept.
        this.notice = element('div', { className: 'notice', hidden: true, attrs: { role: 'alert' } });
        this.form = element('form', { className: 'fields', noValidate: true });
        this.form.addEventListener('submit', (event) => event.preventDefault());
        this.findings = new FindingsView(
            this.core,
            this.controls,
            (path) => this.focusField(path),
            () => this.settings.check(this.codePage.value),
        );

        this.code = element('textarea', {
            className: 'code',
            spellcheck: false,
            placeholder: SmaPrompt,
            attrs: { 'aria-label': 'Код плагина' },
        });
        this.code.addEventListener('input', () => {
            this.codeEdited = true;
            this.saveCodeState();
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
            element('h2', { textContent: this.kind.title, tabIndex: -1 }),
            this.notice,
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

    // "Помощь" and its panel for a window with a help text; a window's link to a web page (the
    // DeathRun window's weapon reference), which opens in a tab of its own as the desktop opens
    // the browser. The kind's row says which it has.
    buildHelp() {
        if (this.kind.linkAddress !== '') {
            const link = element('a', {
                href: this.kind.linkAddress,
                target: '_blank',
                rel: 'noopener noreferrer',
                className: 'help-link',
                textContent: this.kind.linkCaption,
            });
            return { control: link, panel: null };
        }
        const text = helpTextOf(this.kind);
        if (text === null) return { control: null, panel: null };
        const panelId = uniqueId('help');
        // The text is laid out when the panel first opens.
        const panel = element('section', {
            id: panelId,
            className: 'help',
            hidden: true,
            attrs: { 'aria-label': `Помощь: ${this.kind.title}` },
        });
        const button = element('button', {
            type: 'button',
            className: 'help-button',
            textContent: 'Помощь',
            attrs: { 'aria-expanded': 'false', 'aria-controls': panelId },
        });
        button.addEventListener('click', () => {
            if (!panel.hasChildNodes()) panel.append(...markdownNodes(text));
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
            try {
                codePageStore.save(this.codePage.value);
            } catch (error) {
                this.storageFailed(error);
            }
            this.refresh();
        });

        // The server's AMX Mod X: the plugin is made for it, and settings files keep it.
        const serverVersionId = uniqueId('amxmodx');
        this.serverVersion = element(
            'select',
            { id: serverVersionId },
            ...this.core
                .amxModXVersions()
                .map((name) => element('option', { value: name, textContent: name })),
        );
        this.serverVersion.value = this.settings.serverVersion();
        this.serverVersion.addEventListener('change', () =>
            this.chooseServerVersion(this.serverVersion.value),
        );

        const serverPackage = element('button', { type: 'button', textContent: 'Скачать для сервера' });
        serverPackage.addEventListener('click', () => this.saveServerPackage());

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

        // On a phone, the preview opens over the form from the bar (style.css).
        let previewToggle = null;
        if (this.kind.hasMenu) {
            previewToggle = element('button', {
                type: 'button',
                className: 'preview-toggle',
                textContent: 'Предпросмотр',
                attrs: { 'aria-pressed': 'false' },
            });
            previewToggle.addEventListener('click', () => {
                const open = this.root.classList.toggle('preview-open');
                previewToggle.setAttribute('aria-pressed', String(open));
            });
        }

        return element(
            'div',
            { className: 'actions' },
            element(
                'div',
                { className: 'action-group bar' },
                create,
                save,
                element(
                    'span',
                    { className: 'codepage' },
                    element('label', { htmlFor: codePageId, textContent: 'Кодировка' }),
                    this.codePage,
                ),
                element(
                    'span',
                    { className: 'codepage' },
                    element('label', { htmlFor: serverVersionId, textContent: 'AMX Mod X на сервере' }),
                    this.serverVersion,
                ),
                previewToggle,
            ),
            element(
                'div',
                { className: 'action-group' },
                serverPackage,
                saveSettings,
                openSettings,
                fileInput,
                defaults,
            ),
        );
    }

    // The fields with their values, each row or box a frame apart; hidden: the fields and rows
    // that the values hide.
    async buildFields({ hiddenFields, hiddenRows }) {
        const top = element('div', { className: 'field-grid' });
        this.form.append(top);
        const groupBoxes = new Map();
        this.rowBoxes = [];
        let rowsBox = null;

        // The fields by their place (the top, a box, a row), the top first, so that no place on
        // the screen grows once the next one is there; the boxes and rows in their record order.
        const places = new Map([['/-1', []]]);
        for (const field of this.fields) {
            if (!hasControl(field)) continue;
            const place = `${field.group}/${field.row}`;
            if (!places.has(place)) places.set(place, []);
            places.get(place).push(field);
        }
        let first = true;
        for (const fields of places.values()) {
            if (fields.length === 0) continue;
            if (!first) await nextTask();
            first = false;
            for (const field of fields) {
                const box = this.buildField(field);
                this.putValue(field, this.values[field.path]);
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
        return element('span', { className: 'choices' }, list, this.buildSwatches(field, input));
    }

    // The colour codes as one radio group: one tab stop, arrow keys move and choose, a click
    // chooses; the chosen code is the edit's text.
    buildSwatches(field, input) {
        const group = element('span', {
            className: 'swatches',
            attrs: { role: 'radiogroup', 'aria-label': `Цвета: ${field.label}` },
        });
        const swatches = this.core.colours().map((colour) => {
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

    // Puts every value into the form and the core's settings.
    applyValues(values) {
        for (const field of this.fields) this.putValue(field, values[field.path]);
        for (const mark of this.swatchMarks) mark();
        this.reshape();
        this.refresh();
    }

    // One value into the core's settings and the field's control, if it has one.
    putValue(field, value) {
        this.setValue(field, value);
        const control = this.controls.get(field.path);
        if (!control) return;
        if (field.type === 'flag') control.input.checked = value;
        else control.input.value = String(value);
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
        const { hiddenFields, hiddenRows } = this.settle();
        for (const [path, control] of this.controls) control.box.hidden = hiddenFields.has(path);
        this.rowBoxes.forEach((rowBox, row) => {
            rowBox.hidden = hiddenRows.has(row);
        });
    }

    // The values that follow from others; gives the fields and rows that the values hide.
    settle() {
        const byPath = new Map(this.fields.map((field) => [field.path, field]));
        for (const [path, index] of followingValues(this.fields, this.values))
            this.setValue(byPath.get(path), index);
        return hiddenParts(this.fields, this.values);
    }

    refresh() {
        this.refreshFindings();
        this.preview?.update();
    }

    // Whether the code is older than the fields, the check and its marks.
    refreshFindings() {
        this.updateStale();
        this.findings.show(this.settings.checkChanges(this.codePage.value), this.notes());
    }

    // Whether the code is older than the fields. Telling it for sure takes making the plugin
    // anew (milliseconds on a large form), too much for every keystroke: values equal to those
    // the code was made from make the same code; other values make other code, mostly, and
    // where they do not, the plugin made once typing pauses says so.
    updateStale() {
        if (this.createdCode === null) {
            this.cancelStaleCheck();
            this.stale = false;
        } else if (this.createdValues === null) {
            this.checkStale();
        } else if (sameValues(this.createdValues, this.values)) {
            this.cancelStaleCheck();
            this.stale = false;
        } else {
            this.stale = true;
            this.cancelStaleCheck();
            this.staleCheck = setTimeout(() => {
                this.staleCheck = undefined;
                this.checkStale();
                this.showSummary();
            }, StaleCheckPause);
        }
    }

    // The exact test: the plugin made anew from the fields, compared with the created code.
    checkStale() {
        this.cancelStaleCheck();
        this.stale = this.settings.generate() !== this.createdCode;
        if (!this.stale) this.createdValues = { ...this.values };
    }

    cancelStaleCheck() {
        if (this.staleCheck === undefined) return;
        clearTimeout(this.staleCheck);
        this.staleCheck = undefined;
    }

    // What the summary says besides the counts.
    notes() {
        return { handEdited: this.codeEdited, stale: this.stale };
    }

    showSummary() {
        this.findings.showSummary(this.notes());
    }

    focusField(path) {
        const control = this.controls.get(path);
        if (!control) return;
        control.input.scrollIntoView({ block: 'center' });
        control.input.focus();
    }

    // The create command: the code from the fields replaces the code area's text; hand edits
    // that were not saved are replaced only after a question.
    createPlugin() {
        const unsavedEdits = this.codeEdited && this.code.value !== this.savedCode;
        if (unsavedEdits && !window.confirm(ReplaceEditsQuestion)) return false;
        this.createdCode = this.settings.generate();
        this.createdValues = { ...this.values };
        this.cancelStaleCheck();
        this.code.value = this.createdCode;
        this.codeEdited = false;
        this.staleSaveAllowed = false;
        this.stale = false;
        this.saveCodeState();
        this.showSummary();
        return true;
    }

    pluginName() {
        return this.values.pluginName;
    }

    // The code as a file gets it: an empty code area is created first (no empty plugin is
    // saved), and code older than the fields is given once the user has said so. Returns whether
    // the code was created just now; null when the user declined.
    readyCode() {
        let created = false;
        if (this.code.value === '') {
            if (!this.createPlugin()) return null;
            created = true;
        }
        if (this.staleCheck !== undefined) this.checkStale();
        if (this.stale && !this.staleSaveAllowed) {
            if (!window.confirm(this.core.texts.staleSaveQuestion)) return null;
            this.staleSaveAllowed = true;
        }
        return { created };
    }

    // The save command (readyCode).
    savePlugin() {
        const ready = this.readyCode();
        if (ready === null) return;
        const { created } = ready;
        const codePage = this.codePage.value;
        try {
            const text = this.code.value;
            const saved = savePluginFile(this.settings, text, codePage, this.pluginName(), this.kind.name);
            this.savedCode = text;
            let said = `${created ? 'Код создан из полей. ' : ''}Сохранено: ${saved.name} — ${codePage}, ${byteCount(saved.size)} байт.`;
            if (saved.replaced > 0)
                said += ` Символов, которых нет в кодовой странице ${codePage}, в файле заменено на "?": ${saved.replaced}.`;
            said += ` ${compileHint(saved.name, this.serverVersion.value)}`;
            this.say(said, saved.replaced > 0 ? 'warning' : '');
        } catch (error) {
            this.say(`Файл не сохранён: ${error.message}`, 'error');
        }
    }

    // The server package of the code (readyCode): the .sma in the code page, the plugin list and
    // the note on what to do, as brastel-gen --package writes them.
    saveServerPackage() {
        const ready = this.readyCode();
        if (ready === null) return;
        const codePage = this.codePage.value;
        try {
            const saved = saveServerPackage(this.settings, this.code.value, codePage);
            let said = `${ready.created ? 'Код создан из полей. ' : ''}Сохранено: ${saved.name} — пакет для сервера, ${byteCount(saved.size)} байт. Распакуйте его в папку игры на сервере (cstrike), скомпилировав плагин; как — в README.txt внутри.`;
            if (saved.replaced > 0)
                said += ` Символов, которых нет в кодовой странице ${codePage}, в файле заменено на "?": ${saved.replaced}.`;
            this.say(said, saved.replaced > 0 ? 'warning' : '');
        } catch (error) {
            this.say(`Пакет не сохранён: ${error.message}`, 'error');
        }
    }

    saveSettingsFile() {
        try {
            const name = saveSettingsFile(this.settings, this.pluginName(), this.kind.name);
            this.say(`Сохранено: ${name}.`);
        } catch (error) {
            this.say(`Файл настроек не сохранён: ${error.message}`, 'error');
        }
    }

    async openSettingsFile(file) {
        let probe = null;
        try {
            const bytes = await readSettingsFile(file, this.core.settingsFileLimit);
            probe = this.core.settings(this.kind.name);
            probe.openFile(file.name, bytes);
            this.applyValues(probe.values());
            this.chooseServerVersion(probe.serverVersion());
            this.storage.saveValues(this.values);
            this.say(`Настройки из «${file.name}» открыты.`);
        } catch (error) {
            this.say(error.message, 'error');
        } finally {
            probe?.dispose();
        }
    }

    // The server's version changes the plugin as a field does: the code made before is older.
    chooseServerVersion(name) {
        this.serverVersion.value = name;
        if (this.settings.serverVersion() === name) return;
        this.settings.setServerVersion(name);
        this.createdValues = null;
        this.refresh();
    }

    resetToDefaults() {
        if (!window.confirm('Вернуть все поля к значениям по умолчанию? Введённое в поля будет потеряно.'))
            return;
        this.applyValues(defaultValues(this.fields));
        this.storage.saveValues(this.values);
        this.say('Поля возвращены к значениям по умолчанию.');
    }

    // A write to the browser's storage failed: said once on the page, until a write succeeds.
    storageFailed(error) {
        if (this.notice.dataset.problem === 'storage') return;
        this.showNotice(
            'storage',
            `Браузер не сохраняет поля этой формы (${error.name === 'QuotaExceededError' ? 'хранилище переполнено' : error.message}): ` +
                'после перезагрузки они пропадут. Сохраните настройки в файл кнопкой «Сохранить настройки».',
        );
    }

    // Another tab of the page changed this form: nothing is written over it until the user
    // chooses which form to keep.
    changedInAnotherTab() {
        const theirs = element('button', { type: 'button', textContent: 'Взять из другой вкладки' });
        const mine = element('button', { type: 'button', textContent: 'Оставить эти поля' });
        theirs.addEventListener('click', () => {
            this.storage.takeTheirs();
            this.hideNotice();
            this.load();
            this.say('Поля и код взяты из другой вкладки.');
        });
        mine.addEventListener('click', () => {
            this.storage.keepMine();
            this.storage.saveValues(this.values);
            this.saveCodeState();
            this.storage.flush();
            this.hideNotice();
            this.say('Поля этой вкладки сохранены в браузере поверх другой вкладки.');
        });
        this.showNotice(
            'tabs',
            'Эту форму изменили в другой вкладке. Чтобы не затереть те изменения, эта вкладка пока не сохраняет поля.',
            theirs,
            mine,
        );
    }

    showNotice(problem, text, ...buttons) {
        this.notice.dataset.problem = problem;
        this.notice.replaceChildren(
            element('p', { textContent: text }),
            ...(buttons.length > 0 ? [element('div', { className: 'action-group' }, ...buttons)] : []),
        );
        this.notice.hidden = false;
    }

    hideNotice() {
        this.notice.hidden = true;
        delete this.notice.dataset.problem;
        this.notice.replaceChildren();
    }

    // One message under the buttons, as text; kind 'error' or 'warning' makes it an alert.
    say(text, kind = '') {
        this.message.textContent = text;
        this.message.className = `message ${kind}`;
        this.message.setAttribute('role', kind === '' ? 'status' : 'alert');
    }

    // Called when the view comes on the screen: the code page may have changed elsewhere.
    shown() {
        if (this.root.dataset.ready !== 'true') return;
        const codePage = codePageStore.load(this.core.codePages());
        if (this.codePage.value !== codePage) {
            this.codePage.value = codePage;
            this.refresh();
        }
    }
}
