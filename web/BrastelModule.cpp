// SPDX-License-Identifier: GPL-3.0-or-later
// The WebAssembly module of the page: the table of plugin kinds with their fields as the windows
// show them, and for one kind's settings the plugin text, the check and the in-game menu. Every
// failure reaches the page as a JavaScript Error with the message as it stands.

#include "core/CharacterEncoding.h"
#include "core/FieldPath.h"
#include "core/SettingsJson.h"
#include "core/check/FieldInfo.h"
#include "core/MenuColourCodes.h"
#include "core/MenuSession.h"
#include "kinds/PluginKinds.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace brastel {

namespace {

using emscripten::val;

[[noreturn]] void ThrowToPage(const std::string& message)
{
    val::global("Error").new_(message).throw_();
    std::abort();  // throw_ does not return
}

// Runs work; a failure of the core reaches the page as an Error with its message.
template <typename Work>
auto PassedToPage(Work&& work)
{
    try {
        return work();
    } catch (const std::exception& failure) {
        ThrowToPage(failure.what());
    }
}

// The bytes of a plugin file of the text in the code page, and how many characters it lacks.
val EncodePluginText(const std::string& text, const std::string& codePage)
{
    const CharacterEncoding* encoding = FindCharacterEncoding(codePage);
    if (!encoding)
        ThrowToPage("unknown code page \"" + codePage + "\"");
    const PluginBytes encoded = EncodePluginBytes(text, *encoding);
    val result = val::object();
    const auto* bytes = reinterpret_cast<const unsigned char*>(encoded.bytes.data());
    result.set("bytes", val::global("Uint8Array").new_(emscripten::typed_memory_view(encoded.bytes.size(), bytes)));
    result.set("replaced", static_cast<double>(encoded.unheld));
    return result;
}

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
};

struct FieldEntry {
    std::string path;
    std::string group;
    int row = -1;
    std::string type;     // "text", "flag", "number"
    std::string label;
    std::string control;  // "edit", "digits", "check", "list", "index", "same", "none"
    std::string role;     // "text", "flag", "number", "health", "colour", "command", "hud", "dhud"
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
    std::string colour;  // its colour code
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
};

struct MenuEntry {
    std::vector<std::string> pages;
    bool hasHud = false;
    std::string hud;
    bool hasChat = false;
    std::string chat;
};

std::string ControlName(FieldControl control)
{
    switch (control) {
    case FieldControl::Edit: return "edit";
    case FieldControl::DigitsEdit: return "digits";
    case FieldControl::CheckBox: return "check";
    case FieldControl::EditableList: return "list";
    case FieldControl::ChoiceIndex: return "index";
    case FieldControl::SameList: return "same";
    case FieldControl::None: return "none";
    }
    return "edit";
}

std::string RoleName(FieldRole role)
{
    switch (role) {
    case FieldRole::Text: return "text";
    case FieldRole::AccessFlag: return "flag";
    case FieldRole::WholeNumber: return "number";
    case FieldRole::Health: return "health";
    case FieldRole::ColourCode: return "colour";
    case FieldRole::ChatCommand: return "command";
    case FieldRole::HudText: return "hud";
    case FieldRole::DirectorHudText: return "dhud";
    }
    return "text";
}

std::string TypeName(FieldInfo::Type type)
{
    switch (type) {
    case FieldInfo::Type::Text: return "text";
    case FieldInfo::Type::Flag: return "flag";
    case FieldInfo::Type::Number: return "number";
    }
    return "text";
}

FieldEntry EntryOf(const FieldInfo& field)
{
    FieldEntry entry;
    entry.path = field.path;
    entry.group = field.group;
    entry.row = field.row;
    entry.type = TypeName(field.type);
    entry.label = field.look.label;
    entry.control = ControlName(field.look.control);
    entry.role = RoleName(field.look.role);
    for (std::string_view choice : field.look.choices)
        entry.choices.emplace_back(choice);
    entry.listKey = std::string(field.look.listKey);
    entry.reveals = std::string(field.look.reveals);
    entry.clears = std::string(field.look.clears);
    entry.defaultText = field.defaultText;
    entry.defaultFlag = field.defaultFlag;
    entry.defaultNumber = field.defaultNumber;
    entry.minimum = field.range.minimum;
    entry.maximum = field.range.maximum;
    return entry;
}

std::vector<KindEntry> Kinds()
{
    std::vector<KindEntry> kinds;
    ForEachPluginKind([&]<typename Kind>() {
        KindEntry entry{std::string(Kind::Name), std::string(Kind::Captions.button), std::string(Kind::Captions.title),
                        std::string(Kind::Captions.create), std::string(Kind::Captions.save), HasMenu<Kind>, {}};
        for (const FieldGroupLook& group : Kind::Captions.groups)
            entry.groups.push_back({std::string(group.key), std::string(group.title)});
        kinds.push_back(std::move(entry));
    });
    return kinds;
}

