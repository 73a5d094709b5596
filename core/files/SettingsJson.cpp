// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/SettingsJson.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

namespace brastel::settings_json {

namespace {

// The names carry their article because WrongType puts them straight after "got". Undefined leaves
// the switch and reads as "nothing".
QString JsonTypeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return Tr("null");
    case QJsonValue::Bool: return Tr("a boolean");
    case QJsonValue::Double: return Tr("a number");
    case QJsonValue::String: return Tr("a string");
    case QJsonValue::Array: return Tr("an array");
    case QJsonValue::Object: return Tr("an object");
    case QJsonValue::Undefined: break;
    }
    return Tr("nothing");
}

Error SettingsError(const QString& message)
{
    return Error(ErrorKind::Settings, message);
}

// QJsonParseError gives a byte offset; people look for a line and a column (in characters).
QString LineAndColumn(const QByteArray& json, qsizetype offset)
{
    // An offset past the end would make the loop read outside the array.
    offset = std::clamp<qsizetype>(offset, 0, json.size());
    int line = 1;
    int column = 1;
    for (qsizetype index = 0; index < offset; ++index) {
        // A UTF-8 continuation byte (10xxxxxx) does not move the column, so a character counts
        // once whatever its length: after the four bytes of {"é the column is 4, not 5.
        const auto byte = static_cast<unsigned char>(json[index]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return Tr("line %1, column %2").arg(line).arg(column);
}

} // namespace

// Gives, for example, "wrong type for rows[2].color: expected an integer, got a string". The three
// texts go into one arg() call, so a "%2" inside a path is not taken for a placeholder.
Error WrongType(const QString& path, const QString& expected, const QJsonValue& actual)
{
    return SettingsError(Tr("wrong type for %1: expected %2, got %3")
                             .arg(path, expected, JsonTypeName(actual)));
}

Error TooManyRows(const QString& path, qsizetype count, std::size_t allowed)
{
    return SettingsError(Tr("too many rows: %1 has %2 entries, at most %3 rows are allowed")
                             .arg(path)
                             .arg(count)
                             .arg(allowed));
}

Error UnknownKey(const QString& path)
{
    return SettingsError(Tr("unknown key %1").arg(path));
}

int ReadInteger(const QJsonValue& value, const QString& path, IntRange range)
{
    const double number = value.toDouble();
    if (!value.isDouble() || !std::isfinite(number) || number != std::floor(number))
        throw WrongType(path, Tr("an integer"), value);
    // Compared as double, before the cast: converting a number such as 1e12 to int would be
    // undefined behaviour.
    if (number < range.minimum || number > range.maximum) {
        throw SettingsError(Tr("value out of range for %1: %2 is outside %3..%4")
                                .arg(path, QString::number(number, 'g', 17))
                                .arg(range.minimum)
                                .arg(range.maximum));
    }
    return int(number);
}

QJsonValue ParseDocument(const QByteArray& json)
{
    // Blank input gets its own message, which also tells the user the shortest valid input.
    if (json.trimmed().isEmpty())
        throw SettingsError(
            Tr("malformed JSON at line 1, column 1: the input is empty ({} gives the defaults)"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        throw SettingsError(Tr("malformed JSON at %1: %2")
                                .arg(LineAndColumn(json, error.offset), error.errorString()));
    }
    // A parsed document has an array or an object at its root. The array is passed on so that
    // ParseRootObject can name it in its type error.
    if (document.isArray())
        return document.array();
    return document.object();
}

QJsonObject ParseRootObject(const QByteArray& json)
{
    const QJsonValue root = ParseDocument(json);
    if (!root.isObject())
        throw WrongType(Tr("the settings"), Tr("a JSON object"), root);
    return root.toObject();
}

// ReadKindSettingsJson calls this before it removes "kind" from the root; left in, the key would
// be rejected as unknown by a record that has no such field.
void CheckKind(const QJsonObject& root, const QString& kindName)
{
    const auto found = root.constFind(KindKey);
    if (found == root.constEnd())
        return;
    if (!found->isString())
        throw WrongType(KindKey, Tr("a string"), *found);
    if (found->toString() != kindName) {
        throw SettingsError(Tr("wrong kind: %1 is \"%2\", these settings are for \"%3\"")
                                .arg(KindKey, found->toString(), kindName));
    }
}

// Call this only after VisitFields has run: known_ is filled by Take, and before that every key
// would count as unknown. The first unknown key found ends the check.
void ObjectReader::RejectUnknownKeys() const
{
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (!known_.contains(it.key()))
            throw UnknownKey(path_.isEmpty() ? it.key() : path_ + QLatin1Char('.') + it.key());
    }
}

std::optional<QJsonValue> ObjectReader::Take(const char* key)
{
    const QString name = QString::fromUtf8(key);
    // The name is noted whether or not the object has the key. A missing key gives nullopt and the
    // field keeps its default; a JSON null is a value, so the callers reject it as a wrong type.
    known_.insert(name);
    const auto found = object_.constFind(name);
    if (found == object_.constEnd())
        return std::nullopt;
    return found.value();
}

void AppendIndent(QByteArray& out, int depth)
{
    out.append(depth * 2, ' ');
}

// Works byte by byte, so UTF-8 sequences pass through unchanged.
void AppendJsonString(QByteArray& out, const std::string& text)
{
    out += '"';
    for (const char character : text) {
        switch (character) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(character) < 0x20)
                out += "\\u00" + QByteArray::number(static_cast<unsigned char>(character), 16).rightJustified(2, '0');
            else
                out += character;
        }
    }
    out += '"';
}

// The separator comes before the key, so the last field leaves no trailing comma.
// KindSettingsToJson relies on the line break before the first key: it cuts off the "{" and puts
// its own "kind" line in front.
void ObjectPrinter::Key(const char* key)
{
    out_ += first_ ? "\n" : ",\n";
    first_ = false;
    AppendIndent(out_, depth_ + 1);
    AppendJsonString(out_, key);
    out_ += ": ";
}

} // namespace brastel::settings_json
