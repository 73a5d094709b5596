// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/Error.h"
#include "core/files/FieldPath.h"
#include "core/PluginKind.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <type_traits>

namespace brastel {

// Settings JSON: one object whose keys are the record's field names (its VisitFields list); a
// key that is left out keeps its default, at every level, and a missing row is an untouched
// row. Paths in messages count rows from 0, as JSON arrays do: "rows[3].color" is row 4.
// Every problem throws Error of kind Settings naming the place: malformed JSON (line and
// column), an unknown key, a value of the wrong type or out of range, too many rows.

template <typename Settings>
Settings ReadSettingsJson(const QByteArray& json);

// The whole record as indented UTF-8 JSON, every field in record order, ready to edit.
// (Written by hand: QJsonDocument would sort the keys.)
template <typename Settings>
QByteArray SettingsToJson(const Settings& settings);

// The key that names the plugin kind in a settings file ("kind": "menu"). It may be left out;
// when it is there it must name the kind being read.
inline const QString KindKey = QStringLiteral("kind");

// The settings of a kind as read from outside a window (brastel-gen, a settings file): like
// ReadSettingsJson, but the root object may also hold "kind", which must be Kind::Name; then
// the kind's Normalize where it has one.
template <typename Kind>
typename Kind::Settings ReadKindSettingsJson(const QByteArray& json);

// A settings file of a kind: "kind" first, then SettingsToJson of the record.
template <typename Kind>
QByteArray KindSettingsToJson(const typename Kind::Settings& settings);

// ---- implementation ------------------------------------------------------------------------

namespace settings_json {

// Messages are written in English (brastel-gen's language) and translated where the program
// installs a translator (the desktop program).
inline QString Tr(const char* text)
{
    return QCoreApplication::translate("SettingsJson", text);
}

Error WrongType(const QString& path, const QString& expected, const QJsonValue& actual);
Error TooManyRows(const QString& path, qsizetype count, std::size_t allowed);
Error UnknownKey(const QString& path);
int ReadInteger(const QJsonValue& value, const QString& path, IntRange range);
// The document's root value; throws for malformed or empty JSON.
QJsonValue ParseDocument(const QByteArray& json);
// The document's root object; throws for malformed or empty JSON and for any other root.
QJsonObject ParseRootObject(const QByteArray& json);
// Throws unless the root's "kind", where it has one, is the string kindName.
void CheckKind(const QJsonObject& root, const QString& kindName);
void AppendIndent(QByteArray& out, int depth);
void AppendJsonString(QByteArray& out, const std::string& text);

template <typename T>
concept NestedRecord = std::is_class_v<T>;

template <typename Record>
void ReadObjectInto(const QJsonValue& value, const QString& path, Record& record);

// Reads the fields of one JSON object into a record; afterwards every key of the object must
// have been a field.
class ObjectReader {
public:
    ObjectReader(QJsonObject object, QString path) : object_(std::move(object)), path_(std::move(path)) {}

    void operator()(const char* key, bool& field)
    {
        if (const auto value = Take(key)) {
            if (!value->isBool())
                throw WrongType(FieldPath(path_, key), Tr("a boolean (true or false)"), *value);
            field = value->toBool();
        }
    }

    void operator()(const char* key, std::string& field)
    {
        if (const auto value = Take(key)) {
            if (!value->isString())
                throw WrongType(FieldPath(path_, key), Tr("a string"), *value);
            field = value->toString().toStdString();
        }
    }

    void operator()(const char* key, int& field, IntRange range)
    {
        if (const auto value = Take(key))
            field = ReadInteger(*value, FieldPath(path_, key), range);
    }

    template <typename Row, std::size_t Count>
    void operator()(const char* key, std::array<Row, Count>& rows)
    {
        const auto value = Take(key);
        if (!value)
            return;
        const QString path = FieldPath(path_, key);
        if (!value->isArray())
            throw WrongType(path, Tr("an array of row objects"), *value);
        const QJsonArray array = value->toArray();
        if (array.size() > qsizetype(Count))
            throw TooManyRows(path, array.size(), Count);
        for (qsizetype index = 0; index < array.size(); ++index)
            ReadObjectInto(array.at(index), RowPath(path, index), rows[index]);
    }

    template <NestedRecord Record>
    void operator()(const char* key, Record& record)
    {
        if (const auto value = Take(key))
            ReadObjectInto(*value, FieldPath(path_, key), record);
    }

    void RejectUnknownKeys() const;

private:
    std::optional<QJsonValue> Take(const char* key);

    QJsonObject object_;
    QString path_;
    QSet<QString> known_;
};

template <typename Record>
void ReadObjectInto(const QJsonValue& value, const QString& path, Record& record)
{
    if (!value.isObject())
        throw WrongType(path, Tr("an object"), value);
    ObjectReader reader(value.toObject(), path);
    VisitFields(record, reader);
    reader.RejectUnknownKeys();
}

template <typename Record>
void PrintObject(QByteArray& out, int depth, const Record& record);

class ObjectPrinter {
public:
    ObjectPrinter(QByteArray& out, int depth) : out_(out), depth_(depth) {}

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
        out_ += QByteArray::number(field);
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

    template <NestedRecord Record>
    void operator()(const char* key, const Record& record)
    {
        Key(key);
        PrintObject(out_, depth_ + 1, record);
    }

private:
    void Key(const char* key);

    QByteArray& out_;
    int depth_;
    bool first_ = true;
};

template <typename Record>
void PrintObject(QByteArray& out, int depth, const Record& record)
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
Settings ReadSettingsJson(const QByteArray& json)
{
    Settings settings;
    settings_json::ReadObjectInto(settings_json::ParseRootObject(json), QString(), settings);
    return settings;
}

template <typename Kind>
typename Kind::Settings ReadKindSettingsJson(const QByteArray& json)
{
    QJsonObject root = settings_json::ParseRootObject(json);
    settings_json::CheckKind(root, QString::fromUtf8(Kind::Name.data(), qsizetype(Kind::Name.size())));
    root.remove(KindKey);
    typename Kind::Settings settings;
    settings_json::ReadObjectInto(root, QString(), settings);
    if constexpr (requires { Kind::Normalize(settings); })
        Kind::Normalize(settings);
    return settings;
}

template <typename Kind>
QByteArray KindSettingsToJson(const typename Kind::Settings& settings)
{
    QByteArray out = "{\n";
    settings_json::AppendIndent(out, 1);
    settings_json::AppendJsonString(out, KindKey.toStdString());
    out += ": ";
    settings_json::AppendJsonString(out, std::string(Kind::Name));
    out += ',';
    out += SettingsToJson(settings).mid(1);  // the record's keys follow "{"
    return out;
}

template <typename Settings>
QByteArray SettingsToJson(const Settings& settings)
{
    QByteArray out;
    settings_json::PrintObject(out, 0, settings);
    out += '\n';
    return out;
}

} // namespace brastel