// Calls visit.template operator()<Kind>() for the kind named name; an unknown name fails.
template <typename Visitor>
void WithKind(const std::string& name, Visitor&& visit)
{
    if (!VisitPluginKind(name, visit))
        ThrowToPage("unknown kind \"" + name + "\"");
}

std::vector<FieldEntry> Fields(const std::string& kind)
{
    std::vector<FieldEntry> entries;
    WithKind(kind, [&]<typename Kind>() {
        for (const FieldInfo& field : KindFields<Kind>())
            entries.push_back(EntryOf(field));
    });
    return entries;
}

// The code pages the portable core writes plugin files in, UTF-8 first.
std::vector<std::string> CodePages()
{
    return {std::string(Utf8Encoding().Name()), std::string(Windows1251Encoding().Name())};
}

// The colour code ("\\w") of a colour.
std::string CodeOf(MenuColour colour)
{
    for (std::string_view code : MenuColourEntries) {
        if (MenuCodeColour(static_cast<unsigned char>(code[1])) == colour)
            return std::string(code);
    }
    return "\\w";
}

// The colour lists' entries with the colours the client draws them in.
std::vector<ColourEntry> MenuColours()
{
    std::vector<ColourEntry> colours;
    for (std::string_view code : MenuColourEntries) {
        const Rgb rgb = MenuColourRgb(*MenuCodeColour(static_cast<unsigned char>(code[1])));
        colours.push_back({std::string(code), rgb.red, rgb.green, rgb.blue});
    }
    return colours;
}

std::vector<ScreenLine> ScreenLines(const std::string& page)
{
    std::vector<ScreenLine> lines;
    for (const MenuLine& line : ReadMenuColours(page)) {
        ScreenLine screenLine{{}, line.key};
        for (const MenuRun& run : line.runs)
            screenLine.runs.push_back({run.text, CodeOf(run.colour), run.right});
        lines.push_back(std::move(screenLine));
    }
    return lines;
}

const CharacterEncoding& EncodingNamed(const std::string& codePage)
{
    const CharacterEncoding* encoding = FindCharacterEncoding(codePage);
    if (!encoding)
        ThrowToPage("unknown code page \"" + codePage + "\"");
    return *encoding;
}

MenuState StateOf(int switchMask)
{
    MenuState state;
    for (int row = 0; row < MenuSwitchRows; ++row)
        state.switchOn[static_cast<std::size_t>(row)] = (switchMask >> row) & 1;
    return state;
}

// One field's value as the page shows it.
struct ValueEntry {
    std::string path;
    std::string text;
    bool flag = false;
    int number = 0;
};

// Puts value into the field at path of record; false when no field has that path.
template <typename Record, typename Value>
bool AssignField(Record& record, const std::string& path, const Value& value)
{
    bool found = false;
    ForEachField(record, [&](const std::string& fieldPath, auto& field, auto... range) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if (found || fieldPath != path)
            return;
        found = true;
        if constexpr (!std::is_same_v<Field, Value>) {
            ThrowToPage("the field \"" + path + "\" takes another type of value");
        } else {
            const Field assigned = value;
            if constexpr (sizeof...(range) == 1) {
                const IntRange allowed = (range, ...);
                if (assigned < allowed.minimum || assigned > allowed.maximum)
                    ThrowToPage(path + ": " + std::to_string(assigned) + " is out of range");
            }
            field = assigned;
        }
    });
    return found;
}

// One kind's settings as the page holds them.
class PageSettings {
private:
    template <typename List>
    struct SettingsOf;
    template <typename... Kinds>
    struct SettingsOf<PluginKindList<Kinds...>> {
        using Type = std::variant<typename Kinds::Settings...>;
    };
    using AnySettings = typename SettingsOf<PluginKinds>::Type;

    // Calls run.template operator()<Kind>(settings) with the kind whose settings are held.
    template <typename Run>
    auto Visit(Run&& run) const
    {
        return std::visit(
            [&](const auto& settings) {
                using Settings = std::decay_t<decltype(settings)>;
                std::optional<decltype(run.template operator()<MenuPluginKind>(std::declval<const MenuSettings&>()))> result;
                ForEachPluginKind([&]<typename Kind>() {
                    if constexpr (std::is_same_v<typename Kind::Settings, Settings>)
                        result = run.template operator()<Kind>(settings);
                });
                return std::move(*result);
            },
            settings_);
    }

    template <typename Value>
    void Set(const std::string& path, const Value& value)
    {
        std::visit(
            [&](auto& settings) {
                if (!AssignField(settings, path, value))
                    ThrowToPage("unknown field \"" + path + "\"");
            },
            settings_);
    }

