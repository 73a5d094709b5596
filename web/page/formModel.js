// SPDX-License-Identifier: GPL-3.0-or-later
// One generator's fields as the page holds them: the values by path, kept in step with the
// core's settings, and what follows from a change (a box that unticks another, a field that
// follows another's list, what is shown). No elements: the view draws what this says. Tested in
// Node with the core.

import { defaultValues, followingValues, hiddenParts, shapingPaths, untickedBy } from './formRules.js';

export class FormModel {
    constructor(core, kindName) {
        this.settings = core.settings(kindName);
        this.fields = [];
        this.byPath = new Map();
        this.shaping = new Set();
        this.values = {};
        // The settings file's JSON of the fields as last saved to or opened from a file; the
        // defaults' at first, as in the windows.
        this.defaultFields = this.settings.toJson();
        this.fileFields = this.defaultFields;
    }

    // The fields now are those of the last settings file saved or opened (or the defaults).
    markFileFields() {
        this.fileFields = this.toJson();
    }

    // Opening a settings file would lose typed fields: they differ from the last file's (and
    // are not the defaults, which lose nothing).
    changedSinceFile() {
        const fields = this.toJson();
        return fields !== this.fileFields && fields !== this.defaultFields;
    }

    // The field list, once the core gives it.
    describe(fields) {
        this.fields = fields;
        this.byPath = new Map(fields.map((field) => [field.path, field]));
        this.shaping = shapingPaths(fields);
    }

    defaults() {
        return defaultValues(this.fields);
    }

    // Puts one value into the core's settings and the values.
    set(field, value) {
        this.values[field.path] = value;
        this.settings.set(field, value);
    }

    // Every value at once (a stored form, a settings file, the defaults): gives what is hidden.
    apply(values) {
        for (const field of this.fields) this.set(field, values[field.path]);
        return this.settle();
    }

    // The user changed a field: gives the path of a box that the change unticked (or null) and
    // what is hidden now, where the change can change it (else null).
    change(field, value) {
        this.set(field, value);
        const cleared = untickedBy(field, value);
        let unticked = null;
        if (cleared !== null && this.values[cleared] === true) {
            this.set(this.byPath.get(cleared), false);
            unticked = cleared;
        }
        return { unticked, hidden: this.shaping.has(field.path) ? this.settle() : null };
    }

    // The values that follow from others; gives the fields and rows that the values hide.
    settle() {
        for (const [path, index] of followingValues(this.fields, this.values))
            this.set(this.byPath.get(path), index);
        return hiddenParts(this.fields, this.values);
    }

    // The values as the core holds them now, and the server's AMX Mod X version, from a settings
    // file's bytes ({ values, serverVersion }); a bad file changes nothing and throws the core's
    // message.
    read(fileName, bytes, core, kindName) {
        const probe = core.settings(kindName);
        try {
            probe.openFile(fileName, bytes);
            return { values: probe.values(), serverVersion: probe.serverVersion() };
        } finally {
            probe.dispose();
        }
    }

    // The settings file's JSON for the values now.
    toJson() {
        return this.settings.toJson();
    }

    // The name a saved file is offered under: the plugin's name with the extension.
    fileName(extension) {
        return this.settings.fileName(extension);
    }
}
