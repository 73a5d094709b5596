// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SettingsJson.h"

#include "core/CharacterEncoding.h"
#include "core/Messages.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace brastel::settings_json {

namespace {

// Messages are written in English (brastel-gen's language); their Russian is in the catalogue.
constexpr MessageContext Tr("SettingsJson");

// Names the type actually found, for the "got" part of WrongType. JSON text has a single number
// type, so the library's three numeric kinds share one name. Parsed text yields neither binary nor
// discarded values; those two fall through to the last return.
std::string JsonTypeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return Tr("null");
    case Json::value_t::boolean:
        return Tr("a boolean");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return Tr("a number");
    case Json::value_t::string:
        return Tr("a string");
    case Json::value_t::array:
        return Tr("an array");
    case Json::value_t::object:
        return Tr("an object");
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    return Tr("nothing");
}

Error SettingsError(const std::string& message)
{
    return Error(ErrorKind::Settings, message);
}

// Expects path to be the name the reader will see, already passed through a namer or Tr, and only
// builds the error; the caller throws it.
Error WrongType(const std::string& path, const std::string& expected, const Json& actual)
{
    return SettingsError(
        FormatMessage(Tr("wrong type for %1: expected %2, got %3"), {path, expected, JsonTypeName(actual)}));
}

// The parser gives a byte offset; people look for a line and a column (in characters).
std::string LineAndColumn(std::string_view json, std::size_t offset)
{
    // An offset past the end counts as the end, so the loop stays inside the text.
    offset = std::min(offset, json.size());
    int line = 1;
    int column = 1;
    for (std::size_t index = 0; index < offset; ++index) {
        const auto byte = static_cast<unsigned char>(json[index]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return FormatMessage(Tr("line %1, column %2"), {std::to_string(line), std::to_string(column)});
}

// What the parser found wrong, without its own prefix, place and the text it last read:
// "syntax error while parsing value - invalid literal; expected end of input".
std::string ParseProblem(const std::string& what)
{
    std::string problem = what;
    const std::size_t place = problem.find("parse error");
    if (place != std::string::npos) {
        problem.erase(0, problem.find(": ", place) + 2);
    } else if (problem.starts_with('[')) {
        problem.erase(0, problem.find("] ") + 2);
    }
    const std::size_t lastRead = problem.find("; last read: ");
    if (lastRead != std::string::npos) {
        // Only the quoted input is cut, up to the "; expected " part; with no such part,
        // everything from "; last read: " to the end goes.
        const std::size_t expected = problem.find("; expected ", lastRead);
        problem.erase(lastRead, expected == std::string::npos ? std::string::npos : expected - lastRead);
    }
    return problem;
}

// True for an empty text as well, since all_of holds on an empty range. Vertical tab and form feed
// count as blank here although JSON does not treat them as whitespace.
bool IsBlank(std::string_view json)
{
    return std::all_of(json.begin(), json.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    });
}

// Settings are UTF-8 text: a UTF-16 file (with its byte-order mark, or with the zero bytes of
// its ASCII) and any ill-formed byte are refused with where they are.
void RequireUtf8(std::string_view json)
{
    const bool utf16Mark = json.starts_with("\xFF\xFE") || json.starts_with("\xFE\xFF");
    // In UTF-16 without a mark, "{" is 7B 00 or 00 7B, so one of the first two bytes is zero. This
    // needs its own test because a zero byte is well-formed UTF-8.
    const bool utf16Zeros = json.size() >= 2 && (json[0] == '\0' || json[1] == '\0');
    if (utf16Mark || utf16Zeros)
        throw SettingsError(Tr("the settings are UTF-16 text; save the file as UTF-8"));
    const std::size_t invalid = FindInvalidUtf8(json);
    if (invalid != std::string_view::npos) {
        static constexpr char Hex[] = "0123456789ABCDEF";
        const auto bad = static_cast<unsigned char>(json[invalid]);
        // The two hex digits come from the high and low half of the byte: 0xE9 gives "E9".
        const std::string hex{Hex[bad >> 4], Hex[bad & 0xF]};
        throw SettingsError(
            FormatMessage(Tr("the settings are not UTF-8 text: byte 0x%2 at %1; save the file as UTF-8"),
                          {LineAndColumn(json, invalid), hex}));
    }
}

// The order of checks decides the message: encoding first, so that UTF-16 is named as such and not
// reported as a syntax error, then blank input, then the parser. Every library exception caught
// here leaves as a settings error.
Json Parse(std::string_view json)
{
    RequireUtf8(json);
    if (IsBlank(json))
        throw SettingsError(
            Tr("malformed JSON at line 1, column 1: the input is empty ({} gives the defaults)"));
    try {
        return Json::parse(json.begin(), json.end());
    } catch (const Json::parse_error& error) {
        // error.byte counts the bytes read, the offending one included.
        const std::size_t offset = error.byte > 0 ? error.byte - 1 : 0;
        throw SettingsError(FormatMessage(Tr("malformed JSON at %1: %2"),
                                          {LineAndColumn(json, offset), ParseProblem(error.what())}));
    } catch (const Json::exception& error) {
        // Takes the library's errors that have no byte position, such as the overflow of 1e400.
        // This handler must stay after the one for parse_error, which derives from
        // Json::exception.
        throw SettingsError(FormatMessage(Tr("malformed JSON: %1"), {ParseProblem(error.what())}));
    }
}

// Whole numbers print without a decimal point, 150 as "150", while very large ones switch to an
// exponent, 1e20 as "1e+20". The longest result, sign and exponent included, is 24 characters and
// fits the buffer.
std::string NumberText(double number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

} // namespace

// Valid JSON such as [] or 5 parses but is refused here, so the other methods can rely on the root
// being an object.
Document::Document(std::string_view json) : root_(std::make_unique<Json>(Parse(json)))
{
    if (!root_->is_object())
        throw WrongType(Tr("the settings"), Tr("a JSON object"), *root_);
}

Document::~Document() = default;

// A file without the key is accepted. When the key is present it must be a string equal to
// kindName, and it is then removed so that it does not remain among the settings fields. The error
// shows the title in Russian and kindName in English.
void Document::TakeKind(std::string_view kindName, std::string_view title)
{
    const auto found = root_->find(KindKey);
    if (found == root_->end())
        return;
    const std::string key = Tr(KindKey);
    if (!found->is_string())
        throw WrongType(key, Tr("a string"), *found);
    const std::string& name = found->get_ref<const std::string&>();
    if (name != kindName) {
        const bool russian = CurrentMessageLanguage() == MessageLanguage::Russian;
        throw SettingsError(FormatMessage(Tr("wrong kind: %1 is \"%2\", these settings are for \"%3\""),
                                          {key, name, russian ? title : kindName}));
    }
    // The name is a reference into this entry, so the erase has to come after its last use.
    root_->erase(found);
}

// Returns nothing when the key is absent, leaving the choice of version to the caller. An unknown
// name is an error that lists the accepted ones, "1.8.2, 1.9, 1.10". As in TakeKind, an accepted
// key is removed from the root.
std::optional<AmxModXVersion> Document::TakeServerVersion()
{
    const auto found = root_->find(ServerVersionKey);
    if (found == root_->end())
        return std::nullopt;
    const std::string key = Tr(ServerVersionKey);
    if (!found->is_string())
        throw WrongType(key, Tr("a string"), *found);
    const std::string& name = found->get_ref<const std::string&>();
    const std::optional<AmxModXVersion> version = AmxModXVersionNamed(name);
    if (!version) {
        std::string names;
        for (const AmxModXVersion known : AmxModXVersions)
            names.append(names.empty() ? "" : ", ").append(AmxModXVersionName(known));
        throw SettingsError(FormatMessage(Tr("unknown AMX Mod X version: %1 is \"%2\", expected one of %3"),
                                          {key, name, names}));
    }
    root_->erase(found);
    return version;
}

void RequireObject(const Json& value, const std::string& path, const FieldNamer& name)
{
    if (!value.is_object())
        throw WrongType(name(path), Tr("an object"), value);
}

// No conversion takes place: 0, 1 and "true" are refused.
bool ReadBool(const Json& value, const std::string& path, const FieldNamer& name)
{
    if (!value.is_boolean())
        throw WrongType(name(path), Tr("a boolean (true or false)"), value);
    return value.get<bool>();
}

std::string ReadString(const Json& value, const std::string& path, const FieldNamer& name)
{
    // Checking first lets the error name the field; get on another type would throw the library's
    // own exception.
    if (!value.is_string())
        throw WrongType(name(path), Tr("a string"), value);
    return value.get<std::string>();
}

// Goes through double so that 3.0 and 3e0 are accepted as 3, while 3.5 is a wrong type. Both range
// bounds are themselves allowed.
int ReadInteger(const Json& value, const std::string& path, IntRange range, const FieldNamer& name)
{
    const double number = value.is_number() ? value.get<double>() : 0.0;
    if (!value.is_number() || !std::isfinite(number) || number != std::floor(number))
        throw WrongType(name(path), Tr("an integer"), value);
    // Compared as doubles before the conversion, so 1e20 is reported as out of range and never
    // reaches the cast to int.
    if (number < range.minimum || number > range.maximum) {
        throw SettingsError(FormatMessage(Tr("value out of range for %1: %2 is outside %3..%4"),
                                          {name(path), NumberText(number), std::to_string(range.minimum),
                                           std::to_string(range.maximum)}));
    }
    return int(number);
}

// Fewer rows than allowed, even none, pass; only an excess is refused.
std::size_t RowCount(const Json& value, const std::string& path, std::size_t allowed, const FieldNamer& name)
{
    if (!value.is_array())
        throw WrongType(name(path), Tr("an array of row objects"), value);
    if (value.size() > allowed) {
        throw SettingsError(
            FormatMessage(Tr("too many rows: %1 has %2 entries, at most %3 rows are allowed"),
                          {name(path), std::to_string(value.size()), std::to_string(allowed)}));
    }
    return value.size();
}

// The index must be below the count RowCount returned for the same value, as operator[] on a const
// array does not check it.
const Json& RowAt(const Json& value, std::size_t index)
{
    return value[index];
}

// Compares with the keys Take has recorded, so it belongs after Take was called for every field; a
// field not yet taken would be reported as unknown. Stops at the first unknown key.
void ObjectReader::RejectUnknownKeys() const
{
    for (const auto& [key, value] : object_.items()) {
        if (std::find(known_.begin(), known_.end(), key) == known_.end())
            throw SettingsError(FormatMessage(Tr("unknown key %1"), {name_(FieldPath(path_, key))}));
    }
}

// Records the key even when the object lacks it, and returns null in that case. Otherwise the
// pointer refers to the value inside the object and lasts only as long as that does.
const Json* ObjectReader::Take(const char* key)
{
    known_.emplace_back(key);
    const auto found = object_.find(key);
    return found == object_.end() ? nullptr : &*found;
}

void AppendIndent(std::string& out, int depth)
{
    out.append(std::size_t(depth) * 2, ' ');
}

namespace {

// The cast matters where char is signed: bytes of non-ASCII UTF-8 would be negative, compare below
// 0x20 and be escaped one by one.
bool NeedsEscape(char character)
{
    return character == '"' || character == '\\' || static_cast<unsigned char>(character) < 0x20;
}

void AppendEscaped(std::string& out, char character)
{
    static constexpr char Hex[] = "0123456789abcdef";
    switch (character) {
    case '"':
        out += "\\\"";
        break;
    case '\\':
        out += "\\\\";
        break;
    case '\b':
        out += "\\b";
        break;
    case '\f':
        out += "\\f";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    case '\t':
        out += "\\t";
        break;
    default:
        out += "\\u00";
        out += Hex[static_cast<unsigned char>(character) >> 4];
        out += Hex[static_cast<unsigned char>(character) & 0xF];
    }
}

} // namespace

// The text between two escapes goes in as one piece: settings and findings are long texts with
// few characters to escape.
void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    // start marks the first character not yet copied. For a"b the quote at 1 copies "a", adds the
    // escape and moves start to 2; the append after the loop then copies "b".
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!NeedsEscape(text[at]))
            continue;
        out.append(text, start, at - start);
        AppendEscaped(out, text[at]);
        start = at + 1;
    }
    out.append(text, start, text.size() - start);
    out += '"';
}