    MenuContent Content(const MenuState& state) const
    {
        return Visit([&]<typename Kind>(const typename Kind::Settings& settings) {
            if constexpr (HasMenu<Kind>)
                return Kind::Menu(settings, state);
            else
                return MenuContent{};
        });
    }


public:
    explicit PageSettings(const std::string& kind)
    {
        WithKind(kind, [&]<typename Kind>() { settings_ = typename Kind::Settings{}; });
    }

    void SetText(const std::string& path, const std::string& text) { Set(path, text); }
    void SetFlag(const std::string& path, bool flag) { Set(path, flag); }
    void SetNumber(const std::string& path, int number) { Set(path, number); }

    std::vector<ValueEntry> Values() const
    {
        std::vector<ValueEntry> values;
        std::visit(
            [&](const auto& settings) {
                ForEachField(settings, [&](const std::string& path, const auto& field, auto...) {
                    using Field = std::remove_cvref_t<decltype(field)>;
                    ValueEntry entry{path, {}, false, 0};
                    if constexpr (std::is_same_v<Field, std::string>)
                        entry.text = field;
                    else if constexpr (std::is_same_v<Field, bool>)
                        entry.flag = field;
                    else
                        entry.number = field;
                    values.push_back(std::move(entry));
                });
            },
            settings_);
        return values;
    }

    // The settings file's text: "kind" first, then every field.
    std::string ToJson() const
    {
        return Visit([]<typename Kind>(const typename Kind::Settings& settings) {
            return KindSettingsToJson<Kind>(settings);
        });
    }

    // Replaces every field from a settings file's text; a bad file changes nothing and fails
    // with the message that names the key, as brastel-gen and the desktop give it.
    void FromJson(const std::string& json)
    {
        std::visit(
            [&](auto& settings) {
                using Settings = std::decay_t<decltype(settings)>;
                ForEachPluginKind([&]<typename Kind>() {
                    if constexpr (std::is_same_v<typename Kind::Settings, Settings>)
                        settings = PassedToPage([&] { return ReadKindSettingsJson<Kind>(json); });
                });
            },
            settings_);
    }

    std::string Generate() const
    {
        return Visit([]<typename Kind>(const typename Kind::Settings& settings) { return Kind::Generate(settings); });
    }

    std::vector<FindingEntry> Check(const std::string& codePage) const
    {
        const CharacterEncoding& encoding = EncodingNamed(codePage);
        const std::vector<Finding> findings = Visit([&]<typename Kind>(const typename Kind::Settings& settings) {
            return Kind::Check(settings, encoding);
        });
        std::vector<FindingEntry> entries;
        for (const Finding& finding : findings)
            entries.push_back({std::string(SeverityName(finding.severity)), finding.code, finding.path, finding.message});
        return entries;
    }

    MenuEntry Menu(const std::string& codePage, int switchMask) const
    {
        const MenuContent content = Content(StateOf(switchMask));
        MenuEntry entry;
        entry.pages = BuildMenuPages(content, EncodingNamed(codePage));
        entry.hasHud = content.hudMessage.has_value();
        entry.hud = content.hudMessage.value_or(std::string());
        entry.hasChat = content.chatMessage.has_value();
        entry.chat = content.chatMessage.value_or(std::string());
        return entry;
    }

    PreviewEntry Preview(const std::string& codePage)
    {
        const CharacterEncoding& encoding = EncodingNamed(codePage);
        preview_.Show(Content(preview_.State()), encoding);
        PreviewEntry entry;
        entry.open = preview_.IsOpen();
        entry.page = preview_.Page();
        entry.pageCount = preview_.PageCount();
        entry.pageText = preview_.PageText();
        entry.pageBytes = static_cast<int>(MeasureText(entry.pageText, encoding).bytes);
        entry.lines = entry.pageText.empty() ? std::vector<ScreenLine>{} : ScreenLines(entry.pageText);
        const MenuContent& content = preview_.Content();
        entry.hasHud = content.hudMessage.has_value();
        entry.hud = content.hudMessage.value_or(std::string());
        entry.hasChat = content.chatMessage.has_value();
        entry.chat = content.chatMessage.value_or(std::string());
        entry.lastChoice = preview_.LastChoice();
        return entry;
    }

    PreviewEntry PressKey(int key, const std::string& codePage)
    {
        if (key < 0 || key > 9)
            ThrowToPage("no number key " + std::to_string(key));
        preview_.PressKey(key);
        return Preview(codePage);
    }

private:
    AnySettings settings_;
    MenuSession preview_;
};

} // namespace

} // namespace brastel

