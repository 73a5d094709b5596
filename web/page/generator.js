// SPDX-License-Identifier: GPL-3.0-or-later
// One generator's view: the page's chrome around its form, the code area, the commands and
// the messages. It draws and forwards; what it draws comes from modules of their own: the
// fields and what follows from them (formModel.js), what is known about the code and the save
// flow (codeState.js, the core's CodeState as the windows have it), the fields' controls
// (fieldsView.js, fieldControls.js), the findings (findings.js), the files (files.js), what the
// browser keeps (storage.js) and every text (the core's catalogue, core.js).

import { element, uniqueId } from './dom.js';
import { nextTask, yieldTask } from './tasks.js';
import { MenuPreview } from './preview.js';
import { FormStorage, codePageStore } from './storage.js';
import { helpNodes, helpTextOf } from './help.js';
import { FindingsView } from './findings.js';
import { FieldsView } from './fieldsView.js';
import { FormModel } from './formModel.js';
import { CodeModel } from './codeState.js';
import { ask } from './question.js';
import { readSettingsFile, savePluginFile, saveSettingsFile } from './files.js';
import { saveServerPackage } from './serverPackage.js';

const SmaPrompt = 'Здесь появится код плагина: заполните поля и нажмите кнопку создания.';

// How the admin compiles a saved plugin, in one line: the page runs no compiler.
export function compileHint(fileName, serverVersion) {
    return (
        `Скомпилируйте его компилятором AMX Mod X ${serverVersion} из addons/amxmodx/scripting: ` +
        `amxxpc ${fileName} (Linux) или compile.exe (Windows).`
    );
}

export class GeneratorView {
    constructor(core, kind) {
        this.core = core;
        this.kind = kind;
        this.texts = core.texts;
        this.model = new FormModel(core, kind.name);
        this.codeModel = null; // made once the stored code is read
        this.storage = new FormStorage(kind.name, {
            failed: (error) => this.storageFailed(error),
            conflict: () => this.changedInAnotherTab(),
        });
        this.noteAbout = null; // what the message under the buttons describes: 'plugin', 'settings' or null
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
        this.model.describe(this.core.fields(this.kind.name));
        await yieldTask();
        const hidden = this.model.apply(this.loadCode());
        await yieldTask();
        this.refreshFindings();
        await yieldTask();
        await this.fields.build(this.model.fields, this.model.values, hidden);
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
        this.codeModel?.dispose();
        this.codeModel = new CodeModel(
            this.core,
            () => this.model.settings.generate(),
            this.storage.loadState(),
            this.code.value,
        );
        this.showRestore();
        return this.storage.loadValues(this.model.fields) ?? this.model.defaults();
    }

    // The form, its code and what is known about the code, as the browser keeps them.
    load() {
        this.applyValues(this.loadCode());
    }

    saveCodeState() {
        this.storage.saveCode(this.code.value);
        this.storage.saveState(this.codeModel.toText(this.code.value));
    }

