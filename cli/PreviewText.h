// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace brastel {

// The pages of an in-game menu as brastel-gen --preview prints them (UTF-8): each page as
// built, colour codes kept, pages separated by a line holding only a form feed. With
// terminalColours, the colour codes \w \y \r \d are drawn as ANSI colours instead and \R is
// left out (a terminal line has no right edge to align to).
std::string PreviewText(const std::vector<std::string>& pages, bool terminalColours);

} // namespace brastel
