// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/server/PackageReadme.h"

#include "pawn/PawnExpression.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace brastel {

namespace {

// The modules of AMX Mod X whose include file has the module's name and asks for it.
constexpr std::array<std::string_view, 10> ModuleIncludes = {
    "cstrike", "csx", "engine", "fakemeta", "fun", "geoip", "hamsandwich", "nvault", "regex", "sockets",
};

// users.ini knows the letters "a" to "z": bits 0 to 25.
constexpr int FlagLetterCount = 26;

// The line feed is left out on purpose: AccessFlagsOfSource skips blanks with this and must stay
// on its line. The carriage return counts, so lines ending in CR LF trim cleanly.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Returns a view into the same characters, so the result lives only as long as the text it was cut
// from. Text of blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A linear search instead of a set keeps the order of first mention, which the note prints.
void AddOnce(std::vector<std::string>& list, std::string_view item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.emplace_back(item);
}

// The include file that a line names, without folder and ".inc"; empty for another line.
std::string_view IncludedFile(std::string_view line)
{
    line = TrimBlanks(line);
    for (const std::string_view directive : {std::string_view("#include"), std::string_view("#tryinclude")}) {
        if (!line.starts_with(directive))
            continue;
        // No blank is required after the directive, so "#include<fun>" is read too. A directive
        // with nothing after it gives an empty name, which matches no module.
        std::string_view name = TrimBlanks(line.substr(directive.size()));
        if (!name.empty() && (name.front() == '<' || name.front() == '"')) {
            const char close = name.front() == '<' ? '>' : '"';
            name.remove_prefix(1);
            // Without a closing mark find() gives npos, and the rest of the line is kept as the
            // name.
            name = name.substr(0, name.find(close));
        } else {
            // A bare name also stops at a slash, so a comment written right after it is not taken
            // in.
            name = name.substr(0, name.find_first_of(" \t/"));
        }
        // Without a folder find_last_of() gives npos, and npos + 1 wraps to 0, so the whole name
        // stays; "sub/fun.inc" in brackets becomes "fun.inc" and then "fun".
        name = name.substr(name.find_last_of("/\\") + 1);
        if (name.ends_with(".inc"))
            name.remove_suffix(4);
        return name;
    }
    return {};
}

// The text without one pair of brackets around the whole of it: the access test puts a flag in
// brackets when it is more than a name or a number (core/AccessFlagTest.h).
std::string_view WithoutOuterBrackets(std::string_view text)
{
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return text;
    int depth = 0;
    // The loop stops short of the last character, so the depth can reach 0 only if the first
    // bracket closes early. In "(A | B)" it stays at 1 and the pair is removed.
    for (std::size_t index = 0; index + 1 < text.size(); ++index) {
        if (text[index] == '(')
            ++depth;
        else if (text[index] == ')' && --depth == 0)
            return text; // "(a) | (b)": the first bracket closes before the end
    }
    return TrimBlanks(text.substr(1, text.size() - 2));
}

// The value of a flag as a Pawn constant expression with the admin flag constants.
std::optional<std::int64_t> FlagValue(std::string_view flag)
{
    const pawn::ExpressionReading reading = pawn::ReadExpression(flag);
    // No value is not the same as zero: AddAccess words the two cases differently.
    if (reading.verdict == pawn::Verdict::Fails || reading.outsideCell)
        return std::nullopt;
    return reading.value;
}

// Lines of the note, joined with CR LF.
class Note {
public:
    Note& operator<<(std::string_view line)
    {
        text_ += line;
        text_ += "\r\n";
        return *this;
    }
    // Moves the text out, so this must be the last call on a note.
    std::string Take() { return std::move(text_); }

private:
    std::string text_ = "\xEF\xBB\xBF";
};

std::string Joined(const std::vector<std::string>& items, std::string_view separator)
{
    std::string text;
    for (const std::string& item : items) {
        if (!text.empty())
            text += separator;
        text += item;
    }
    return text;
}

// Writes one paragraph for each flag, after a blank line: the flag is zero, or it has no letters,
// or the users.ini line can be given. Without flags the note gets nothing.
void AddAccess(Note& note, const std::vector<std::string>& flags)
{
    for (const std::string& flag : flags) {
        note << "";
        const std::optional<std::int64_t> value = FlagValue(flag);
        const std::optional<std::string> letters = AccessFlagLetters(flag);
        // Zero has to be tested first: AccessFlagLetters gives nothing for it as well, and the
        // note would then send the admin looking for letters that do not exist.
        if (value && *value == 0) {
            note << "Доступ: флаг «" + flag +
                        "» равен нулю, и проверка доступа не пропустит ни одного игрока.";
            continue;
        }
        if (!letters) {
            note << "Доступ: флаг «" + flag + "» не переводится в буквы users.ini сам; буквы флагов";
            note << "перечислены в начале addons/amxmodx/configs/users.ini.";
            continue;
        }
        std::string which = "буква " + *letters;
        // The test is a bitwise AND, so one shared bit is enough to pass. A flag of value 3 has
        // the letters "ab" and is listed as "a, b" with the remark that either will do.
        if (letters->size() > 1) {
            std::vector<std::string> each;
            for (const char letter : *letters)
                each.emplace_back(1, letter);
            which = "буквы " + Joined(each, ", ") + ": хватит любой";
        }
        note << "Доступ: проверка доступа пропускает игроков с флагом " + flag + " (" + which + ").";
        note << "Чтобы дать игроку доступ, добавьте в addons/amxmodx/configs/users.ini строку с его";
        note << "SteamID (его покажет команда status в консоли игры):";
        // The letters go in unseparated, as users.ini takes them, unlike the list with commas
        // above.
        note << "\"STEAM_0:0:12345678\" \"\" \"" + *letters + "\" \"ce\"";
    }
}

} // namespace

