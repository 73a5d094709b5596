// SPDX-License-Identifier: GPL-3.0-or-later
// The page's settings state (web/PageSettings) natively, without a browser: what it gives the
// page for each kind, how it refuses what the page should never ask, and that a bad settings
// file leaves the form's settings as they were. Prints every failed expectation and exits 1
// when there is one.

#include "core/Error.h"
#include "core/SettingsJson.h"
#include "web/PageSettings.h"

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace brastel;
using namespace brastel::page;

int failures = 0;

void Expect(bool condition, std::string_view what, std::string_view detail = {})
{
    if (condition)
        return;
    ++failures;
    std::fprintf(stderr, "FAIL: %.*s %.*s\n", int(what.size()), what.data(), int(detail.size()),
                 detail.data());
}

// The kind of the Error that work throws; nothing when it throws none.
std::optional<ErrorKind> ThrownKind(const std::function<void()>& work, std::string* message = nullptr)
{
    try {
        work();
    } catch (const Error& error) {
        if (message)
            *message = error.Message();
        return error.Kind();
    }
    return std::nullopt;
}

void EveryKindIsDescribedForThePage()
{
    const std::vector<KindEntry> kinds = Kinds();
    Expect(kinds.size() == PluginKindNames().size(), "one entry per kind of the table");
    for (const KindEntry& kind : kinds) {
        const std::vector<FieldEntry> fields = Fields(kind.name);
        Expect(!fields.empty(), "fields of", kind.name);
        for (const FieldEntry& field : fields) {
            Expect(!field.label.empty() || field.control == "none" || field.control == "same", "a label for",
                   field.path);
            Expect(field.type == "text" || field.type == "flag" || field.type == "number", "a type for",
                   field.path);
        }
    }
    std::string message;
    Expect(ThrownKind([] { Fields("quiz"); }, &message) == ErrorKind::Usage &&
               message.find("quiz") != std::string::npos,
           "an unknown kind's fields are refused by name");
}

void WhatThePageShouldNeverAskIsRefused()
{
    Expect(ThrownKind([] { PageSettings settings("quiz"); }) == ErrorKind::Usage, "an unknown kind");
    PageSettings menu("menu");
    Expect(ThrownKind([&] { menu.SetText("noSuchField", "x"); }) == ErrorKind::Usage, "an unknown field");
    Expect(ThrownKind([&] { menu.SetFlag("command", true); }) == ErrorKind::Usage, "a flag for a text field");
    Expect(ThrownKind([&] { menu.Check("koi8-r"); }) == ErrorKind::Settings, "an unknown code page");
    Expect(ThrownKind([&] { menu.PressKey(10, "UTF-8"); }) == ErrorKind::Usage, "no key 10");
    PageSettings vip("vip");
    Expect(ThrownKind([&] { vip.SetNumber("rows[0].ability", 99); }) == ErrorKind::Usage,
           "a number out of range");
}

void FieldsSetOneByOneMakeTheKindsPlugin()
{
    PageSettings page("menu");
    page.SetText("command", "say /m");
    page.SetText("rows[0].itemText", "Раз");
    page.SetFlag("rows[1].enabled", true);
    page.SetText("rows[1].itemText", "Два \"");
    MenuSettings expected;
    expected.command = "say /m";
    expected.rows[0].itemText = "Раз";
    expected.rows[1].enabled = true;
    expected.rows[1].itemText = "Два \"";
    Expect(page.Generate() == MenuPluginKind::Generate(expected), "the menu plugin");
    Expect(page.ToJson() == KindSettingsToJson<MenuPluginKind>(expected, DefaultAmxModXVersion),
           "the settings file");
    bool quoteFound = false;
    for (const FindingEntry& finding : page.Check("UTF-8"))
        quoteFound = quoteFound || (finding.path == "rows[1].itemText" && finding.severity == "error");
    Expect(quoteFound, "the stray quote of item 2 is an error");

    PageSettings copy("menu");
    copy.FromJson(page.ToJson());
    Expect(copy.Generate() == page.Generate(), "a settings file goes round");
}

// The server's version as the desktop keeps it: in the settings file beside "kind", read back
// from one, and the plugin made for it (DeathRun for 1.8.2 sends its director HUD itself).
void TheServerVersionGoesWithTheSettingsFile()
{
    PageSettings page("deathrun");
    Expect(page.ServerVersion() == AmxModXVersionName(DefaultAmxModXVersion), "today's AMX Mod X first");
    const std::string forToday = page.Generate();
    page.SetServerVersion("1.8.2");
    Expect(page.Generate() != forToday && page.Generate().find("show_director_hud") != std::string::npos,
           "the DeathRun plugin for 1.8.2");
    Expect(page.ToJson().starts_with("{\n  \"kind\": \"deathrun\",\n  \"amxmodx\": \"1.8.2\",\n"),
           "the file keeps it", page.ToJson());

    PageSettings copy("deathrun");
    copy.FromJson(page.ToJson());
    Expect(copy.ServerVersion() == "1.8.2" && copy.Generate() == page.Generate(), "a file sets it");
    copy.FromJson(R"({"kind": "deathrun"})");
    Expect(copy.ServerVersion() == "1.8.2", "a file without it leaves it as it was");
    Expect(ThrownKind([&] { copy.SetServerVersion("1.8.3"); }) == ErrorKind::Usage,
           "an unknown version is refused");
}

std::map<std::string, std::vector<FindingEntry>> FindingsByPath(const std::vector<FindingEntry>& findings)
{
    std::map<std::string, std::vector<FindingEntry>> byPath;
    for (const FindingEntry& finding : findings)
        byPath[finding.path].push_back(finding);
    return byPath;
}

