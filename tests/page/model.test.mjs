// SPDX-License-Identifier: GPL-3.0-or-later
// The page's model in Node with the core, without a browser: what the code area's state says
// (codeState.js over the core's CodeState: the save flow, a reload, hand edits brought back),
// what the fields' controls show and read back (fieldControls.js), and the form's fields as the
// page changes them (formModel.js).

import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { before, describe, it } from 'node:test';
import { ModulesDir } from './browser.mjs';

let core;
let CodeModel;
let FormModel;
let controls;

before(async () => {
    const { loadCore } = await import(path.join(ModulesDir, 'core.js'));
    core = await loadCore({ wasmBinary: fs.readFileSync(path.join(ModulesDir, 'brastel.wasm')) });
    ({ CodeModel } = await import(path.join(ModulesDir, 'codeState.js')));
    ({ FormModel } = await import(path.join(ModulesDir, 'formModel.js')));
    controls = await import(path.join(ModulesDir, 'fieldControls.js'));
});

// A menu form with its fields and the code model over its settings.
function menuForm() {
    const form = new FormModel(core, 'menu');
    form.describe(core.fields('menu'));
    form.apply(form.defaults());
    const code = new CodeModel(core, () => form.settings.generate());
    return { form, code, field: (path) => form.byPath.get(path) };
}

describe('the code area as the windows know it', () => {
    it('no code yet creates first; old code asks once; a save makes the note hold', () => {
        const { form, code, field } = menuForm();
        assert.equal(code.beforeSave(''), 'create');
        let text = code.create('', form.values);
        assert.equal(text, form.settings.generate());
        assert.equal(code.beforeSave(text), 'save');

        form.change(field('rows[0].itemText'), 'Другое');
        assert.equal(
            code.update(form.values, () => {}),
            true,
            'values unlike the created ones are stale',
        );
        assert.equal(code.beforeSave(text), 'ask');
        code.allowStaleSave();
        assert.equal(code.beforeSave(text), 'save');
        code.saved(text, 'UTF-8');
        assert.ok(code.saveNoteHolds(text, 'UTF-8'));
        assert.ok(!code.saveNoteHolds(text, 'windows-1251'), 'another code page: the note goes');
        text = code.create(text, form.values);
        assert.ok(!code.saveNoteHolds(text, 'UTF-8'), 'new code: the note goes');
        assert.equal(
            code.update(form.values, () => {}),
            false,
        );
        code.dispose();
    });

    it('a value that makes the same plugin is found fresh once typing pauses', async () => {
        const { form, code } = menuForm();
        code.create('', form.values);
        // Values unlike those the code was made from, that make the same plugin.
        const later = new Promise((resolve) => code.update({ ...form.values, extra: 1 }, resolve));
        assert.equal(code.stale, true, 'other values: stale at first');
        await later;
        assert.equal(code.stale, false, 'the plugin made anew is the same');
        code.dispose();
    });

    it('the state survives a reload: saved code is not "unsaved", created code is not stale', () => {
        const { form, code } = menuForm();
        const text = code.create('', form.values);
        code.saved(text, 'windows-1251');
        const kept = code.toText(text);
        const reloaded = new CodeModel(core, () => form.settings.generate(), kept, text);
        assert.ok(!reloaded.asksBeforeReplacing(text));
        assert.ok(reloaded.saveNoteHolds(text, 'windows-1251'));
        assert.equal(
            reloaded.update(form.values, () => {}),
            false,
        );
        assert.equal(reloaded.beforeSave(text), 'save');
        // An older page kept { edited, created } only: still read.
        const older = new CodeModel(core, () => '', JSON.stringify({ edited: true, created: 'x' }), 'x y');
        assert.ok(older.handEdited());
        assert.ok(older.asksBeforeReplacing('x y'));
        for (const model of [code, reloaded, older]) model.dispose();
    });

    it('hand edits that «Создать» replaced come back, until the code changes again', () => {
        const { form, code } = menuForm();
        const created = code.create('', form.values);
        code.edited(`${created}// правка`);
        assert.ok(code.asksBeforeReplacing(`${created}// правка`));
        code.create(`${created}// правка`, form.values);
        assert.equal(code.restore(), `${created}// правка`);
        assert.ok(code.handEdited());
        assert.equal(code.restore(), null, 'once');
        code.create(`${created}// правка`, form.values);
        code.edited(`${created}// новая`);
        assert.equal(code.restore(), null, 'typing after the create forgets them');
        code.dispose();
    });
});

