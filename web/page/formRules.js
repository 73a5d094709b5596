// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of a generator's form as its window has them, apart from the page: default values,
// which fields and rows are shown, which box unticks another, which fields follow another
// field's list. Plain functions of
// the core's field list and the values by path; tested in Node without a browser.

// The value a field has in a fresh window.
export function defaultValue(field) {
    if (field.type === 'flag') return field.defaultFlag;
    if (field.type === 'number') return field.defaultNumber;
    return field.defaultText;
}

export function defaultValues(fields) {
    return Object.fromEntries(fields.map((field) => [field.path, defaultValue(field)]));
}

// Whether a value has the field's type (and, for a number, lies in its range).
export function valueFits(field, value) {
    if (field.type === 'flag') return typeof value === 'boolean';
    if (field.type === 'number')
        return Number.isInteger(value) && value >= field.minimum && value <= field.maximum;
    return typeof value === 'string';
}

// "rows[2]." for a field of row 3, "terrorists." for a team's field, "" at the top.
export function rowPrefix(field) {
    return field.path.slice(0, field.path.lastIndexOf('.') + 1);
}

// Fields that have a control of their own on the page.
export function hasControl(field) {
    return field.control !== 'none' && field.control !== 'same';
}

// The box that unticking this one also unticks (its path), or null.
export function untickedBy(field, value) {
    return field.clears && value === false ? rowPrefix(field) + field.clears : null;
}

// Fields read from another field's list ("same"): the index of the entry that the other
// field's text is, -1 when it is none. Returns [path, index] for each that differs from values.
export function followingValues(fields, values) {
    const changes = [];
    for (const field of fields) {
        if (field.control !== 'same') continue;
        const index = field.choices.indexOf(values[rowPrefix(field) + field.listKey]);
        if (values[field.path] !== index) changes.push([field.path, index]);
    }
    return changes;
}

// What is hidden for these values: a row's fields until its show box is ticked, a field that
// a box reveals until it is ticked (or while the field holds text), and a row with a show box
// until the row before it is shown.
export function hiddenParts(fields, values) {
    const byPath = new Map(fields.map((field) => [field.path, field]));
    const hiddenFields = new Set();
    const rowShown = [];
    for (const field of fields) {
        if (!field.reveals || !hasControl(field)) continue;
        const on = values[field.path] === true;
        if (field.reveals === '*') {
            rowShown[field.row] = on;
            if (on) continue;
            for (const other of fields) {
                if (
                    other.row === field.row &&
                    other.group === field.group &&
                    other !== field &&
                    hasControl(other)
                )
                    hiddenFields.add(other.path);
            }
        } else {
            const target = byPath.get(rowPrefix(field) + field.reveals);
            if (target && !on && values[target.path] === '') hiddenFields.add(target.path);
        }
    }
    const hiddenRows = new Set();
    rowShown.forEach((shown, row) => {
        if (row > 0 && !shown && !(rowShown[row - 1] ?? true)) hiddenRows.add(row);
    });
    return { hiddenFields, hiddenRows };
}

// The paths whose change can change what hiddenParts or followingValues give: boxes that
// reveal, fields that a box reveals, and fields whose list another field follows. A keystroke
// in any other field changes nothing but its own value.
export function shapingPaths(fields) {
    const paths = new Set();
    for (const field of fields) {
        if (field.reveals) {
            paths.add(field.path);
            if (field.reveals !== '*') paths.add(rowPrefix(field) + field.reveals);
        }
        if (field.control === 'same') paths.add(rowPrefix(field) + field.listKey);
        if (field.clears) paths.add(field.path);
    }
    return paths;
}
