// SPDX-License-Identifier: GPL-3.0-or-later
// "Помощь" of a generator: the desktop window's own help file followed by the part every window
// shares, both Markdown, shown as headings, paragraphs and lists of text nodes (never as HTML).
// Which file is a kind's help is said by its row (kind.help, "menu/MenuHelp.md").

import { element } from './dom.js';
import { HelpTexts } from './help-texts.js';

// The window's help text with the shared part, or null for a kind without help.
export function helpTextOf(kind) {
    const own = kind.help === '' ? undefined : HelpTexts[kind.help];
    return own === undefined ? null : `${own}\n\n${HelpTexts.shared}`;
}

// **bold** and `code` inside a line of text, as elements holding text.
function inlineNodes(text) {
    return text
        .split(/(\*\*[^*]+\*\*|`[^`]+`)/)
        .filter((part) => part !== '')
        .map((part) => {
            if (part.startsWith('**') && part.endsWith('**') && part.length > 4)
                return element('strong', { textContent: part.slice(2, -2) });
            if (part.startsWith('`') && part.endsWith('`') && part.length > 2)
                return element('code', { textContent: part.slice(1, -1) });
            return document.createTextNode(part);
        });
}

// Headings ("#", "##", "###"), paragraphs and "- " lists, with lines wrapped inside them.
export function markdownNodes(markdown) {
    const nodes = [];
    let paragraph = null; // the lines of the open paragraph or list item
    let list = null;
    const close = () => {
        if (paragraph === null) return;
        const content = inlineNodes(paragraph.lines.join(' '));
        if (paragraph.item) list.append(element('li', {}, ...content));
        else nodes.push(element('p', {}, ...content));
        paragraph = null;
    };
    for (const line of markdown.replace(/<!--[\s\S]*?-->/g, '').split('\n')) {
        const heading = line.match(/^(#{1,3})\s+(.*)$/);
        const item = line.match(/^[-*]\s+(.*)$/);
        if (line.trim() === '') {
            close();
            list = null;
        } else if (heading) {
            close();
            list = null;
            nodes.push(element(`h${heading[1].length + 2}`, {}, ...inlineNodes(heading[2])));
        } else if (item) {
            close();
            if (list === null) nodes.push((list = element('ul')));
            paragraph = { item: true, lines: [item[1]] };
        } else if (paragraph !== null) {
            paragraph.lines.push(line.trim());
        } else {
            list = null;
            paragraph = { item: false, lines: [line.trim()] };
        }
    }
    close();
    return nodes;
}