describe('the save note', () => {
    it("says the size with Russian's plural, digits grouped, as the windows say it", () => {
        for (const [bytes, said] of [
            [1, '1 байт'],
            [2, '2 байта'],
            [5, '5 байт'],
            [21, '21 байт'],
            [22, '22 байта'],
            [25, '25 байт'],
            [1022, '1\u00a0022 байта'],
            [1284, '1\u00a0284 байта'],
            [1673, '1\u00a0673 байта'],
            [833, '833 байта'],
        ])
            assert.equal(
                core.savedFileNote('menu.sma', 'UTF-8', bytes),
                `Сохранено: menu.sma — UTF-8, ${said}`,
            );
    });
});

describe("the fields' controls", () => {
    it('a list whose default is the hint «Выберите» shows it as a placeholder; other hints stay values', () => {
        const choose = core.texts.choose;
        assert.equal(choose, 'Выберите');
        const hinted = [];
        for (const kind of core.kinds()) {
            for (const field of core.fields(kind.name)) {
                if (!controls.hintedList(field, choose)) continue;
                hinted.push(`${kind.name}:${field.path}`);
                assert.equal(controls.placeholderOf(field, choose), 'Выберите');
                assert.equal(
                    controls.shownText(field, field.defaultText, choose),
                    '',
                    'an untouched list is empty',
                );
                assert.equal(
                    controls.valueOfText(field, '', choose),
                    field.defaultText,
                    'an emptied list is the hint',
                );
                assert.equal(controls.valueOfText(field, 'weapon_ak47', choose), 'weapon_ak47');
                assert.equal(controls.shownText(field, 'weapon_ak47', choose), 'weapon_ak47');
            }
            for (const field of core.fields(kind.name)) {
                if (field.hint && field.defaultText !== choose)
                    assert.equal(
                        controls.shownText(field, field.defaultText, choose),
                        field.defaultText,
                        `${field.path}: «${field.defaultText}» stays a value`,
                    );
            }
        }
        assert.ok(hinted.includes('vip:rows[0].weaponText'), hinted.join());
        assert.ok(
            hinted.some((name) => name.startsWith('jailbreak:')),
            hinted.join(),
        );
    });

    it('a select offers the hint for -1 and the entries by index; digits keep digits', () => {
        const field = { control: 'index', choices: ['a', 'b'] };
        assert.deepEqual(controls.choiceOptions(field, 'Выберите'), [
            { value: '-1', text: 'Выберите' },
            { value: '0', text: 'a' },
            { value: '1', text: 'b' },
        ]);
        assert.equal(controls.valueOfChoice('1'), 1);
        assert.equal(controls.digitsOnly('1a2 3'), '123');
        assert.equal(controls.controlKind({ control: 'check' }), 'checkbox');
        assert.equal(controls.controlKind({ control: 'list' }), 'text');
    });
});

describe('the form as the page changes it', () => {
    it('unticking a show box unticks its admin box and hides its row; a settings file is compared with the last', () => {
        const { form, field } = menuForm();
        assert.ok(!form.changedSinceFile(), 'the defaults are the first file');
        const shown = form.change(field('rows[1].enabled'), true);
        assert.ok(shown.hidden !== null && !shown.hidden.hiddenFields.has('rows[1].itemText'));
        form.change(field('rows[1].adminOnly'), true);
        const unticked = form.change(field('rows[1].enabled'), false);
        assert.equal(unticked.unticked, 'rows[1].adminOnly');
        assert.equal(form.values['rows[1].adminOnly'], false);
        assert.ok(unticked.hidden.hiddenFields.has('rows[1].itemText'));
        form.change(field('menuTitle'), 'Новое');
        assert.ok(form.changedSinceFile());
        form.markFileFields();
        assert.ok(!form.changedSinceFile());
        assert.equal(form.fileName('.sma'), `${form.values.pluginName}.sma`);
    });
});
