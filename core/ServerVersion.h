// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace brastel {

// The AMX Mod X version that the admin's server runs: what the plugin may use (its include files
// and natives) and which compiler should build it.
enum class AmxModXVersion {
    V1_8_2,
    V1_9,
    V1_10,
};

// Every version, oldest first, as the windows and the page offer them.
inline constexpr std::array AmxModXVersions = {AmxModXVersion::V1_8_2, AmxModXVersion::V1_9,
                                               AmxModXVersion::V1_10};

// The version when nobody chose one: today's AMX Mod X.
inline constexpr AmxModXVersion DefaultAmxModXVersion = AmxModXVersion::V1_10;

// "1.8.2", "1.9", "1.10": as the admin reads it and as settings files keep it.
constexpr std::string_view AmxModXVersionName(AmxModXVersion version)
{
    switch (version) {
    case AmxModXVersion::V1_8_2:
        return "1.8.2";
    case AmxModXVersion::V1_9:
        return "1.9";
    case AmxModXVersion::V1_10:
        return "1.10";
    }
    return "1.10";
}

// The version of that name (AmxModXVersionName), or nothing.
constexpr std::optional<AmxModXVersion> AmxModXVersionNamed(std::string_view name)
{
    for (const AmxModXVersion version : AmxModXVersions) {
        if (AmxModXVersionName(version) == name)
            return version;
    }
    return std::nullopt;
}

} // namespace brastel
