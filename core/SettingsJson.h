// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Error.h"
#include "core/FieldPath.h"
#include "core/PluginKind.h"
#include "core/ServerVersion.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brastel {

// Settings JSON: one object whose keys are the record's field names (its VisitFields list); a
// key that is left out keeps its default, at every level, and a missing row is an untouched
// row. Paths in messages count rows from 0, as JSON arrays do: "rows[3].color" is row 4.
// Every problem throws Error of kind Settings naming the place: text that is not UTF-8 (a
// byte-order mark is allowed), malformed JSON (line and column), an unknown key, a value of the
// wrong type or out of range, too many rows. Messages are in the chosen language
// (core/Messages.h); a field is named by a FieldNamer, by its path unless the caller names it
// otherwise (ReadKindSettingsFile in core/SettingsFile.h names it by its window label).

// How a message names the field at a path ("rows[2].itemText").
using FieldNamer = std::function<std::string(std::string_view path)>;

// The path as it stands: brastel-gen's naming.
std::string PathName(std::string_view path);

template <typename Settings>
Settings ReadSettingsJson(std::string_view json);

// The whole record as indented UTF-8 JSON, every field in record order, ready to edit.
template <typename Settings>
std::string SettingsToJson(const Settings& settings);

// The key that names the plugin kind in a settings file ("kind": "menu"). It may be left out;
// when it is there it must name the kind being read.
inline constexpr std::string_view KindKey = "kind";

// The key that names the AMX Mod X version of the admin's server in a settings file
// ("amxmodx": "1.8.2"), beside "kind". It may be left out (files saved before it was kept,
// brastel-gen --print-defaults); when it is there it must name a version that plugins are
// written for (AmxModXVersionName).
inline constexpr std::string_view ServerVersionKey = "amxmodx";

// A settings file of a kind: its record, and the server's version where the file names one.
template <typename Settings>
struct SettingsFileContent {
    Settings settings;
    std::optional<AmxModXVersion> server;
};

// The settings of a kind as read from outside a window (brastel-gen, a settings file): like
// ReadSettingsJson, but the root object may also hold "kind", which must be Kind::Name, and
// "amxmodx"; then the kind's Normalize where it has one.
template <typename Kind>
SettingsFileContent<typename Kind::Settings> ReadKindSettingsContent(std::string_view json,
                                                                     const FieldNamer& name = PathName);

// The record alone of ReadKindSettingsContent.
template <typename Kind>
typename Kind::Settings ReadKindSettingsJson(std::string_view json, const FieldNamer& name = PathName);

// Settings files larger than this are refused unread, by the windows and the page alike. A menu
// with every row filled to the game's limits makes a file of some 60 KB, so no real file comes
// near it; a larger one would only fill the form with texts too long for any plugin, at a cost
// that grows with them.
inline constexpr std::size_t SettingsFileLimit = 1024 * 1024;

// The Error for a settings file over SettingsFileLimit.
Error SettingsFileTooLarge();
// The Error for a field that a window cannot show with the value a file gives it (fieldName as
// a FieldNamer gives it).
Error FieldNotShowable(std::string_view fieldName);
// The Error of a settings file that was not opened: its name and why.
Error SettingsFileNotOpened(std::string_view fileName, const Error& error);

// A settings file of a kind: "kind" first, then "amxmodx" when a server version is given, then
// SettingsToJson of the record.
template <typename Kind>
std::string KindSettingsToJson(const typename Kind::Settings& settings,
                               std::optional<AmxModXVersion> server = std::nullopt);

// ---- implementation ------------------------------------------------------------------------

namespace settings_json {

using Json = nlohmann::json;

// A parsed settings document whose root is an object.
class Document {
public:
    // Throws for text that is not UTF-8, malformed or empty JSON and any root but an object.
    explicit Document(std::string_view json);
    ~Document();

    const Json& Root() const { return *root_; }
    // Throws unless the root's "kind", where it has one, is the string kindName; then drops it.
    // The Russian message names the kind by title (its window's title), never by its name.
    void TakeKind(std::string_view kindName, std::string_view title);
    // The root's "amxmodx", dropped; nothing where it has none. Throws unless it names a version.
    std::optional<AmxModXVersion> TakeServerVersion();

private:
    std::unique_ptr<Json> root_;
};

void RequireObject(const Json& value, const std::string& path, const FieldNamer& name);
bool ReadBool(const Json& value, const std::string& path, const FieldNamer& name);
std::string ReadString(const Json& value, const std::string& path, const FieldNamer& name);
int ReadInteger(const Json& value, const std::string& path, IntRange range, const FieldNamer& name);
// The rows of an array value, at most allowed of them.
std::size_t RowCount(const Json& value, const std::string& path, std::size_t allowed, const FieldNamer& name);
const Json& RowAt(const Json& value, std::size_t index);

template <typename Record>
void ReadObjectInto(const Json& value, const std::string& path, Record& record, const FieldNamer& name);

// Reads the fields of one JSON object into a record; afterwards every key of the object must
// have been a field.
class ObjectReader {
public:
    ObjectReader(const Json& object, std::string path, const FieldNamer& name)
        : object_(object), path_(std::move(path)), name_(name)
    {
    }

    void operator()(const char* key, bool& field)
    {
        if (const Json* value = Take(key))
            field = ReadBool(*value, FieldPath(path_, key), name_);
    }

