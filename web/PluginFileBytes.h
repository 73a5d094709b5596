// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bytes of the page's plugin file: the code area's text, its line breaks already made
// CRLF, in a code page that the page offers (CodePages()).

#include "core/CharacterEncoding.h"

#include <string>

namespace brastel::page {

// The bytes of a plugin file and how many characters the code page lacks (saved as "?").
struct EncodedPlugin {
    std::string bytes;
    int replaced = 0;
};

// The encoding of a code page the page offers; another name is a settings Error.
const CharacterEncoding& EncodingNamed(const std::string& codePage);

EncodedPlugin PluginFileBytes(const std::string& text, const std::string& codePage);

} // namespace brastel::page
