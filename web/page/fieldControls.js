// SPDX-License-Identifier: GPL-3.0-or-later
// How each field's control shows its value and reads it back, apart from the page's elements:
// which control a field gets, what its text is for a value and which value a typed text is.
// Plain functions of the core's field description; tested in Node without a browser.

// 'checkbox', 'select' (a list whose entry is the value) or 'text' (an edit or an editable list).
export function controlKind(field) {
    if (field.control === 'check') return 'checkbox';
    if (field.control === 'index') return 'select';
    return 'text';
}

// An editable list whose default is the list's hint («Выберите», choose: the core's word): on the
// page the hint is the empty field's placeholder, so that the browser's list shows every entry
// at once, and an empty field is the hint again, so that the plugin is the one the window makes.
// Other hints (a code to type) stay values: they reach the plugin when left.
export function hintedList(field, choose) {
    return field.control === 'list' && field.hint && field.defaultText === choose;
}

// The placeholder of the field's control: the hint of a hinted list, else none.
export function placeholderOf(field, choose) {
    return hintedList(field, choose) ? field.defaultText : '';
}

// The text a text control shows for a value.
export function shownText(field, value, choose) {
    if (hintedList(field, choose) && value === field.defaultText) return '';
    return String(value);
}

// A digits field keeps digits only: what it takes from a typed or pasted text.
export function digitsOnly(text) {
    return text.replace(/\D/g, '');
}

// The value of what a text control holds now.
export function valueOfText(field, text, choose) {
    if (hintedList(field, choose) && text === '') return field.defaultText;
    return text;
}

// The value a select's chosen option stands for (its value attribute).
export function valueOfChoice(text) {
    return Number(text);
}

// The options of a select: the hint for "nothing chosen" (-1), then the entries by index.
export function choiceOptions(field, choose) {
    return [
        { value: '-1', text: choose },
        ...field.choices.map((choice, index) => ({ value: String(index), text: choice })),
    ];
}
