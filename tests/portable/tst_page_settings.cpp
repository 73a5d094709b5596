// SPDX-License-Identifier: GPL-3.0-or-later
// What the page asks of the core (web/), natively, without a browser: what it gives the page for
// each kind, how it refuses what the page should never ask, and that a bad settings file leaves
// the form's settings as they were.

#include "core/Error.h"
#include "core/SettingsJson.h"
#include "web/PageKinds.h"
#include "web/PageSettings.h"
#include "web/PluginFileBytes.h"

#include <doctest/doctest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace brastel;
using namespace brastel::page;

namespace {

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

std::map<std::string, std::vector<FindingEntry>> FindingsByPath(const std::vector<FindingEntry>& findings)
{
    std::map<std::string, std::vector<FindingEntry>> byPath;
    for (const FindingEntry& finding : findings)
        byPath[finding.path].push_back(finding);
    return byPath;
}

// What CheckChanges names against the whole check made now: each named field with the
// check's findings of it, and the counts of the whole check.
void CheckChangesAgree(PageSettings& page, const CheckChangesEntry& changes)
{
    const std::vector<FindingEntry> all = page.Check("UTF-8");
    const auto byPath = FindingsByPath(all);
    int errors = 0;
    for (const FindingEntry& finding : all)
        errors += finding.severity == "error" ? 1 : 0;
    CHECK(changes.errors == errors);
    CHECK(changes.warnings == int(all.size()) - errors);
    for (const FieldFindingsEntry& field : changes.changed) {
        INFO(field.path);
        const auto found = byPath.find(field.path);
        CHECK(field.findings == (found == byPath.end() ? std::vector<FindingEntry>{} : found->second));
    }
}

} // namespace

TEST_CASE("everyKindIsDescribedForThePage")
{
    const std::vector<KindEntry> kinds = Kinds();
    CHECK(kinds.size() == PluginKindNames().size());
    for (const KindEntry& kind : kinds) {
        INFO(kind.name);
        const std::vector<FieldEntry> fields = Fields(kind.name);
        CHECK(!fields.empty());
        for (const FieldEntry& field : fields) {
            INFO(field.path);
            CHECK((!field.label.empty() || field.control == "none" || field.control == "same"));
            CHECK((field.type == "text" || field.type == "flag" || field.type == "number"));
        }
    }
}

TEST_CASE("whatThePageShouldNeverAskIsRefused")
{
    PageSettings menu("menu");
    PageSettings vip("vip");
    const struct {
        const char* what;
        std::function<void()> call;
        ErrorKind kind;
    } calls[] = {
        {"an unknown kind's fields", [] { Fields("quiz"); }, ErrorKind::Usage},
        {"an unknown kind", [] { PageSettings settings("quiz"); }, ErrorKind::Usage},
        {"an unknown field", [&] { menu.SetText("noSuchField", "x"); }, ErrorKind::Usage},
        {"a flag for a text field", [&] { menu.SetFlag("command", true); }, ErrorKind::Usage},
        {"an unknown code page", [&] { menu.Check("koi8-r"); }, ErrorKind::Settings},
        {"an unknown code page for the file", [] { PluginFileBytes("x", "koi8-r"); }, ErrorKind::Settings},
        {"no key 10", [&] { menu.PressKey(10, "UTF-8"); }, ErrorKind::Usage},
        {"a number out of range", [&] { vip.SetNumber("rows[0].ability", 99); }, ErrorKind::Usage},
    };
    for (const auto& call : calls) {
        INFO(call.what);
        CHECK(ThrownKind(call.call) == call.kind);
    }
    std::string message;
    ThrownKind([] { Fields("quiz"); }, &message);
    CHECK(message.find("quiz") != std::string::npos);
}

TEST_CASE("fieldsSetOneByOneMakeTheKindsPlugin")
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
    CHECK(page.Generate() == MenuPluginKind::Generate(expected));
    CHECK(page.ToJson() == KindSettingsToJson<MenuPluginKind>(expected, DefaultAmxModXVersion));
    bool quoteFound = false;
    for (const FindingEntry& finding : page.Check("UTF-8"))
        quoteFound = quoteFound || (finding.path == "rows[1].itemText" && finding.severity == "error");
    CHECK(quoteFound); // the stray quote of item 2

    PageSettings copy("menu");
    copy.FromJson(page.ToJson());
    CHECK(copy.Generate() == page.Generate());
}

