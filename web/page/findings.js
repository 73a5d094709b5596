// SPDX-License-Identifier: GPL-3.0-or-later
// The check's findings on the form: the red and amber marks with the messages under their
// fields, and the summary whose list puts the cursor into a finding's field. Only the fields
// whose findings changed are touched: a keystroke changes one field's, mostly.

import { element } from './dom.js';

export class FindingsView {
    // controls: path → { input, box, message }; focusField(path) puts the cursor there;
    // allFindings() gives the whole check, for the list while it is open; createCaption: the
    // create button's caption, which the note on stale code names.
    constructor(core, controls, focusField, allFindings, createCaption) {
        this.core = core;
        this.createCaption = createCaption;
        this.controls = controls;
        this.focusField = focusField;
        this.allFindings = allFindings;
        this.counts = { errors: 0, warnings: 0 };
        this.marked = new Map(); // path → { mark, text } of the fields that show a finding
        this.summary = element('button', {
            type: 'button',
            className: 'summary',
            attrs: { 'aria-expanded': 'false' },
        });
        this.list = element('ul', { className: 'finding-list', hidden: true });
        this.summary.addEventListener('click', () => this.toggle());
        this.root = element('div', { className: 'check' }, this.summary, this.list);
    }

    // changes: the check's counts and the fields whose findings changed (core.js checkChanges).
    show(changes, notes) {
        for (const { path, findings } of changes.changed) {
            const errors = findings.some((finding) => finding.severity === 'error');
            const mark = findings.length === 0 ? '' : errors ? 'error' : 'warning';
            this.mark(path, mark, findings.map((finding) => finding.message).join('\n'));
        }
        this.counts = { errors: changes.errors, warnings: changes.warnings };
        this.showSummary(notes, changes.changed.length > 0);
    }

    mark(path, mark, text) {
        const shown = this.marked.get(path) ?? { mark: '', text: '' };
        if (mark === '') this.marked.delete(path);
        else this.marked.set(path, { mark, text });
        if (shown.mark !== mark || shown.text !== text) this.paint(path, mark, text);
    }

    // A field built after the findings came gets its mark.
    markBuilt(path) {
        const shown = this.marked.get(path);
        if (shown) this.paint(path, shown.mark, shown.text);
    }

    paint(path, mark, text) {
        const control = this.controls.get(path);
        if (!control) return;
        control.box.classList.toggle('has-error', mark === 'error');
        control.box.classList.toggle('has-warning', mark === 'warning');
        control.message.textContent = text;
        if (mark !== '') control.input.setAttribute('aria-invalid', 'true');
        else control.input.removeAttribute('aria-invalid');
    }

    // notes: { handEdited, stale } — what the summary says besides the counts; changed: whether
    // findings changed since the summary was shown. The list is made only while it is open.
    showSummary(notes, changed = false) {
        const same =
            !changed &&
            this.shownNotes?.handEdited === notes.handEdited &&
            this.shownNotes?.stale === notes.stale;
        if (same) return;
        this.shownNotes = { ...notes };
        const { errors, warnings } = this.counts;
        const text = this.core.checkSummary({
            errors,
            warnings,
            ...notes,
            createCaption: this.createCaption,
        });
        // A keystroke mostly changes a message and not the counts: the line is left as it is.
        if (this.summary.textContent !== text) this.summary.textContent = text;
        this.summary.classList.toggle('has-error', errors > 0);
        this.summary.classList.toggle('has-warning', errors === 0 && warnings > 0);
        this.listed = false;
        if (!this.list.hidden) this.fillList();
    }

    fillList() {
        const notes = this.shownNotes;
        this.listed = true;
        const items = this.allFindings().map((finding) => {
            const go = element('button', {
                type: 'button',
                className: `go-${finding.severity}`,
                textContent: finding.message,
            });
            go.addEventListener('click', () => this.focusField(finding.path));
            return element('li', {}, go);
        });
        const note = (text) => element('li', { className: 'note', textContent: text });
        if (notes.stale) items.unshift(note(this.core.staleCodeNote(this.createCaption)));
        if (notes.handEdited) items.push(note(this.core.texts.handEditedNote));
        this.list.replaceChildren(...items);
    }

    toggle() {
        const open = this.list.hidden;
        if (open && !this.listed) this.fillList();
        this.list.hidden = !open;
        this.summary.setAttribute('aria-expanded', String(open));
    }
}
