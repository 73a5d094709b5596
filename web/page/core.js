// SPDX-License-Identifier: GPL-3.0-or-later
// The generation core compiled to WebAssembly, with its lists turned into plain arrays. Every
// failure of the core arrives as an Error whose message can be shown as it stands.

import LoadBrastel from './brastel.js';

// Turns a vector of the module into an array and frees the vector.
function toArray(vector, convert = (item) => item) {
    const items = [];
    for (let index = 0; index < vector.size(); index++) items.push(convert(vector.get(index)));
    vector.delete();
    return items;
}

function plainField(field) {
    return { ...field, choices: toArray(field.choices) };
}

function plainKind(kind) {
    return { ...kind, groups: toArray(kind.groups) };
}

// One kind's settings inside the core, changed field by field.
export class KindSettings {
    constructor(core, kind) {
        this.kind = kind;
        this.core = core;
        this.handle = new core.module.Settings(kind);
    }

    // Frees the settings inside the core; the object is of no use afterwards.
    dispose() {
        this.handle.delete();
    }

    set(field, value) {
        if (field.type === 'flag') this.handle.setFlag(field.path, Boolean(value));
        else if (field.type === 'number') this.handle.setNumber(field.path, value);
        else this.handle.setText(field.path, String(value));
    }

    // Every field's value by path: text, true/false or a whole number.
    values() {
        const types = new Map(this.core.fields(this.kind).map((field) => [field.path, field.type]));
        const values = {};
        for (const entry of toArray(this.handle.values())) {
            const type = types.get(entry.path);
            values[entry.path] = type === 'flag' ? entry.flag : type === 'number' ? entry.number : entry.text;
        }
        return values;
    }

    generate() {
        return this.handle.generate();
    }

    // The name a saved file is offered under: the plugin's name (the kind's where it has none)
    // made safe for every system, with the extension.
    fileName(extension) {
        return this.handle.fileName(extension);
    }

    check(codePage) {
        return JSON.parse(this.handle.checkJson(codePage));
    }

    // The check as what changed since the last call: { errors, warnings, changed: [{ path,
    // findings }] }, every field with findings the first time; a field whose findings went has
    // none in the list.
    checkChanges(codePage) {
        return JSON.parse(this.handle.checkChangesJson(codePage));
    }

    // The pages of the in-game menu as brastel-gen --preview builds them, in a switch state
    // (bit n: the switch of row n is on).
    pages(codePage, switchMask = 0) {
        const menu = this.handle.menu(codePage, switchMask);
        return { ...menu, pages: toArray(menu.pages) };
    }

    preview(codePage) {
        return JSON.parse(this.handle.previewJson(codePage));
    }

    pressKey(key, codePage) {
        return JSON.parse(this.handle.pressKeyJson(key, codePage));
    }

    // The server's AMX Mod X version that the plugin is made for.
    serverVersion() {
        return this.handle.serverVersion();
    }

    setServerVersion(name) {
        this.handle.setServerVersion(name);
    }

    // The settings file's JSON text, with "kind" and the server's version first, as the desktop
    // program saves it.
    toJson() {
        return this.handle.toJson();
    }

    // Replaces every field from a settings file (its bytes, or a text); on a bad file nothing
    // changes and the error names the field as the desktop windows do.
    fromJson(bytes) {
        this.handle.fromJson(bytes);
    }

    // The same for a file that the user opened: the error also names the file.
    openFile(fileName, bytes) {
        this.handle.openFile(fileName, bytes);
    }

    // The plugin text as the bytes of a file in the code page, and how many characters the
    // code page lacks (saved as "?").
    encode(text, codePage) {
        return this.core.module.pluginFileBytes(text, codePage);
    }

    // The server package for the plugin text in the code page, as brastel-gen --package writes
    // it: { name, files: [{ path, bytes }], replaced }, the name being the plugin's on a server.
    serverPackage(text, codePage) {
        return this.core.module.serverPackage(this.kind, this.toJson(), text, codePage);
    }
}

export class Core {
    constructor(module) {
        this.module = module;
        this.kindList = toArray(module.kinds(), plainKind);
        this.fieldLists = new Map();
        this.colourList = toArray(module.menuColours());
        this.codePageList = toArray(module.codePages());
        this.amxModXVersionList = toArray(module.amxModXVersions());
        this.texts = module.checkTexts();
        this.settingsFileLimit = module.settingsFileLimit();
    }

    // The check's summary line as the desktop windows show it: notes and counts; the stale
    // note names the create button by its caption.
    checkSummary({ errors, warnings, handEdited = false, stale = false, createCaption = '' }) {
        return this.module.checkSummary(errors, warnings, handEdited, stale, createCaption);
    }

    // What a generator says about its code and files, as the windows say it (the core's
    // catalogue); the texts without arguments are in texts.
    staleCodeNote(createCaption) {
        return this.module.staleCodeNote(createCaption);
    }

    staleSaveQuestion(createCaption) {
        return this.module.staleSaveQuestion(createCaption);
    }

    savedFileNote(fileName, codePage, bytes) {
        return this.module.savedFileNote(fileName, codePage, bytes);
    }

    replacedCharactersNote(codePage, count) {
        return this.module.replacedCharactersNote(codePage, count);
    }

    pluginNotSaved(reason) {
        return this.module.pluginNotSaved(reason);
    }

    settingsNotSaved(reason) {
        return this.module.settingsNotSaved(reason);
    }

    settingsOpened(fileName) {
        return this.module.settingsOpened(fileName);
    }

    replaceEditsQuestion(generator) {
        return this.module.replaceEditsQuestion(generator);
    }

    // A piece of help text with the placeholders of the buttons and keys filled in with the
    // kind's captions and the page's keys (core/HelpText.h).
    helpWithCaptions(text, kind) {
        return text.includes('{') ? this.module.helpForPage(text, kind.create, kind.save) : text;
    }

    replaceFieldsQuestion(generator, fileName) {
        return this.module.replaceFieldsQuestion(generator, fileName);
    }

    // The code pages of plugin files, the first one the default.
    codePages() {
        return this.codePageList;
    }

    // The AMX Mod X versions a server may run ("1.8.2", "1.9", "1.10").
    amxModXVersions() {
        return this.amxModXVersionList;
    }

    kinds() {
        return this.kindList;
    }

    kind(name) {
        return this.kindList.find((kind) => kind.name === name);
    }

    // The kind's fields in record order: path, label, control, role, default and list entries.
    fields(kind) {
        if (!this.fieldLists.has(kind))
            this.fieldLists.set(kind, toArray(this.module.fields(kind), plainField));
        return this.fieldLists.get(kind);
    }

    colours() {
        return this.colourList;
    }

    settings(kind) {
        return new KindSettings(this, kind);
    }
}

// Loads the module, speaking Russian as the desktop windows do, or English (brastel-gen's) with
// { english: true }; in Node, pass { wasmBinary } (its fetch does not read file paths).
export async function loadCore({ english = false, ...options } = {}) {
    const module = await LoadBrastel(options);
    module.useRussian(!english);
    return new Core(module);
}