// The server's version as the desktop keeps it: in the settings file beside "kind", read back
// from one, and the plugin made for it (DeathRun for 1.8.2 sends its director HUD itself).
TEST_CASE("theServerVersionGoesWithTheSettingsFile")
{
    PageSettings page("deathrun");
    CHECK(page.ServerVersion() == AmxModXVersionName(DefaultAmxModXVersion));
    const std::string forToday = page.Generate();
    page.SetServerVersion("1.8.2");
    CHECK(page.Generate() != forToday);
    CHECK(page.Generate().find("show_director_hud") != std::string::npos);
    CHECK(page.ToJson().starts_with("{\n  \"kind\": \"deathrun\",\n  \"amxmodx\": \"1.8.2\",\n"));

    PageSettings copy("deathrun");
    copy.FromJson(page.ToJson());
    CHECK(copy.ServerVersion() == "1.8.2");
    CHECK(copy.Generate() == page.Generate());
    copy.FromJson(R"({"kind": "deathrun"})");
    CHECK(copy.ServerVersion() == "1.8.2"); // a file without it leaves it as it was
    CHECK(ThrownKind([&] { copy.SetServerVersion("1.8.3"); }) == ErrorKind::Usage);
}

TEST_CASE("checkChangesNameOnlyFieldsWhoseFindingsChanged")
{
    PageSettings page("menu");
    const CheckChangesEntry first = page.CheckChanges("UTF-8");
    CHECK(first.changed.size() == FindingsByPath(page.Check("UTF-8")).size());
    CheckChangesAgree(page, first);
    CHECK(page.CheckChanges("UTF-8").changed.empty());

    const std::string item = "rows[0].itemText";
    std::string typed;
    for (const ValueEntry& value : page.Values())
        typed = value.path == item ? value.text : typed;
    page.SetText(item, typed + "\"");
    const CheckChangesEntry quoted = page.CheckChanges("UTF-8");
    REQUIRE(quoted.changed.size() == 1);
    CHECK(quoted.changed[0].path == item);
    CHECK(!quoted.changed[0].findings.empty());
    CheckChangesAgree(page, quoted);

    page.SetText(item, typed);
    const CheckChangesEntry back = page.CheckChanges("UTF-8");
    REQUIRE(back.changed.size() == 1);
    CHECK(back.changed[0].path == item);
    CHECK(back.changed[0].findings.empty());
    CheckChangesAgree(page, back);
}

TEST_CASE("aBadSettingsFileChangesNothing")
{
    const char* const badFiles[] = {
        R"({"kind":"menu")",
        R"({"kind":"menu","rows":[{"color":5}]})",
        R"({"kind":"vip"})",
        R"({"menuTitle":"Новое","noSuchKey":1})",
        "{\"menuTitle\":\"\xcc\xe5\xed\xfe\"}", // windows-1251
    };
    for (const char* json : badFiles) {
        INFO(json);
        PageSettings page("menu");
        page.SetText("menuTitle", "Как было");
        const std::string before = page.ToJson();
        std::string message;
        CHECK(ThrownKind([&] { page.FromJson(json); }, &message) == ErrorKind::Settings);
        CHECK(!message.empty());
        CHECK(page.ToJson() == before);
    }
}

// A VIP row's weapon is read back from its list's text, as the window reads it: a file whose
// entry and text disagree cannot be shown and is refused by the field, and the file is named.
TEST_CASE("aFileTheFormCannotShowIsRefused")
{
    PageSettings vip("vip");
    const std::string before = vip.ToJson();
    std::string message;
    CHECK(ThrownKind(
              [&] { vip.OpenFile("vip.json", R"({"rows":[{"weaponText":"weapon_awp","weaponIndex":3}]})"); },
              &message) == ErrorKind::Settings);
    CHECK(message.find("vip.json") != std::string::npos);
    CHECK(message.find("rows[0].weaponIndex") != std::string::npos);
    CHECK(vip.ToJson() == before);
    vip.OpenFile("vip.json", R"({"rows":[{"weaponText":"weapon_ak47","weaponIndex":24}]})");
    CHECK(vip.ToJson() != before);
}

TEST_CASE("thePreviewTurnsPagesWithKeys")
{
    PageSettings page("menu");
    for (int row = 0; row < 8; ++row) {
        if (row > 0)
            page.SetFlag("rows[" + std::to_string(row) + "].enabled", true);
        page.SetText("rows[" + std::to_string(row) + "].itemText", "Пункт " + std::to_string(row + 1));
    }
    const PreviewEntry first = page.Preview("UTF-8");
    CHECK(first.open);
    CHECK(first.page == 0);
    CHECK(first.pageCount == 2);
    CHECK(page.PressKey(9, "UTF-8").page == 1);
    CHECK(page.PressKey(8, "UTF-8").page == 0);
    CHECK(!page.PressKey(0, "UTF-8").open);
    CHECK(page.Menu("UTF-8", 0).pages.size() == 2);
}

TEST_CASE("pluginFileBytesInTheCodePage")
{
    const EncodedPlugin encoded = PluginFileBytes("Ж✓\r\n", "windows-1251");
    CHECK(encoded.bytes == "\xC6?\r\n");
    CHECK(encoded.replaced == 1);
    CHECK(PluginFileBytes("Ж✓\r\n", "UTF-8").bytes == "Ж✓\r\n");
}
