// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the page asks of the portable core, in plain C++ (no emscripten): the table of plugin
// kinds with their fields as the windows show them, and one kind's settings as the page holds
// them, with the plugin text, the check, the in-game menu and the settings file. Every failure
// is the core's Error; web/BrastelModule.cpp binds this for the page and hands failures on.

#include "core/FieldInfo.h"
#include "core/MenuPage.h"
#include "core/MenuSession.h"
#include "core/PluginKind.h"
#include "core/SettingsFile.h"
#include "kinds/PluginKinds.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brastel::page {

struct GroupEntry {
    std::string key;
    std::string title;
};

struct KindEntry {
    std::string name;
    std::string button;
    std::string title;
    std::string create;
    std::string save;
    bool hasMenu = false;
    std::vector<GroupEntry> groups;
    std::string help;        // its help file as the row names it ("menu/MenuHelp.md"), or ""
    std::string linkCaption; // its window's button that opens a web page, or ""
    std::string linkAddress;
};

// The texts of the check's summary and of the questions about the code, from the core.
struct CheckTextsEntry {
    std::string staleNote;
    std::string handEditedNote;
    std::string staleSaveQuestion;
};

struct FieldEntry {
    std::string path;
    std::string group;
    int row = -1;
    std::string type; // "text", "flag", "number"
    std::string label;
    std::string control; // "edit", "digits", "check", "list", "index", "same", "none"
    std::string role;    // "text", "flag", "number", "health", "colour", "command", "hud", "dhud"
    std::vector<std::string> choices;
    std::string listKey;
    std::string reveals;
    std::string clears;
    std::string defaultText;
    bool defaultFlag = false;
    int defaultNumber = 0;
    int minimum = 0;
    int maximum = 0;
};

struct FindingEntry {
    std::string severity;
    std::string code;
    std::string path;
    std::string message;

    bool operator==(const FindingEntry&) const = default;
};

// The findings of one field, in the check's order; none where the field has none any more.
struct FieldFindingsEntry {
    std::string path;
    std::vector<FindingEntry> findings;
};

// The check as what changed since the last look: the counts of the whole check and the fields
// whose findings are not the same.
struct CheckChangesEntry {
    int errors = 0;
    int warnings = 0;
    std::vector<FieldFindingsEntry> changed;
};

struct ColourEntry {
    std::string code;
    int red = 0;
    int green = 0;
    int blue = 0;
};

// A line of a menu page for the page's game screen.
struct ScreenRun {
    std::string text;
    std::string colour; // its colour code
    bool right = false;
};

struct ScreenLine {
    std::vector<ScreenRun> runs;
    int key = -1;
};

// What the preview shows: the page as the game draws it, and what the status line says.
struct PreviewEntry {
    bool open = true;
    int page = 0;
    int pageCount = 0;
    std::string pageText;
    int pageBytes = 0;
    int pageLimit = static_cast<int>(MenuPageBytes);
    std::vector<ScreenLine> lines;
    bool hasHud = false;
    std::string hud;
    bool hasChat = false;
    std::string chat;
    std::string lastChoice;
    std::string status; // the status line below the game screen
};

struct MenuEntry {
    std::vector<std::string> pages;
    bool hasHud = false;
    std::string hud;
    bool hasChat = false;
    std::string chat;
};

// One field's value as the page shows it.
struct ValueEntry {
    std::string path;
    std::string text;
    bool flag = false;
    int number = 0;
};

// The bytes of a plugin file and how many characters the code page lacks (saved as "?").
struct EncodedPlugin {
    std::string bytes;
    int replaced = 0;
};

std::vector<KindEntry> Kinds();
// The kind's fields in record order; an unknown kind is an Error.
std::vector<FieldEntry> Fields(const std::string& kind);
// The code pages the portable core writes plugin files in, UTF-8 first.
std::vector<std::string> CodePages();
// The colour lists' entries with the colours the client draws them in.
std::vector<ColourEntry> MenuColours();
EncodedPlugin EncodePluginText(const std::string& text, const std::string& codePage);
// The summary line of the check as the desktop's CheckSummary shows it.
std::string CheckSummary(int errors, int warnings, bool handEdited, bool stale);
CheckTextsEntry CheckTexts();
// Chooses the language of the core's messages: Russian for the page, English (brastel-gen's)
// when false.
void UseRussian(bool russian);

// One kind's settings as the page holds them, changed field by field.
class PageSettings {
public:
    explicit PageSettings(const std::string& kind);

    // A field's new value; an unknown path, a value of another type or out of range is an Error.
    void SetText(const std::string& path, const std::string& text);
    void SetFlag(const std::string& path, bool flag);
    void SetNumber(const std::string& path, int number);

    std::vector<ValueEntry> Values() const;

    // The AMX Mod X version of the server the plugin is made for ("1.8.2", "1.9", "1.10"), kept
    // in settings files beside "kind"; an unknown name is an Error.
    std::string ServerVersion() const;
    void SetServerVersion(const std::string& name);

    // The settings file's text: "kind" and the server's version first, then every field.
    std::string ToJson() const;
    // Replaces every field from a settings file's bytes as the desktop windows read them
    // (ReadKindSettingsFile: UTF-8, the size limit, messages naming the field), and only when
    // the form can show every value, with the server's version when the file names one; a bad
    // file changes nothing and fails with the message.
    void FromJson(const std::string& bytes);
    // The same for a file the user opened: its failure names the file as the windows do.
    void OpenFile(const std::string& fileName, const std::string& bytes);

    std::string Generate() const;
    std::vector<FindingEntry> Check(const std::string& codePage) const;
    // The check as what changed since the last call (every field with findings, the first
    // time): a keystroke mostly changes one field's findings, and the page redraws only those.
    CheckChangesEntry CheckChanges(const std::string& codePage);
    MenuEntry Menu(const std::string& codePage, int switchMask) const;
    PreviewEntry Preview(const std::string& codePage);
    PreviewEntry PressKey(int key, const std::string& codePage);

private:
    template <typename List>
    struct SettingsOf;
    template <typename... Kinds>
    struct SettingsOf<PluginKindList<Kinds...>> {
        using Type = std::variant<typename Kinds::Settings...>;
    };
    using AnySettings = typename SettingsOf<PluginKinds>::Type;

    template <typename Run>
    auto Visit(Run&& run) const;
    template <typename Value>
    void Set(const std::string& path, const Value& value);
    MenuContent Content(const MenuState& state) const;

    AnySettings settings_;
    AmxModXVersion server_ = DefaultAmxModXVersion;
    MenuSession preview_;
    std::map<std::string, std::vector<FindingEntry>> checked_; // by path, at the last CheckChanges
};

} // namespace brastel::page