// What CheckChanges names against the whole check made now: each named field with the
// check's findings of it, and the counts of the whole check.
void ExpectChangesAgree(PageSettings& page, const CheckChangesEntry& changes, std::string_view what)
{
    const std::vector<FindingEntry> all = page.Check("UTF-8");
    const auto byPath = FindingsByPath(all);
    std::size_t errors = 0;
    for (const FindingEntry& finding : all)
        errors += finding.severity == "error" ? 1 : 0;
    Expect(std::size_t(changes.errors) == errors && std::size_t(changes.warnings) == all.size() - errors,
           "the counts of the whole check:", what);
    for (const FieldFindingsEntry& field : changes.changed) {
        const auto found = byPath.find(field.path);
        const std::vector<FindingEntry> expected = found == byPath.end() ? std::vector<FindingEntry>{}
                                                                         : found->second;
        Expect(field.findings == expected, "the field's findings as the check gives them:", field.path);
    }
}

void CheckChangesNameOnlyFieldsWhoseFindingsChanged()
{
    PageSettings page("menu");
    const CheckChangesEntry first = page.CheckChanges("UTF-8");
    Expect(first.changed.size() == FindingsByPath(page.Check("UTF-8")).size(),
           "the first look names every field with findings");
    ExpectChangesAgree(page, first, "first look");
    Expect(page.CheckChanges("UTF-8").changed.empty(), "nothing changed, nothing named");

    const std::string item = "rows[0].itemText";
    std::string typed;
    for (const ValueEntry& value : page.Values())
        typed = value.path == item ? value.text : typed;
    page.SetText(item, typed + "\"");
    const CheckChangesEntry quoted = page.CheckChanges("UTF-8");
    Expect(quoted.changed.size() == 1 && quoted.changed[0].path == item &&
               !quoted.changed[0].findings.empty(),
           "a stray quote names its field alone");
    ExpectChangesAgree(page, quoted, "after the quote");

    page.SetText(item, typed);
    const CheckChangesEntry back = page.CheckChanges("UTF-8");
    Expect(back.changed.size() == 1 && back.changed[0].path == item, "the field is named again once mended");
    ExpectChangesAgree(page, back, "after the mend");
}

void ABadSettingsFileChangesNothing()
{
    const char* const badFiles[] = {
        R"({"kind":"menu")",
        R"({"kind":"menu","rows":[{"color":5}]})",
        R"({"kind":"vip"})",
        R"({"menuTitle":"Новое","noSuchKey":1})",
        "{\"menuTitle\":\"\xcc\xe5\xed\xfe\"}", // windows-1251
    };
    for (const char* json : badFiles) {
        PageSettings page("menu");
        page.SetText("menuTitle", "Как было");
        const std::string before = page.ToJson();
        std::string message;
        Expect(ThrownKind([&] { page.FromJson(json); }, &message) == ErrorKind::Settings, "refused:", json);
        Expect(!message.empty(), "with a message:", json);
        Expect(page.ToJson() == before, "the settings stay as they were after", json);
    }
}

// A VIP row's weapon is read back from its list's text, as the window reads it: a file whose
// entry and text disagree cannot be shown and is refused by the field, and the file is named.
void AFileTheFormCannotShowIsRefused()
{
    PageSettings vip("vip");
    const std::string before = vip.ToJson();
    std::string message;
    Expect(ThrownKind(
               [&] { vip.OpenFile("vip.json", R"({"rows":[{"weaponText":"weapon_awp","weaponIndex":3}]})"); },
               &message) == ErrorKind::Settings,
           "a weapon entry that its text is not");
    Expect(message.find("vip.json") != std::string::npos &&
               message.find("rows[0].weaponIndex") != std::string::npos,
           "the file and the field are named:", message);
    Expect(vip.ToJson() == before, "nothing changed");
    vip.OpenFile("vip.json", R"({"rows":[{"weaponText":"weapon_ak47","weaponIndex":24}]})");
    Expect(vip.Values().size() > 0 && vip.ToJson() != before, "a file that agrees opens");
}

void ThePreviewTurnsPagesWithKeys()
{
    PageSettings page("menu");
    for (int row = 0; row < 8; ++row) {
        if (row > 0)
            page.SetFlag("rows[" + std::to_string(row) + "].enabled", true);
        page.SetText("rows[" + std::to_string(row) + "].itemText", "Пункт " + std::to_string(row + 1));
    }
    const PreviewEntry first = page.Preview("UTF-8");
    Expect(first.open && first.page == 0 && first.pageCount == 2, "two pages, the first shown");
    Expect(page.PressKey(9, "UTF-8").page == 1, "9 turns to page 2");
    Expect(page.PressKey(8, "UTF-8").page == 0, "8 turns back");
    Expect(!page.PressKey(0, "UTF-8").open, "0 closes the menu");
    Expect(page.Menu("UTF-8", 0).pages.size() == 2, "the menu's pages");

    const EncodedPlugin encoded = EncodePluginText("Ж✓\r\n", "windows-1251");
    Expect(encoded.bytes == "\xC6?\r\n" && encoded.replaced == 1, "windows-1251 bytes with one \"?\"");
}

} // namespace

int main()
{
    EveryKindIsDescribedForThePage();
    WhatThePageShouldNeverAskIsRefused();
    FieldsSetOneByOneMakeTheKindsPlugin();
    TheServerVersionGoesWithTheSettingsFile();
    ABadSettingsFileChangesNothing();
    AFileTheFormCannotShowIsRefused();
    ThePreviewTurnsPagesWithKeys();
    CheckChangesNameOnlyFieldsWhoseFindingsChanged();
    if (failures > 0) {
        std::fprintf(stderr, "%d failed\n", failures);
        return 1;
    }
    std::puts("tst_page_settings: every expectation held");
    return 0;
}
