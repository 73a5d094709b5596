// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/check/KindCheck.h"
#include "modes/JailBreakPlugin.h"

namespace brastel {

namespace {

// Supplies the JailBreak kind's catalogue entry and runs the shared plugin check with
// GenerateJailBreakPlugin as the emitter. The English text repeats JailBreakPluginKind::Summary,
// so change both together.
constexpr std::array OwnMessages = std::to_array<CatalogueMessage>({
    {"jailbreak", "a JailBreak round mode", "режим раунда JailBreak"},
});

} // namespace

std::span<const CatalogueMessage> JailBreakPluginKind::Messages()
{
    return OwnMessages;
}

std::vector<Finding> JailBreakPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding,
                                                AmxModXVersion version)
{
    // The emitter takes no version, so the version matters only to the shared check.
    return CheckKindPlugin<JailBreakPluginKind>(settings, GenerateJailBreakPlugin, encoding, version);
}

} // namespace brastel
