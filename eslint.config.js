// SPDX-License-Identifier: GPL-3.0-or-later
// ESLint for the page's JavaScript, its build steps, its tests and its benchmark
// (scripts/format.sh --check runs it; Prettier keeps the layout).
import js from '@eslint/js';
import globals from 'globals';

export default [
    { ignores: ['build/', 'dist/', 'node_modules/'] },
    js.configs.recommended,
    {
        files: ['web/page/**/*.js'],
        languageOptions: { globals: { ...globals.browser } },
    },
    {
        files: ['web/sw.js'],
        languageOptions: { globals: { ...globals.serviceworker } },
    },
    {
        files: ['**/*.mjs', 'eslint.config.js'],
        languageOptions: { globals: { ...globals.node } },
    },
    // Tests and the benchmark also hand functions to the page, which run in the browser.
    {
        files: ['tests/page/**/*.mjs', 'bench/**/*.mjs', 'web/icons/*.mjs'],
        languageOptions: { globals: { ...globals.node, ...globals.browser } },
    },
    {
        rules: {
            'no-unused-vars': ['error', { args: 'after-used', caughtErrors: 'none' }],
            eqeqeq: ['error', 'always'],
            'prefer-const': 'error',
            'no-var': 'error',
        },
    },
];
