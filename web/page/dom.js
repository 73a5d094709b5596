// SPDX-License-Identifier: GPL-3.0-or-later
// Building the page's elements. Text always goes in as text (textContent), never as HTML.

// An element with properties (className, textContent, type, …), attributes under `attrs`, and
// children (elements or strings, added as text).
export function element(tag, properties = {}, ...children) {
    const node = document.createElement(tag);
    const { attrs, dataset, ...rest } = properties;
    Object.assign(node, rest);
    for (const [name, value] of Object.entries(attrs ?? {})) node.setAttribute(name, value);
    Object.assign(node.dataset, dataset ?? {});
    node.append(...children.filter((child) => child !== null && child !== undefined));
    return node;
}

let nextId = 0;

// An id unique on the page, for label and description links.
export function uniqueId(prefix) {
    nextId += 1;
    return `${prefix}-${nextId}`;
}
