// SPDX-License-Identifier: GPL-3.0-or-later
// What the page keeps in the browser's local storage: every form's fields and code, and the
// chosen code page. A value of the wrong type or for no field (an older page) is left out.
// Writes wait for a pause in typing (and are made at once when the page is hidden or left), a
// failed write is reported to the form, and a form that another tab of the page changed is
// not written over without the user's word.

import { defaultValue, valueFits } from './formRules.js';

const Prefix = 'brastel.';
const WriteDelay = 400; // ms of quiet before the form is written

function read(key) {
    try {
        return window.localStorage.getItem(Prefix + key);
    } catch {
        return null; // storage switched off: the page still works, it just forgets
    }
}

// Throws what the browser throws: a full or switched-off storage.
function write(key, value) {
    window.localStorage.setItem(Prefix + key, value);
}

const forms = new Set();

// Another tab wrote a key: the form that keeps it hears of it.
window.addEventListener('storage', (event) => {
    if (event.storageArea !== window.localStorage || !event.key?.startsWith(Prefix)) return;
    for (const form of forms) form.changedElsewhere(event.key.slice(Prefix.length), event.newValue);
});
// The page is hidden or left: what waits is written now.
const flushAll = () => {
    for (const form of forms) form.flush();
};
window.addEventListener('pagehide', flushAll);
document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flushAll();
});

export class FormStorage {
    // hooks.failed(error): a write failed; hooks.conflict(): another tab changed this form.
    constructor(kind, hooks = {}) {
        this.keys = { values: `form.${kind}`, code: `code.${kind}`, state: `state.${kind}` };
        this.hooks = hooks;
        this.pending = new Map(); // key → what makes the text to write
        this.written = new Map(); // key → the text this tab holds there
        this.conflicted = false;
        this.failed = false;
        forms.add(this);
    }

    // The stored values with defaults for fields that have none; null when nothing is stored.
    loadValues(fields) {
        const text = read(this.keys.values);
        this.written.set(this.keys.values, text);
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

    loadCode() {
        const text = read(this.keys.code);
        this.written.set(this.keys.code, text);
        return text;
    }

    // What the form knows about its code besides the text (the core's CodeState as text), or
    // null.
    loadState() {
        const text = read(this.keys.state);
        this.written.set(this.keys.state, text);
        return text;
    }

    // The values are turned into text when they are written, not on every keystroke.
    saveValues(values) {
        this.schedule(this.keys.values, () => JSON.stringify(values));
    }

    saveCode(text) {
        this.schedule(this.keys.code, () => text);
    }

    saveState(text) {
        this.schedule(this.keys.state, () => text);
    }

    // One write once typing pauses for WriteDelay: a form of kilobytes is not written per key.
    schedule(key, text) {
        this.pending.set(key, text);
        clearTimeout(this.timer);
        this.timer = setTimeout(() => this.flush(), WriteDelay);
    }

    // Writes what waits, unless another tab changed the form and the user has not said which
    // to keep.
    flush() {
        clearTimeout(this.timer);
        this.timer = undefined;
        if (this.conflicted) return;
        for (const [key, made] of this.pending) {
            const text = made();
            if (this.written.get(key) === text) continue;
            try {
                write(key, text);
                this.written.set(key, text);
                this.failed = false;
            } catch (error) {
                this.failed = true;
                this.hooks.failed?.(error);
                return;
            }
        }
        this.pending.clear();
    }

    changedElsewhere(key, text) {
        if (!Object.values(this.keys).includes(key) || this.written.get(key) === text) return;
        this.written.set(key, text);
        if (!this.conflicted) {
            this.conflicted = true;
            this.hooks.conflict?.();
        }
    }

    // The user keeps this tab's form: it is written over the other tab's.
    keepMine() {
        this.conflicted = false;
        this.flush();
    }

    // The user takes the other tab's form: what waits here is dropped; load* read it.
    takeTheirs() {
        this.conflicted = false;
        this.pending.clear();
        clearTimeout(this.timer);
        this.timer = undefined;
    }
}

// The code page of saved plugins, one choice for every generator.
export const codePageStore = {
    load(offered) {
        const stored = read('codepage');
        return offered.includes(stored) ? stored : offered[0];
    },
    // Throws when the browser does not keep it; the choice still holds for this visit.
    save(name) {
        write('codepage', name);
    },
};
