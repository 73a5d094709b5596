// SPDX-License-Identifier: GPL-3.0-or-later
// The form's rules (web/page/formRules.js) in Node, without a browser or the core: rows and
// fields shown as the window shows them, boxes that untick others, fields that follow a list.

import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import {
    defaultValues,
    followingValues,
    hiddenParts,
    shapingPaths,
    untickedBy,
} from '../../web/page/formRules.js';

// Three menu rows as the core describes them: row 1 has no show box (it is always there).
function menuRows() {
    const fields = [{ path: 'command', group: '', row: -1, type: 'text', control: 'edit', defaultText: '' }];
    for (let row = 0; row < 3; row++) {
        const at = (key) => `rows[${row}].${key}`;
        const base = { group: 'rows', row };
        fields.push(
            row === 0
                ? { ...base, path: at('enabled'), type: 'flag', control: 'none', defaultFlag: true }
                : {
                      ...base,
                      path: at('enabled'),
                      type: 'flag',
                      control: 'check',
                      reveals: '*',
                      clears: 'adminOnly',
                      defaultFlag: false,
                  },
            { ...base, path: at('itemText'), type: 'text', control: 'edit', defaultText: '' },
            { ...base, path: at('adminOnly'), type: 'flag', control: 'check', defaultFlag: false },
            {
                ...base,
                path: at('toggle'),
                type: 'flag',
                control: 'check',
                reveals: 'offCommand',
                defaultFlag: false,
            },
            { ...base, path: at('offCommand'), type: 'text', control: 'edit', defaultText: '' },
        );
    }
    return fields;
}

// A VIP row: the weapon's index follows the text of its list.
const VipRow = [
    {
        path: 'rows[0].weaponText',
        group: 'rows',
        row: 0,
        type: 'text',
        control: 'list',
        choices: ['weapon_p228', 'weapon_ak47'],
        defaultText: 'Выберите',
    },
    {
        path: 'rows[0].weaponIndex',
        group: 'rows',
        row: 0,
        type: 'number',
        control: 'same',
        listKey: 'weaponText',
        choices: ['weapon_p228', 'weapon_ak47'],
        defaultNumber: -1,
        minimum: -1,
        maximum: 1,
    },
];

describe('the form shows what the window shows', () => {
    it('a row waits for its show box, and the row after it for this row', () => {
        const fields = menuRows();
        const values = defaultValues(fields);
        let { hiddenFields, hiddenRows } = hiddenParts(fields, values);
        assert.deepEqual([...hiddenRows], [2], 'row 2 is offered, row 3 waits');
        assert.ok(hiddenFields.has('rows[1].itemText') && !hiddenFields.has('rows[1].enabled'));
        assert.ok(!hiddenFields.has('rows[0].itemText'), 'row 1 is always there');

        values['rows[1].enabled'] = true;
        ({ hiddenFields, hiddenRows } = hiddenParts(fields, values));
        assert.deepEqual([...hiddenRows], []);
        assert.ok(!hiddenFields.has('rows[1].itemText'));
        assert.ok(hiddenFields.has('rows[2].itemText'));
    });

    it('an off-command shows while its on/off box is ticked or while it holds text', () => {
        const fields = menuRows();
        const values = defaultValues(fields);
        assert.ok(hiddenParts(fields, values).hiddenFields.has('rows[0].offCommand'));
        values['rows[0].toggle'] = true;
        assert.ok(!hiddenParts(fields, values).hiddenFields.has('rows[0].offCommand'));
        values['rows[0].toggle'] = false;
        values['rows[0].offCommand'] = 'sv_speed 0';
        assert.ok(
            !hiddenParts(fields, values).hiddenFields.has('rows[0].offCommand'),
            'typed text stays in sight',
        );
    });

    it('unticking a show box unticks its admin-only box; ticking unticks nothing', () => {
        const enabled = menuRows().find((field) => field.path === 'rows[2].enabled');
        assert.equal(untickedBy(enabled, false), 'rows[2].adminOnly');
        assert.equal(untickedBy(enabled, true), null);
    });

    it("a field read from another field's list takes the index of the text, -1 for none", () => {
        const values = defaultValues(VipRow);
        assert.deepEqual(followingValues(VipRow, values), [], 'the hint is no entry: -1 already');
        values['rows[0].weaponText'] = 'weapon_ak47';
        assert.deepEqual(followingValues(VipRow, values), [['rows[0].weaponIndex', 1]]);
        values['rows[0].weaponIndex'] = 1;
        values['rows[0].weaponText'] = 'weapon_ak4';
        assert.deepEqual(followingValues(VipRow, values), [['rows[0].weaponIndex', -1]]);
    });

    it('only boxes that reveal, fields they reveal and listed texts shape the form', () => {
        const paths = shapingPaths([...menuRows(), ...VipRow]);
        for (const path of ['rows[1].enabled', 'rows[0].toggle', 'rows[0].offCommand', 'rows[0].weaponText'])
            assert.ok(paths.has(path), path);
        for (const path of ['command', 'rows[0].itemText', 'rows[0].adminOnly', 'rows[0].weaponIndex'])
            assert.ok(!paths.has(path), path);
    });
});