std::vector<std::string> SourceModules(std::string_view source)
{
    std::vector<std::string> modules;
    while (!source.empty()) {
        const std::size_t end = source.find('\n');
        const std::string_view file = IncludedFile(source.substr(0, end));
        // The last line may have no line feed; npos + 1 would be 0, nothing would be removed and
        // the loop would not end.
        source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
        // Include files outside the list, such as amxmodx itself, need no module and are passed
        // over.
        if (std::find(ModuleIncludes.begin(), ModuleIncludes.end(), file) != ModuleIncludes.end())
            AddOnce(modules, file);
    }
    return modules;
}

std::vector<std::string> AccessFlagsOfSource(std::string_view source)
{
    static constexpr std::string_view Call = "get_user_flags(";
    std::vector<std::string> flags;
    for (std::size_t at = source.find(Call); at != std::string_view::npos; at = source.find(Call, at + 1)) {
        std::size_t index = source.find(')', at);
        // With no closing bracket in the rest of the source, no later call can have one either.
        if (index == std::string_view::npos)
            break;
        ++index;
        while (index < source.size() && IsBlank(source[index]))
            ++index;
        // A double "&&" joins two conditions and names no flag, so only a single "&" goes on.
        if (index >= source.size() || source[index] != '&' ||
            (index + 1 < source.size() && source[index + 1] == '&'))
            continue;
        const std::size_t begin = index + 1;
        // Counts the brackets opened inside the flag; a closing one at depth 0 belongs to the
        // surrounding test. In "if (get_user_flags(id) & (A | B))" the flag's own pair goes to 1
        // and back to 0, the next bracket stops the loop, and "(A | B)" is stored as "A | B". A
        // line feed ends the flag too.
        int depth = 0;
        std::size_t end = begin;
        for (; end < source.size() && source[end] != '\n'; ++end) {
            if (source[end] == '(')
                ++depth;
            else if (source[end] == ')' && depth-- == 0)
                break;
        }
        const std::string_view flag = WithoutOuterBrackets(TrimBlanks(source.substr(begin, end - begin)));
        if (!flag.empty())
            AddOnce(flags, flag);
    }
    return flags;
}