EMSCRIPTEN_BINDINGS(brastel)
{
    using namespace emscripten;
    using namespace brastel;

    value_object<GroupEntry>("GroupEntry").field("key", &GroupEntry::key).field("title", &GroupEntry::title);
    register_vector<GroupEntry>("GroupList");
    value_object<KindEntry>("KindEntry")
        .field("name", &KindEntry::name)
        .field("button", &KindEntry::button)
        .field("title", &KindEntry::title)
        .field("create", &KindEntry::create)
        .field("save", &KindEntry::save)
        .field("hasMenu", &KindEntry::hasMenu)
        .field("groups", &KindEntry::groups);
    register_vector<KindEntry>("KindList");
    register_vector<std::string>("TextList");
    value_object<FieldEntry>("FieldEntry")
        .field("path", &FieldEntry::path)
        .field("group", &FieldEntry::group)
        .field("row", &FieldEntry::row)
        .field("type", &FieldEntry::type)
        .field("label", &FieldEntry::label)
        .field("control", &FieldEntry::control)
        .field("role", &FieldEntry::role)
        .field("choices", &FieldEntry::choices)
        .field("listKey", &FieldEntry::listKey)
        .field("reveals", &FieldEntry::reveals)
        .field("clears", &FieldEntry::clears)
        .field("defaultText", &FieldEntry::defaultText)
        .field("defaultFlag", &FieldEntry::defaultFlag)
        .field("defaultNumber", &FieldEntry::defaultNumber)
        .field("minimum", &FieldEntry::minimum)
        .field("maximum", &FieldEntry::maximum);
    register_vector<FieldEntry>("FieldList");
    value_object<FindingEntry>("FindingEntry")
        .field("severity", &FindingEntry::severity)
        .field("code", &FindingEntry::code)
        .field("path", &FindingEntry::path)
        .field("message", &FindingEntry::message);
    register_vector<FindingEntry>("FindingList");
    value_object<ValueEntry>("ValueEntry")
        .field("path", &ValueEntry::path)
        .field("text", &ValueEntry::text)
        .field("flag", &ValueEntry::flag)
        .field("number", &ValueEntry::number);
    register_vector<ValueEntry>("ValueList");
    value_object<ColourEntry>("ColourEntry")
        .field("code", &ColourEntry::code)
        .field("red", &ColourEntry::red)
        .field("green", &ColourEntry::green)
        .field("blue", &ColourEntry::blue);
    register_vector<ColourEntry>("ColourList");
    value_object<MenuEntry>("MenuEntry")
        .field("pages", &MenuEntry::pages)
        .field("hasHud", &MenuEntry::hasHud)
        .field("hud", &MenuEntry::hud)
        .field("hasChat", &MenuEntry::hasChat)
        .field("chat", &MenuEntry::chat);
    value_object<ScreenRun>("ScreenRun")
        .field("text", &ScreenRun::text)
        .field("colour", &ScreenRun::colour)
        .field("right", &ScreenRun::right);
    register_vector<ScreenRun>("RunList");
    value_object<ScreenLine>("ScreenLine")
        .field("runs", &ScreenLine::runs)
        .field("key", &ScreenLine::key);
    register_vector<ScreenLine>("LineList");
    value_object<PreviewEntry>("PreviewEntry")
        .field("open", &PreviewEntry::open)
        .field("page", &PreviewEntry::page)
        .field("pageCount", &PreviewEntry::pageCount)
        .field("pageText", &PreviewEntry::pageText)
        .field("pageBytes", &PreviewEntry::pageBytes)
        .field("pageLimit", &PreviewEntry::pageLimit)
        .field("lines", &PreviewEntry::lines)
        .field("hasHud", &PreviewEntry::hasHud)
        .field("hud", &PreviewEntry::hud)
        .field("hasChat", &PreviewEntry::hasChat)
        .field("chat", &PreviewEntry::chat)
        .field("lastChoice", &PreviewEntry::lastChoice);

    function("kinds", &Kinds);
    function("fields", &Fields);
    function("menuColours", &MenuColours);
    function("encodePluginText", &EncodePluginText);
    function("codePages", &CodePages);
    class_<PageSettings>("Settings")
        .constructor<std::string>()
        .function("setText", &PageSettings::SetText)
        .function("setFlag", &PageSettings::SetFlag)
        .function("setNumber", &PageSettings::SetNumber)
        .function("values", &PageSettings::Values)
        .function("toJson", &PageSettings::ToJson)
        .function("fromJson", &PageSettings::FromJson)
        .function("generate", &PageSettings::Generate)
        .function("check", &PageSettings::Check)
        .function("menu", &PageSettings::Menu)
        .function("preview", &PageSettings::Preview)
        .function("pressKey", &PageSettings::PressKey);
}
