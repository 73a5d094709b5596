// SPDX-License-Identifier: GPL-3.0-or-later
// The settings reader of brastel-gen on arbitrary bytes, for every plugin kind: bad input ends
// in a settings Error with a message (any other exception or a crash is a finding), and
// settings that were read are written back, alone and as a settings file with its "kind", and
// read again as the same record. Every record read also goes through the plugin check, twice
// per code page, with the same findings. Settings of a kind that shows a menu also go
// through the page builder: every page fits the client's buffer in both code pages, the same
// settings give the same pages, and a page the game would cut gives the check's warning.

#include "core/GameText.h"
#include "core/SettingsJson.h"
#include "fuzz/FuzzCheck.h"
#include "kinds/PluginKinds.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace brastel;

using brastel_fuzz::Require;

// Whether the game cuts some page of the menu at 511 bytes: its pieces, each cut to 254 bytes
// but the empty slots, add up to more.
bool SomePageOverflows(const MenuContent& content, const CharacterEncoding& encoding)
{
    std::vector<std::string_view> names;
    for (const MenuItem& item : content.items)
        names.push_back(item.name);
    for (int page = 0; page < MenuPageCount(content.items.size()); ++page) {
        std::size_t bytes = 0;
        for (const MenuPagePiece& piece : MenuPagePieces(content.title, names, page)) {
            const bool cut = piece.kind != MenuPagePiece::Kind::EmptySlots;
            bytes += MeasureText(cut ? CutToBytes(piece.text, MenuPieceBytes, encoding) : piece.text,
                                 encoding)
                         .bytes;
        }
        if (bytes > MenuPageBytes)
            return true;
    }
    return false;
}

bool HasFinding(const std::vector<Finding>& findings, std::string_view code)
{
    return std::any_of(findings.begin(), findings.end(),
                       [&](const Finding& finding) { return finding.code == code; });
}

template <typename Kind>
void CheckPages(const typename Kind::Settings& settings)
{
    if constexpr (HasMenu<Kind>) {
        MenuState allOn;
        allOn.switchOn.fill(true);
        for (const CharacterEncoding* encoding : {&Utf8Encoding(), &Windows1251Encoding()}) {
            for (const MenuState& state : {MenuState{}, allOn}) {
                const std::vector<MenuPageText> laid = LayOutMenuPages(Kind::Menu(settings, state),
                                                                       *encoding);
                for (const MenuPageText& page : laid) {
                    Require(page.bytes.size() <= MenuPageBytes, "the game keeps at most 511 bytes of a page");
                    Require(page.text == ShownText(page.bytes, *encoding),
                            "a page shows the bytes the game keeps");
                }
                const std::vector<std::string> pages = Kind::Pages(settings, *encoding, state);
                Require(pages.size() == laid.size(), "the pages are those laid out");
                Require(Kind::Pages(settings, *encoding, state) == pages,
                        "the same settings give the same pages");
                if (SomePageOverflows(Kind::Menu(settings, state), *encoding))
                    Require(HasFinding(Kind::Check(settings, *encoding), "page-too-long"),
                            "a page the game cuts at 511 bytes gives the check's warning");
            }
        }
    }
}

template <typename Kind>
void Check(std::string_view json)
{
    typename Kind::Settings settings;
    try {
        settings = ReadKindSettingsJson<Kind>(json);
    } catch (const Error& error) {
        Require(error.Kind() == ErrorKind::Settings, "bad settings are a settings error");
        Require(!error.Message().empty(), "a settings error says what is wrong");
        return;
    }
    CheckPages<Kind>(settings);
    Require(ReadKindSettingsJson<Kind>(SettingsToJson(settings)) == settings,
            "written settings read back as the same record");
    Require(ReadKindSettingsJson<Kind>(KindSettingsToJson<Kind>(settings)) == settings,
            "a settings file reads back as the same record");
    for (const CharacterEncoding* encoding : {&Utf8Encoding(), &Windows1251Encoding()}) {
        const std::vector<Finding> findings = Kind::Check(settings, *encoding);
        Require(Kind::Check(settings, *encoding) == findings, "the same record gives the same findings");
        for (const Finding& finding : findings)
            Require(!finding.path.empty() && !finding.message.empty() &&
                        finding.message.find('\n') == std::string::npos,
                    "a finding names its field and says why on one line");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    ForEachPluginKind([&]<typename Kind>() { Check<Kind>(json); });
    return 0;
}
