// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/PageSettings.h"

#include "core/CharacterEncoding.h"
#include "core/check/CheckTexts.h"
#include "core/Error.h"
#include "core/FieldPath.h"
#include "core/GameText.h"
#include "core/MenuColourCodes.h"
#include "core/Messages.h"
#include "core/SettingsJson.h"

#include <map>
#include <optional>
#include <type_traits>
#include <utility>

namespace brastel::page {

namespace {

// A call the page should never make: an unknown kind, field or key.
[[noreturn]] void Refuse(const std::string& message)
{
    throw Error(ErrorKind::Usage, message);
}

std::string ControlName(FieldControl control)
{
    switch (control) {
    case FieldControl::Edit:
        return "edit";
    case FieldControl::DigitsEdit:
        return "digits";
    case FieldControl::CheckBox:
        return "check";
    case FieldControl::EditableList:
        return "list";
    case FieldControl::ChoiceIndex:
        return "index";
    case FieldControl::SameList:
        return "same";
    case FieldControl::None:
        return "none";
    }
    return "edit";
}

std::string RoleName(FieldRole role)
{
    switch (role) {
    case FieldRole::Text:
        return "text";
    case FieldRole::AccessFlag:
        return "flag";
    case FieldRole::WholeNumber:
        return "number";
    case FieldRole::Health:
        return "health";
    case FieldRole::ColourCode:
        return "colour";
    case FieldRole::ChatCommand:
        return "command";
    case FieldRole::HudText:
        return "hud";
    case FieldRole::DirectorHudText:
        return "dhud";
    }
    return "text";
}

std::string TypeName(FieldInfo::Type type)
{
    switch (type) {
    case FieldInfo::Type::Text:
        return "text";
    case FieldInfo::Type::Flag:
        return "flag";
    case FieldInfo::Type::Number:
        return "number";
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

// Calls visit.template operator()<Kind>() for the kind named name; an unknown name fails.
template <typename Visitor>
void WithKind(const std::string& name, Visitor&& visit)
{
    if (!VisitPluginKind(name, visit))
        Refuse("unknown kind \"" + name + "\"");
}

const CharacterEncoding& EncodingNamed(const std::string& codePage)
{
    const CharacterEncoding* encoding = FindCharacterEncoding(codePage);
    if (!encoding)
        throw Error(ErrorKind::Settings, "unknown code page \"" + codePage + "\"");
    return *encoding;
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

MenuState StateOf(int switchMask)
{
    MenuState state;
    for (int row = 0; row < MenuSwitchRows; ++row)
        state.switchOn[static_cast<std::size_t>(row)] = (switchMask >> row) & 1;
    return state;
}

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
            Refuse("the field \"" + path + "\" takes another type of value");
        } else {
            const Field assigned = value;
            if constexpr (sizeof...(range) == 1) {
                const IntRange allowed = (range, ...);
                if (assigned < allowed.minimum || assigned > allowed.maximum)
                    Refuse(path + ": " + std::to_string(assigned) + " is out of range");
            }
            field = assigned;
        }
    });
    return found;
}

// Throws FieldNotShowable unless the form shows every field as the record holds it: a field
// read from another field's list (a VIP row's weapon) must be the index of that field's text
// among the list's entries, as the desktop window reads it back.
template <typename Kind>
void RequireShowable(const typename Kind::Settings& settings)
{
    std::map<std::string, std::string> texts;
    std::map<std::string, int> numbers;
    ForEachField(settings, [&](const std::string& path, const auto& field, auto...) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::string>)
            texts[path] = field;
        else if constexpr (std::is_same_v<Field, int>)
            numbers[path] = field;
    });
    for (const FieldInfo& field : KindFields<Kind>()) {
        if (field.look.control != FieldControl::SameList)
            continue;
        const std::string prefix = field.path.substr(0, field.path.rfind('.') + 1);
        const std::string& text = texts[prefix + std::string(field.look.listKey)];
        int index = -1;
        for (std::size_t entry = 0; entry < field.look.choices.size(); ++entry) {
            if (field.look.choices[entry] == text)
                index = static_cast<int>(entry);
        }
        if (numbers[field.path] != index)
            throw FieldNotShowable(SettingsFileFieldName<Kind>(field.path));
    }
}

} // namespace

