// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/KindCheck.h"
#include "modes/DeathRunPlugin.h"

namespace brastel {

namespace {

// Gives the DeathRun kind its message catalogue, a single entry whose English text repeats the
// kind's Summary, and its check, which passes the settings, encoding, version and plugin generator
// to the shared CheckKindPlugin.
constexpr std::array OwnMessages = std::to_array<CatalogueMessage>({
    {"deathrun", "a DeathRun round mode", "режим раунда DeathRun"},
});

} // namespace

std::span<const CatalogueMessage> DeathRunPluginKind::Messages()
{
    return OwnMessages;
}

std::vector<Finding> DeathRunPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding,
                                               AmxModXVersion version)
{
    return CheckKindPlugin<DeathRunPluginKind>(settings, GenerateDeathRunPlugin, encoding, version);
}

} // namespace brastel
