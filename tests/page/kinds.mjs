// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds as the build has them: the names of the table's kinds from the page's own core
// module, loaded in Node from the build's modules folder, so that no test keeps a list of its own.

import fs from 'node:fs';
import path from 'node:path';
import { ModulesDir } from './browser.mjs';

const { loadCore } = await import(path.join(ModulesDir, 'core.js'));
const core = await loadCore({ wasmBinary: fs.readFileSync(path.join(ModulesDir, 'brastel.wasm')) });

// In table order, the order of the main window's buttons.
export const KindNames = core.kinds().map((kind) => kind.name);