std::vector<KindEntry> Kinds()
{
    std::vector<KindEntry> kinds;
    ForEachPluginKind([&]<typename Kind>() {
        KindEntry entry{std::string(Kind::Name),
                        std::string(Kind::Captions.button),
                        std::string(Kind::Captions.title),
                        std::string(Kind::Captions.create),
                        std::string(Kind::Captions.save),
                        HasMenu<Kind>,
                        {},
                        std::string(Kind::Captions.help),
                        std::string(Kind::Captions.link.caption),
                        std::string(Kind::Captions.link.address)};
        for (const FieldGroupLook& group : Kind::Captions.groups)
            entry.groups.push_back({std::string(group.key), std::string(group.title)});
        kinds.push_back(std::move(entry));
    });
    return kinds;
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

std::vector<std::string> CodePages()
{
    return {std::string(Utf8Encoding().Name()), std::string(Windows1251Encoding().Name())};
}

std::vector<ColourEntry> MenuColours()
{
    std::vector<ColourEntry> colours;
    for (std::string_view code : MenuColourEntries) {
        const Rgb rgb = MenuColourRgb(*MenuCodeColour(static_cast<unsigned char>(code[1])));
        colours.push_back({std::string(code), rgb.red, rgb.green, rgb.blue});
    }
    return colours;
}

EncodedPlugin EncodePluginText(const std::string& text, const std::string& codePage)
{
    PluginBytes encoded = EncodePluginBytes(text, EncodingNamed(codePage));
    return {std::move(encoded.bytes), static_cast<int>(encoded.unheld)};
}

std::string CheckSummary(int errors, int warnings, bool handEdited, bool stale)
{
    return CheckSummaryLine({std::size_t(errors), std::size_t(warnings), handEdited, stale, false});
}

void UseRussian(bool russian)
{
    SetMessageLanguage(russian ? MessageLanguage::Russian : MessageLanguage::English);
}

CheckTextsEntry CheckTexts()
{
    return {StaleCodeNote(), HandEditedNote(), StaleSaveQuestion()};
}

// Calls run.template operator()<Kind>(settings) with the kind whose settings are held.
template <typename Run>
auto PageSettings::Visit(Run&& run) const
{
    return std::visit(
        [&](const auto& settings) {
            using Settings = std::decay_t<decltype(settings)>;
            std::optional<decltype(run.template operator()<MenuPluginKind>(
                std::declval<const MenuSettings&>()))>
                result;
            ForEachPluginKind([&]<typename Kind>() {
                if constexpr (std::is_same_v<typename Kind::Settings, Settings>)
                    result = run.template operator()<Kind>(settings);
            });
            return std::move(*result);
        },
        settings_);
}

template <typename Value>
void PageSettings::Set(const std::string& path, const Value& value)
{
    std::visit(
        [&](auto& settings) {
            if (!AssignField(settings, path, value))
                Refuse("unknown field \"" + path + "\"");
        },
        settings_);
}

MenuContent PageSettings::Content(const MenuState& state) const
{
    return Visit([&]<typename Kind>(const typename Kind::Settings& settings) {
        if constexpr (HasMenu<Kind>)
            return Kind::Menu(settings, state);
        else
            return MenuContent{};
    });
}

PageSettings::PageSettings(const std::string& kind)
{
    WithKind(kind, [&]<typename Kind>() { settings_ = typename Kind::Settings{}; });
}

void PageSettings::SetText(const std::string& path, const std::string& text)
{
    Set(path, text);
}

void PageSettings::SetFlag(const std::string& path, bool flag)
{
    Set(path, flag);
}

void PageSettings::SetNumber(const std::string& path, int number)
{
    Set(path, number);
}

std::vector<ValueEntry> PageSettings::Values() const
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

std::string PageSettings::ServerVersion() const
{
    return std::string(AmxModXVersionName(server_));
}

void PageSettings::SetServerVersion(const std::string& name)
{
    const std::optional<AmxModXVersion> version = AmxModXVersionNamed(name);
    if (!version)
        Refuse("unknown AMX Mod X version \"" + name + "\"");
    server_ = *version;
}

std::string PageSettings::ToJson() const
{
    return Visit([this]<typename Kind>(const typename Kind::Settings& settings) {
        return KindSettingsToJson<Kind>(settings, server_);
    });
}

void PageSettings::FromJson(const std::string& bytes)
{
    std::visit(
        [&](auto& settings) {
            using Settings = std::decay_t<decltype(settings)>;
            ForEachPluginKind([&]<typename Kind>() {
                if constexpr (std::is_same_v<typename Kind::Settings, Settings>) {
                    auto read = ReadKindSettingsFileContent<Kind>(bytes);
                    RequireShowable<Kind>(read.settings);
                    settings = std::move(read.settings);
                    if (read.server)
                        server_ = *read.server;
                }
            });
        },
        settings_);
}

void PageSettings::OpenFile(const std::string& fileName, const std::string& bytes)
{
    try {
        FromJson(bytes);
    } catch (const Error& error) {
        throw SettingsFileNotOpened(fileName, error);
    }
}

std::string PageSettings::Generate() const
{
    return Visit([this]<typename Kind>(const typename Kind::Settings& settings) {
        return GeneratePluginFor<Kind>(settings, server_);
    });
}

std::vector<FindingEntry> PageSettings::Check(const std::string& codePage) const
{
    const CharacterEncoding& encoding = EncodingNamed(codePage);
    const std::vector<Finding> findings = Visit([&]<typename Kind>(const typename Kind::Settings& settings) {
        return Kind::Check(settings, encoding);
    });
    std::vector<FindingEntry> entries;
    for (const Finding& finding : findings)
        entries.push_back(
            {std::string(SeverityName(finding.severity)), finding.code, finding.path, finding.message});
    return entries;
}

CheckChangesEntry PageSettings::CheckChanges(const std::string& codePage)
{
    CheckChangesEntry changes;
    std::map<std::string, std::vector<FindingEntry>> byPath;
    for (FindingEntry& finding : Check(codePage)) {
        ++(finding.severity == SeverityName(Severity::Error) ? changes.errors : changes.warnings);
        byPath[finding.path].push_back(std::move(finding));
    }
    for (const auto& [path, findings] : byPath) {
        const auto before = checked_.find(path);
        if (before == checked_.end() || before->second != findings)
            changes.changed.push_back({path, findings});
    }
    for (const auto& [path, findings] : checked_)
        if (!byPath.contains(path))
            changes.changed.push_back({path, {}});
    checked_ = std::move(byPath);
    return changes;
}

MenuEntry PageSettings::Menu(const std::string& codePage, int switchMask) const
{
    const MenuContent content = Content(StateOf(switchMask));
    MenuEntry entry;
    const CharacterEncoding& encoding = EncodingNamed(codePage);
    entry.pages = BuildMenuPages(content, encoding);
    entry.hasHud = content.hudMessage.has_value();
    entry.hud = ShownGameText(content.hudMessage.value_or(std::string()), encoding);
    entry.hasChat = content.chatMessage.has_value();
    entry.chat = ShownGameText(content.chatMessage.value_or(std::string()), encoding);
    return entry;
}

PreviewEntry PageSettings::Preview(const std::string& codePage)
{
    const CharacterEncoding& encoding = EncodingNamed(codePage);
    preview_.Show(Content(preview_.State()), encoding);
    PreviewEntry entry;
    entry.open = preview_.IsOpen();
    entry.page = preview_.Page();
    entry.pageCount = preview_.PageCount();
    entry.pageText = preview_.PageText();
    entry.pageBytes = static_cast<int>(preview_.PageBytes());
    entry.lines = entry.pageText.empty() ? std::vector<ScreenLine>{} : ScreenLines(entry.pageText);
    entry.hasHud = preview_.HudText().has_value();
    entry.hud = preview_.HudText().value_or(std::string());
    entry.hasChat = preview_.ChatText().has_value();
    entry.chat = preview_.ChatText().value_or(std::string());
    entry.lastChoice = preview_.LastChoice();
    entry.status = preview_.Status(codePage);
    return entry;
}

PreviewEntry PageSettings::PressKey(int key, const std::string& codePage)
{
    if (key < 0 || key > 9)
        Refuse("no number key " + std::to_string(key));
    preview_.PressKey(key);
    return Preview(codePage);
}

} // namespace brastel::page
