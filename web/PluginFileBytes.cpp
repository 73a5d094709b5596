// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PluginFileBytes.h"

#include "core/Error.h"

#include <utility>

namespace brastel::page {

// Turns plugin text into file bytes in a named code page. The name is resolved before encoding
// starts, so an unknown one throws and yields no bytes.
const CharacterEncoding& EncodingNamed(const std::string& codePage)
{
    const CharacterEncoding* encoding = FindCharacterEncoding(codePage);
    if (!encoding)
        throw Error(ErrorKind::Settings, "unknown code page \"" + codePage + "\"");
    return *encoding;
}

EncodedPlugin PluginFileBytes(const std::string& text, const std::string& codePage)
{
    PluginBytes encoded = EncodePluginBytes(text, EncodingNamed(codePage));
    // Three unheld characters give replaced = 3.
    return {std::move(encoded.bytes), static_cast<int>(encoded.unheld)};
}

} // namespace brastel::page
