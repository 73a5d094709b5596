// SPDX-License-Identifier: GPL-3.0-or-later
// What the page keeps in the browser's local storage: every form's fields and code, and the
// chosen code page. A value of the wrong type or for no field (an older page) is left out.

import { defaultValue, valueFits } from './formRules.js';

const Prefix = 'brastel.';

function read(key) {
    try {
        return window.localStorage.getItem(Prefix + key);
    } catch {
        return null; // storage switched off: the page still works, it just forgets
    }
}

function write(key, value) {
    try {
        window.localStorage.setItem(Prefix + key, value);
    } catch (error) {
        console.warn(`Не удалось сохранить ${key} в браузере: ${error.message}`);
    }
}

export class FormStorage {
    constructor(kind) {
        this.kind = kind;
    }

    // The stored values with defaults for fields that have none; null when nothing is stored.
    loadValues(fields) {
        const text = read(`form.${this.kind}`);
        if (text === null) return null;
        let stored;
        try {
            stored = JSON.parse(text);
        } catch {
            return null;
        }
        const values = {};
        for (const field of fields) {
            const value = stored?.[field.path];
            values[field.path] = valueFits(field, value) ? value : defaultValue(field);
        }
        return values;
    }

    saveValues(values) {
        write(`form.${this.kind}`, JSON.stringify(values));
    }

    loadCode() {
        return read(`code.${this.kind}`);
    }

    saveCode(text) {
        write(`code.${this.kind}`, text);
    }
}

// The code page of saved plugins, one choice for every generator.
export const codePageStore = {
    load(offered) {
        const stored = read('codepage');
        return offered.includes(stored) ? stored : offered[0];
    },
    save(name) {
        write('codepage', name);
    },
};