    build() {
        this.message = element('p', {
            className: 'message',
            attrs: { role: 'status', 'aria-live': 'polite' },
        });
        // What the browser's storage did not do: the form stays, but is not kept.
        this.notice = element('div', { className: 'notice', hidden: true, attrs: { role: 'alert' } });
        this.fields = new FieldsView({
            kind: this.kind,
            colours: this.core.colours(),
            choose: this.texts.choose,
            changed: (field, value) => this.changed(field, value),
            findings: { markBuilt: (path) => this.findings.markBuilt(path) },
        });
        this.findings = new FindingsView(
            this.core,
            this.fields.controls,
            (path) => this.fields.focus(path),
            () => this.model.settings.check(this.codePage.value),
            this.kind.create,
        );

        this.code = element('textarea', {
            className: 'code',
            spellcheck: false,
            placeholder: SmaPrompt,
            attrs: { 'aria-label': 'Код плагина' },
        });
        this.code.addEventListener('input', () => {
            this.codeModel.edited(this.code.value);
            this.showRestore();
            this.saveCodeState();
            this.forgetOutdatedNote();
            this.showSummary();
        });
        // Ctrl+Z right after «Создать» replaced hand edits brings them back, as in the windows:
        // the browser's own undo does not reach past a text put in by the page.
        this.code.addEventListener('keydown', (event) => {
            const undo =
                (event.ctrlKey || event.metaKey) && !event.shiftKey && event.key.toLowerCase() === 'z';
            if (undo && this.codeModel.replaced !== null) {
                event.preventDefault();
                this.restoreEdits();
            }
        });

        const workArea = element(
            'div',
            { className: 'work' },
            element('section', { className: 'form-area', attrs: { 'aria-label': 'Поля' } }, this.fields.form),
        );
        if (this.kind.hasMenu) {
            this.preview = new MenuPreview(
                this.model.settings,
                this.core.colours(),
                () => this.codePage.value,
            );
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
            attrs: { 'aria-label': `${this.texts.help}: ${this.kind.title}` },
        });
        const button = element('button', {
            type: 'button',
            className: 'help-button',
            textContent: this.texts.help,
            attrs: { 'aria-expanded': 'false', 'aria-controls': panelId },
        });
        button.addEventListener('click', () => {
            if (!panel.hasChildNodes())
                panel.append(...helpNodes(text, (piece) => this.core.helpWithCaptions(piece, this.kind)));
            panel.hidden = !panel.hidden;
            button.setAttribute('aria-expanded', String(!panel.hidden));
        });
        return { control: button, panel };
    }

    buildActions() {
        const button = (text, run, className = '') => {
            const made = element('button', { type: 'button', className, textContent: text });
            made.addEventListener('click', run);
            return made;
        };
        const create = button(this.kind.create, () => this.createPlugin(), 'primary');
        const save = button(this.kind.save, () => this.savePlugin());
        // After «Создать» replaced hand edits: brings them back.
        this.restore = button(this.texts.restoreEdits, () => this.restoreEdits(), 'restore');
        this.restore.hidden = true;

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
            this.forgetOutdatedNote();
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
        this.serverVersion.value = this.model.settings.serverVersion();
        this.serverVersion.addEventListener('change', () =>
            this.chooseServerVersion(this.serverVersion.value),
        );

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

        // The message under the buttons is part of the bar, which a phone keeps on its screen:
        // what a save or a file did is said where it was asked for.
        return element(
            'div',
            { className: 'actions' },
            element(
                'div',
                { className: 'action-group bar' },
                create,
                save,
                this.restore,
                element(
                    'span',
                    { className: 'codepage' },
                    element('label', { htmlFor: codePageId, textContent: this.texts.codePage }),
                    this.codePage,
                ),
                element(
                    'span',
                    { className: 'codepage' },
                    element('label', { htmlFor: serverVersionId, textContent: 'AMX Mod X на сервере' }),
                    this.serverVersion,
                ),
                previewToggle,
                this.message,
            ),
            element(
                'div',
                { className: 'action-group' },
                button('Скачать для сервера', () => this.saveServerPackage()),
                button(this.texts.saveSettings, () => this.saveSettingsFile()),
                button(this.texts.openSettings, () => fileInput.click()),
                fileInput,
                button('Поля по умолчанию', () => this.resetToDefaults()),
            ),
        );
    }

    // Puts every value into the form and the core's settings.
    applyValues(values) {
        const hidden = this.model.apply(values);
        this.fields.putAll(this.model.fields, this.model.values);
        this.fields.reshape(hidden);
        this.refresh();
    }

    changed(field, value) {
        const { unticked, hidden } = this.model.change(field, value);
        if (unticked !== null) this.fields.put(this.model.byPath.get(unticked), false);
        if (hidden !== null) this.fields.reshape(hidden);
        this.storage.saveValues(this.model.values);
        if (this.noteAbout === 'settings') this.say('');
        this.refresh();
    }

    refresh() {
        this.refreshFindings();
        this.preview?.update();
    }

    // Whether the code is older than the fields, the check and its marks.
    refreshFindings() {
        this.codeModel.update(this.model.values, () => this.showSummary());
        this.findings.show(this.model.settings.checkChanges(this.codePage.value), this.notes());
    }

    // What the summary says besides the counts.
    notes() {
        return { handEdited: this.codeModel.handEdited(), stale: this.codeModel.stale };
    }

    showSummary() {
        this.findings.showSummary(this.notes());
    }

    // The note on the last save goes once the code or the code page is no longer what it says.
    forgetOutdatedNote() {
        if (
            this.noteAbout === 'plugin' &&
            !this.codeModel.saveNoteHolds(this.code.value, this.codePage.value)
        )
            this.say('');
    }

    // Asks before work is lost, as the windows do: «Сохранить» (save first: save() says whether
    // it did), «Не сохранять» or «Отмена». Resolves true when the work may go.
    async mayLose(question, save) {
        const answer = await ask(question, [
            { id: 'save', text: this.texts.save },
            { id: 'discard', text: this.texts.discard },
            { id: 'cancel', text: this.texts.cancel },
        ]);
        if (answer === 'save') return save();
        return answer === 'discard';
    }

    // The create command: the code from the fields replaces the code area's text; hand edits
    // that are in no file are replaced only after a question, and «Вернуть правку» or Ctrl+Z
    // brings them back.
    async createPlugin() {
        if (this.codeModel.asksBeforeReplacing(this.code.value)) {
            const question = this.core.replaceEditsQuestion(this.kind.title);
            if (!(await this.mayLose(question, () => this.savePlugin()))) return false;
        }
        this.code.value = this.codeModel.create(this.code.value, this.model.values);
        this.showRestore();
        this.saveCodeState();
        this.forgetOutdatedNote();
        this.showSummary();
        return true;
    }

    restoreEdits() {
        const edits = this.codeModel.restore();
        if (edits === null) return;
        this.code.value = edits;
        this.showRestore();
        this.saveCodeState();
        this.refreshFindings();
        this.say(this.texts.editsRestored);
    }

    showRestore() {
        this.restore.hidden = this.codeModel.replaced === null;
    }

    // The code as a file takes it, the windows' flow (the core's CodeState): with no code yet the
    // code is made from the fields first; code older than the fields asks «Создать и сохранить» /
    // «Сохранить старый код» / «Отмена», once until the next create. Resolves whether the code
    // was created just now ({ created }), or null when the user cancelled.
    async readyCode() {
        let created = false;
        const step = this.codeModel.beforeSave(this.code.value);
        if (step === 'create') {
            if (!(await this.createPlugin())) return null;
            created = true;
        } else if (step === 'ask') {
            const answer = await ask(this.core.staleSaveQuestion(this.kind.create), [
                { id: 'create', text: this.texts.createAndSave },
                { id: 'old', text: this.texts.saveOldCode },
                { id: 'cancel', text: this.texts.cancel },
            ]);
            if (answer === 'cancel') return null;
            if (answer === 'create') {
                if (!(await this.createPlugin())) return null;
                created = true;
            } else {
                this.codeModel.allowStaleSave();
            }
        }
        return { created };
    }

    // The save command (readyCode). Resolves true once saved.
    async savePlugin() {
        const ready = await this.readyCode();
        if (ready === null) return false;
        const { created } = ready;
        const codePage = this.codePage.value;
        try {
            const text = this.code.value;
            const saved = savePluginFile(this.model.settings, text, codePage);
            this.codeModel.saved(text, codePage);
            this.saveCodeState();
            const said = [this.core.savedFileNote(saved.name, codePage, saved.size) + '.'];
            if (created) said.unshift(this.texts.createdForSave);
            if (saved.replaced > 0) said.push(this.core.replacedCharactersNote(codePage, saved.replaced));
            said.push(compileHint(saved.name, this.serverVersion.value));
            this.say(said.join(' ') + this.findingsLine(), saved.replaced > 0 ? 'warning' : '', 'plugin');
            return true;
        } catch (error) {
            this.say(this.core.pluginNotSaved(error.message), 'error');
            return false;
        }
    }

    // The server package of the code (readyCode): the .sma in the code page, the plugin list and
    // the note on what to do, as brastel-gen --package writes them.
    async saveServerPackage() {
        const ready = await this.readyCode();
        if (ready === null) return;
        const codePage = this.codePage.value;
        try {
            const saved = saveServerPackage(this.model.settings, this.code.value, codePage);
            const said = [
                `Сохранено: ${saved.name} — пакет для сервера, ${saved.size.toLocaleString('ru-RU')} байт. Распакуйте его в папку игры на сервере (cstrike), скомпилировав плагин; как — в README.txt внутри.`,
            ];
            if (ready.created) said.unshift(this.texts.createdForSave);
            if (saved.replaced > 0) said.push(this.core.replacedCharactersNote(codePage, saved.replaced));
            this.say(said.join(' '), saved.replaced > 0 ? 'warning' : '');
        } catch (error) {
            this.say(`Пакет не сохранён: ${error.message}`, 'error');
        }
    }

    // The check's counts after a save, on a new line, where there are findings: on a phone the
    // summary is far below the bar.
    findingsLine() {
        const { errors, warnings } = this.findings.counts;
        if (errors === 0 && warnings === 0) return '';
        return `\n${this.core.checkSummary({ errors, warnings })}`;
    }

    // Resolves true once the settings file is saved.
    async saveSettingsFile() {
        try {
            const saved = saveSettingsFile(this.model.settings);
            this.model.markFileFields();
            this.say(`${this.core.savedFileNote(saved.name, 'UTF-8', saved.size)}.`, '', 'settings');
            return true;
        } catch (error) {
            this.say(this.core.settingsNotSaved(error.message), 'error');
            return false;
        }
    }

    // A settings file replaces the fields once it is read and checked; fields changed since the
    // last settings file are replaced only after a question, as in the windows.
    async openSettingsFile(file) {
        let values;
        let serverVersion;
        try {
            const bytes = await readSettingsFile(file, this.core.settingsFileLimit);
            ({ values, serverVersion } = this.model.read(file.name, bytes, this.core, this.kind.name));
        } catch (error) {
            this.say(error.message, 'error');
            return;
        }
        if (this.model.changedSinceFile()) {
            const question = this.core.replaceFieldsQuestion(this.kind.title, file.name);
            if (!(await this.mayLose(question, () => this.saveSettingsFile()))) return;
        }
        this.applyValues(values);
        this.chooseServerVersion(serverVersion);
        this.model.markFileFields();
        this.storage.saveValues(this.model.values);
        this.say(this.core.settingsOpened(file.name), '', 'settings');
    }

    // The server's version changes the plugin as a field does: the code made before is older.
    chooseServerVersion(name) {
        this.serverVersion.value = name;
        if (this.model.settings.serverVersion() === name) return;
        this.model.settings.setServerVersion(name);
        this.codeModel.createdValues = null;
        this.refresh();
    }

    resetToDefaults() {
        if (!window.confirm(this.texts.defaultsQuestion)) return;
        this.applyValues(this.model.defaults());
        this.storage.saveValues(this.model.values);
        this.say(this.texts.defaultsRestored, '', 'settings');
    }

    // A write to the browser's storage failed: said once on the page, until a write succeeds.
    storageFailed(error) {
        if (this.notice.dataset.problem === 'storage') return;
        this.showNotice(
            'storage',
            `Браузер не сохраняет поля этой формы (${error.name === 'QuotaExceededError' ? 'хранилище переполнено' : error.message}): ` +
                `после перезагрузки они пропадут. Сохраните настройки в файл кнопкой «${this.texts.saveSettings}».`,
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
            this.storage.saveValues(this.model.values);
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

    // One message in the bar, as text; kind 'error' or 'warning' makes it an alert; about: what
    // it describes ('plugin', 'settings'), so that it goes once that changes.
    say(text, kind = '', about = null) {
        this.noteAbout = text === '' ? null : about;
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
            this.forgetOutdatedNote();
            this.refresh();
        }
    }
}