std::optional<std::string> AccessFlagLetters(std::string_view flag)
{
    const std::optional<std::int64_t> value = FlagValue(flag);
    // The upper limit is 1 << 26, the first value with a bit beyond "z". Negative values have to
    // go as well, since their sign bit has no letter.
    if (!value || *value <= 0 || *value >= (std::int64_t(1) << FlagLetterCount))
        return std::nullopt;
    std::string letters;
    // Goes from the lowest bit up, so the letters come out in alphabetical order: 9 has bits 0 and
    // 3 and gives "ad".
    for (int bit = 0; bit < FlagLetterCount; ++bit) {
        if (*value & (std::int64_t(1) << bit))
            letters += char('a' + bit);
    }
    return letters;
}

// Builds the note from top to bottom: contents, numbered steps, modules, access. The plugin's
// compiled flag decides whether the .amxx is listed or a compiling step is added.
std::string PackageReadme(const ServerPlugin& plugin)
{
    const std::string& name = plugin.name;
    const std::string binary = PluginBinaryPath(name);
    const std::string entry = PluginListEntry(name);
    Note note;
    note << "Плагин " + name + " для AMX Mod X";
    note << "";
    note << "В архиве:";
    if (plugin.compiled)
        note << "  " + binary + " — плагин;";
    note << "  " + PluginSourcePath(name) + " — его исходный код;";
    note << "  " + std::string(PluginListPath) + " — список плагинов из Brastel:";
    note << "    AMX Mod X читает его после plugins.ini, так что plugins.ini править не нужно.";
    note << "";
    note << "Как поставить:";
    int step = 0;
    // Each call takes the next number, so uploading is step 1 for a compiled plugin and step 2
    // when compiling comes before it. Call it once per step, in printed order.
    const auto next = [&] { return std::to_string(++step) + ". "; };
    if (!plugin.compiled) {
        note << next() +
                    "Скомпилируйте плагин компилятором AMX Mod X той же версии, что на сервере: он лежит";
        note << "   в папке addons/amxmodx/scripting пакета AMX Mod X. На Windows перетащите " + name +
                    ".sma";
        note << "   на compile.exe (готовый файл появится в папке compiled рядом с ним), на Linux выполните";
        note << "   ./amxxpc " + name + ".sma -o" + name + ".amxx";
        note << "   Положите " + name + ".amxx в папку addons/amxmodx/plugins распакованного архива.";
    }
    note << next() + "Загрузите папку addons из архива в папку игры на сервере, cstrike (в ней уже есть";
    note << "   папка addons): файлы других плагинов останутся как были. Если на сервере уже есть";
    note << "   " + std::string(PluginListPath) + " (с плагинами, поставленными из";
    note << "   Brastel раньше), не заменяйте его, а допишите в его конец строку";
    note << "   " + entry;
    note << next() + "Смените карту (или перезапустите сервер): плагин заработает со следующей карты.";
    note << "   Команда amxx plugins в консоли сервера покажет его в списке.";
    note << "";

    // A module list that is set wins even when it is empty, which means that no module is needed;
    // the source is searched only when there is no list.
    const std::vector<std::string> modules = plugin.modules ? *plugin.modules : SourceModules(plugin.source);
    if (modules.empty()) {
        note << "Модули: плагину хватает самого AMX Mod X.";
    } else {
        note << std::string(modules.size() > 1 ? "Модули: плагину нужны модули "
                                               : "Модули: плагину нужен модуль ") +
                    Joined(modules, ", ") + ".";
        // The server message is quoted with the first module as an example; the list is not empty
        // in this branch, so front() is valid.
        note << "Они входят в AMX Mod X и загружаются сами; если сервер пишет «Module/Library \"" +
                    modules.front() + "\"";
        note << "required for plugin», включите модуль в addons/amxmodx/configs/modules.ini (уберите «;»";
        note << "перед его именем).";
    }
    AddAccess(note, AccessFlagsOfSource(plugin.source));
    return note.Take();
}

} // namespace brastel
