// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PageServerPackage.h"

#include "core/CharacterEncoding.h"
#include "core/Error.h"
#include "core/SettingsJson.h"
#include "kinds/PluginKinds.h"

#include <optional>

namespace brastel::page {

// Takes the plugin's name from the settings JSON, encodes the given code in the code page and
// bundles both into the package's files, failing with a settings Error before any encoding when
// the code page or kind is unknown.
ServerPackageEntry ServerPackageOf(const std::string& kind, const std::string& settingsJson,
                                   const std::string& code, const std::string& codePage)
{
    const CharacterEncoding* encoding = FindCharacterEncoding(codePage);
    if (!encoding)
        throw Error(ErrorKind::Settings, "unknown code page \"" + codePage + "\"");
    // Stays empty when no kind matches, since the lambda then never runs; that is how an unknown
    // kind is noticed below.
    std::optional<std::string> name;
    VisitPluginKind(kind, [&]<typename Kind>() {
        name = ServerPluginName<Kind>(ReadKindSettingsJson<Kind>(settingsJson));
    });
    if (!name)
        throw Error(ErrorKind::Settings, "unknown kind \"" + kind + "\"");
    PluginBytes bytes = EncodePluginBytes(code, *encoding);
    ServerPackageEntry package{*name, {}, bytes.unheld};
    package.files = ServerPackage({*name, std::move(bytes.bytes), std::nullopt, std::nullopt});
    return package;
}

} // namespace brastel::page