    void operator()(const char* key, std::string& field)
    {
        if (const Json* value = Take(key))
            field = ReadString(*value, FieldPath(path_, key), name_);
    }

    void operator()(const char* key, int& field, IntRange range)
    {
        if (const Json* value = Take(key))
            field = ReadInteger(*value, FieldPath(path_, key), range, name_);
    }

    template <typename Row, std::size_t Count>
    void operator()(const char* key, std::array<Row, Count>& rows)
    {
        const Json* value = Take(key);
        if (!value)
            return;
        const std::string path = FieldPath(path_, key);
        const std::size_t count = RowCount(*value, path, Count, name_);
        for (std::size_t index = 0; index < count; ++index)
            ReadObjectInto(RowAt(*value, index), RowPath(path, index), rows[index], name_);
    }

    template <field_path::NestedRecord Record>
    void operator()(const char* key, Record& record)
    {
        if (const Json* value = Take(key))
            ReadObjectInto(*value, FieldPath(path_, key), record, name_);
    }

    void RejectUnknownKeys() const;

private:
    const Json* Take(const char* key);

    const Json& object_;
    std::string path_;
    const FieldNamer& name_;
    std::vector<std::string_view> known_;
};

template <typename Record>
void ReadObjectInto(const Json& value, const std::string& path, Record& record, const FieldNamer& name)
{
    RequireObject(value, path, name);
    ObjectReader reader(value, path, name);
    VisitFields(record, reader);
    reader.RejectUnknownKeys();
}

void AppendIndent(std::string& out, int depth);
void AppendJsonString(std::string& out, std::string_view text);

template <typename Record>
void PrintObject(std::string& out, int depth, const Record& record);

class ObjectPrinter {
public:
    ObjectPrinter(std::string& out, int depth) : out_(out), depth_(depth) {}

    void operator()(const char* key, const bool& field)
    {
        Key(key);
        out_ += field ? "true" : "false";
    }

    void operator()(const char* key, const std::string& field)
    {
        Key(key);
        AppendJsonString(out_, field);
    }

    void operator()(const char* key, const int& field, IntRange)
    {
        Key(key);
        out_ += std::to_string(field);
    }

    template <typename Row, std::size_t Count>
    void operator()(const char* key, const std::array<Row, Count>& rows)
    {
        Key(key);
        out_ += '[';
        for (std::size_t index = 0; index < Count; ++index) {
            out_ += index == 0 ? "\n" : ",\n";
            AppendIndent(out_, depth_ + 2);
            PrintObject(out_, depth_ + 2, rows[index]);
        }
        out_ += '\n';
        AppendIndent(out_, depth_ + 1);
        out_ += ']';
    }

    template <field_path::NestedRecord Record>
    void operator()(const char* key, const Record& record)
    {
        Key(key);
        PrintObject(out_, depth_ + 1, record);
    }

private:
    void Key(const char* key);

    std::string& out_;
    int depth_;
    bool first_ = true;
};

template <typename Record>
void PrintObject(std::string& out, int depth, const Record& record)
{
    out += '{';
    ObjectPrinter printer(out, depth);
    VisitFields(record, printer);
    out += '\n';
    AppendIndent(out, depth);
    out += '}';
}

} // namespace settings_json

template <typename Settings>
Settings ReadSettingsJson(std::string_view json)
{
    const settings_json::Document document(json);
    Settings settings;
    settings_json::ReadObjectInto(document.Root(), std::string(), settings, FieldNamer(PathName));
    return settings;
}

template <typename Kind>
SettingsFileContent<typename Kind::Settings> ReadKindSettingsContent(std::string_view json,
                                                                     const FieldNamer& name)
{
    settings_json::Document document(json);
    if constexpr (requires { Kind::Captions.title; })
        document.TakeKind(Kind::Name, Kind::Captions.title);
    else
        document.TakeKind(Kind::Name, Kind::Name);
    SettingsFileContent<typename Kind::Settings> content;
    content.server = document.TakeServerVersion();
    settings_json::ReadObjectInto(document.Root(), std::string(), content.settings, name);
    if constexpr (requires { Kind::Normalize(content.settings); })
        Kind::Normalize(content.settings);
    return content;
}

template <typename Kind>
typename Kind::Settings ReadKindSettingsJson(std::string_view json, const FieldNamer& name)
{
    return ReadKindSettingsContent<Kind>(json, name).settings;
}

template <typename Kind>
std::string KindSettingsToJson(const typename Kind::Settings& settings, std::optional<AmxModXVersion> server)
{
    std::string out = "{\n";
    settings_json::AppendIndent(out, 1);
    settings_json::AppendJsonString(out, KindKey);
    out += ": ";
    settings_json::AppendJsonString(out, Kind::Name);
    out += ',';
    if (server) {
        out += '\n';
        settings_json::AppendIndent(out, 1);
        settings_json::AppendJsonString(out, ServerVersionKey);
        out += ": ";
        settings_json::AppendJsonString(out, AmxModXVersionName(*server));
        out += ',';
    }
    out += std::string_view(SettingsToJson(settings)).substr(1); // the record's keys follow "{"
    return out;
}

template <typename Settings>
std::string SettingsToJson(const Settings& settings)
{
    std::string out;
    settings_json::PrintObject(out, 0, settings);
    out += '\n';
    return out;
}

} // namespace brastel