// Writes the separator before each key, not after each value, so no comma trails the last field.
// The caller writes the value next. Keys sit one level deeper than the object: at depth 0 they are
// indented by two spaces.
void ObjectPrinter::Key(const char* key)
{
    out_ += first_ ? "\n" : ",\n";
    first_ = false;
    AppendIndent(out_, depth_ + 1);
    AppendJsonString(out_, key);
    out_ += ": ";
}

} // namespace brastel::settings_json

namespace brastel {

std::string PathName(std::string_view path)
{
    return std::string(path);
}

Error SettingsFileTooLarge()
{
    return Error(ErrorKind::Settings,
                 settings_json::Tr("the file is larger than %1 MiB, the limit for settings files "
                                   "(real settings files are dozens of times smaller)",
                                   {std::to_string(SettingsFileLimit / (1024 * 1024))}));
}

Error FieldNotShowable(std::string_view fieldName)
{
    return Error(ErrorKind::Settings,
                 settings_json::Tr("the value of %1 cannot be shown in the window together with the "
                                   "other fields",
                                   {fieldName}));
}

// Keeps the kind of the original error, so code that looks at the kind sees the cause and not the
// added sentence.
Error SettingsFileNotOpened(std::string_view fileName, const Error& error)
{
    return Error(error.Kind(), settings_json::Tr("The settings from \"%1\" were not opened: %2",
                                                 {fileName, error.Message()}));
}

} // namespace brastel
