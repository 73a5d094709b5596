// The settings reader of brastel-gen on arbitrary bytes, for every plugin kind: bad input ends
// in a SettingsJsonError with a message (any other exception or a crash is a finding), and
// settings that were read are written back and read again as the same record.

#include "fuzz/FuzzCheck.h"
#include "cli/SettingsJson.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace brastel;

using brastel_fuzz::Require;

template <typename Settings>
void Check(Settings (*read)(const QByteArray&), const QByteArray& json)
{
    Settings settings;
    try {
        settings = read(json);
    } catch (const SettingsJsonError& error) {
        Require(!error.message().isEmpty(), "a settings error says what is wrong");
        return;
    }
    Require(read(SettingsToJson(settings)) == settings, "written settings read back as the same record");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Check(ReadMenuSettingsJson, json);
    Check(ReadVipMenuSettingsJson, json);
    Check(ReadDeathRunSettingsJson, json);
    Check(ReadJailBreakSettingsJson, json);
    return 0;
}
