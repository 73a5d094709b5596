// SPDX-License-Identifier: GPL-3.0-or-later
// "Помощь" of a generator: the desktop window's own help file followed by the part every window
// shares, as md4c parsed them when the page was built (web/bundle.mjs), the parser that lays out
// the windows' help too: headings, paragraphs, numbered steps, lists and lists inside them, bold
// and code, built as elements holding text (never as HTML). The buttons and keys the help names
// are this form's, filled in by the core (HelpWithCaptions, as the windows fill in theirs).
// Which file is a kind's help is said by its row (kind.help, "menu/MenuHelp.md").

import { element } from './dom.js';
import { HelpTexts } from './help-texts.js';

// md4c's block and span types (md4w's NodeType) and the elements they become; headings sit
// two levels below the page's own.
const Tags = {
    2: 'ul',
    3: 'ol',
    4: 'li',
    9: 'p',
    21: 'h3',
    22: 'h4',
    23: 'h5',
    30: 'em',
    31: 'strong',
    34: 'code',
};

// The window's help (md4c's tree) with the shared part, or null for a kind without help.
export function helpTextOf(kind) {
    const own = kind.help === '' ? undefined : HelpTexts[kind.help];
    return own === undefined ? null : [...own, ...HelpTexts.shared];
}

// The nodes of a tree; fill(text) fills in the placeholders of a text.
export function helpNodes(tree, fill) {
    const nodes = [];
    for (const node of tree) {
        if (typeof node === 'string') {
            // A line break inside a paragraph is a space, as in the window.
            nodes.push(document.createTextNode(fill(node === '\n' ? ' ' : node)));
            continue;
        }
        const tag = Tags[node.type];
        if (tag === undefined) continue; // nothing else is written in the help files
        nodes.push(element(tag, {}, ...helpNodes(node.children ?? [], fill)));
    }
    return nodes;
}
