// SPDX-License-Identifier: GPL-3.0-or-later
// What one generator knows about the code in its code area: the core's CodeState (the same
// state and decisions as the desktop windows: created from which values, edited by hand, stale,
// saved, asked once), kept across a reload as text, with what only the page adds: a quick
// answer to "stale?" while the user types, and the hand edits that «Создать» replaced, to bring
// back. No elements; tested in Node with the core.

// How long typing pauses before the plugin is made anew to tell whether the code is older than
// the fields, where the values alone do not tell.
export const StaleCheckPause = 300;

// Whether two forms (values by path) hold the same values.
function sameValues(some, others) {
    for (const path in others) if (some[path] !== others[path]) return false;
    for (const path in some) if (!(path in others)) return false;
    return true;
}

export class CodeModel {
    // generate(): the plugin of the fields now; stateText: the kept state (or null) of code.
    constructor(core, generate, stateText = null, code = '') {
        this.module = core.module;
        this.generate = generate;
        this.state =
            stateText === null ? new this.module.CodeState() : new this.module.CodeState(stateText, code);
        this.createdValues = null; // values known to make the created code, null where none are
        this.stale = false;
        this.exactCheck = undefined; // the timer of the exact test, while one waits
        this.replaced = null; // the hand edits that the last create replaced, until the code changes
    }

    dispose() {
        this.cancelExactCheck();
        this.state.delete();
    }

    // The state as text for the browser's storage, beside the code.
    toText(code) {
        return this.state.toText(code);
    }

    handEdited() {
        return this.state.handEdited();
    }

    // The user typed in the code area.
    edited(code) {
        this.state.edited(code);
        if (code !== this.state.createdCode()) this.replaced = null;
    }

    // «Создать» is about to replace code: whether it asks first (hand edits in no file).
    asksBeforeReplacing(code) {
        return this.state.asksBeforeReplacing(code);
    }

    // The code made from the fields (values) replaces code: gives the new code. Hand edits it
    // replaces are kept, for restore().
    create(code, values) {
        const created = this.generate();
        this.replaced = this.state.handEdited() && code !== created ? code : null;
        this.state.created(created);
        this.createdValues = { ...values };
        this.cancelExactCheck();
        this.stale = false;
        return created;
    }

    // The replaced hand edits, back in the code area: gives them (null when there are none).
    restore() {
        const edits = this.replaced;
        if (edits === null) return null;
        this.replaced = null;
        this.state.edited(edits);
        return edits;
    }

    // 'create' (no code yet: create first), 'ask' (the code is older than the fields) or 'save'.
    beforeSave(code) {
        if (this.exactCheck !== undefined) this.checkExactly();
        return this.state.beforeSave(code, this.stale);
    }

    allowStaleSave() {
        this.state.allowStaleSave();
    }

    saved(code, codePage) {
        this.state.saved(code, codePage);
    }

    // The note on the last save still tells the truth about the code and the code page.
    saveNoteHolds(code, codePage) {
        return this.state.saveNoteHolds(code, codePage);
    }

    // Whether the code is older than the fields (values). Telling it for sure takes making the
    // plugin anew (milliseconds on a large form), too much for every keystroke: values equal to
    // those the code was made from make the same code; other values make other code, mostly,
    // and where they do not, the test made once typing pauses says so (then later() is called).
    update(values, later) {
        this.cancelExactCheck();
        if (this.state.createdCode() === null) this.stale = false;
        else if (this.createdValues === null) this.checkExactly(values);
        else if (sameValues(this.createdValues, values)) this.stale = false;
        else {
            this.stale = true;
            this.exactCheck = setTimeout(() => {
                this.exactCheck = undefined;
                this.checkExactly(values);
                later();
            }, StaleCheckPause);
        }
        return this.stale;
    }

    // The exact test: the plugin made anew from the fields, compared with the created code.
    checkExactly(values = null) {
        this.cancelExactCheck();
        this.stale = this.state.isStale(this.generate());
        if (!this.stale && values !== null) this.createdValues = { ...values };
    }

    cancelExactCheck() {
        if (this.exactCheck === undefined) return;
        clearTimeout(this.exactCheck);
        this.exactCheck = undefined;
    }
}
