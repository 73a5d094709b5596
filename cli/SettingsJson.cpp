/*
 * Turns the settings of each plugin kind into JSON and back, and generates a plugin straight from
 * JSON text. One VisitFields list per record drives both directions: ObjectReader looks up each
 * listed key and fills the field, ObjectPrinter writes the same keys in list order. Nested records
 * and rows go back through ReadObjectInto or PrintObject, so the path in a message or the indent
 * grows with each level. Reading throws SettingsJsonError on malformed text, a wrong type, an
 * integer out of range, too many rows or an unknown key, while an absent key leaves the record's
 * default alone.
 */
#include "cli/SettingsJson.h"

#include "core/CodeBuffer.h"
#include "menu/MenuPlugin.h"
#include "modes/DeathRunPlugin.h"
#include "modes/JailBreakPlugin.h"
#include "vip/VipMenuPlugin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSet>

#include <array>
#include <cmath>
#include <concepts>
#include <type_traits>

namespace brastel {

namespace {

// Both ends are allowed values: with {-1, 9}, both -1 and 9 are read and 10 is refused.
struct IntRange {
    int minimum;
    int maximum;
};

constexpr IntRange AbilityRange{-1, 9};
constexpr IntRange WeaponIndexRange{-1, 24};

// Ignores const, so one VisitFields serves the reader, which passes a record it may change, and
// the printer, which passes a const one.
template <typename Record, typename Plain>
concept RecordOf = std::same_as<std::remove_const_t<Record>, Plain>;

// The field list of every record, shared by the reader and the printer: the JSON key of a field
// is its name in the record.

template <RecordOf<MenuRow> Row, typename Visitor>
void VisitFields(Row& row, Visitor& visit)
{
    // The order here is the order of the printed keys; reading finds keys by name and accepts them
    // in any order. A field missing from its list would not be printed, and its key would be
    // refused as unknown.
    visit("enabled", row.enabled);
    visit("itemText", row.itemText);
    visit("color", row.color);
    visit("itemCommand", row.itemCommand);
    visit("adminOnly", row.adminOnly);
    visit("toggle", row.toggle);
    visit("offCommand", row.offCommand);
}

template <RecordOf<MenuSettings> Settings, typename Visitor>
void VisitFields(Settings& settings, Visitor& visit)
{
    visit("pluginName", settings.pluginName);
    visit("version", settings.version);
    visit("author", settings.author);
    visit("accessFlag", settings.accessFlag);
    visit("command", settings.command);
    visit("menuTitle", settings.menuTitle);
    visit("titleColor", settings.titleColor);
    visit("autoBind", settings.autoBind);
    visit("bindKey", settings.bindKey);
    visit("hudMessage", settings.hudMessage);
    visit("hudText", settings.hudText);
    visit("rows", settings.rows);
}

template <RecordOf<VipMenuRow> Row, typename Visitor>
void VisitFields(Row& row, Visitor& visit)
{
    visit("itemText", row.itemText);
    visit("enabled", row.enabled);
    // An integer field must bring its range: the reader's only overload for int takes three
    // arguments, so leaving the range out does not compile.
    visit("ability", row.ability, AbilityRange);
    visit("weaponIndex", row.weaponIndex, WeaponIndexRange);
    visit("weaponText", row.weaponText);
}

template <RecordOf<VipMenuSettings> Settings, typename Visitor>
void VisitFields(Settings& settings, Visitor& visit)
{
    visit("command", settings.command);
    visit("accessFlag", settings.accessFlag);
    visit("menuTitle", settings.menuTitle);
    visit("deniedMessage", settings.deniedMessage);
    visit("rows", settings.rows);
}

template <RecordOf<DeathRunTeamOptions> Team, typename Visitor>
void VisitFields(Team& team, Visitor& visit)
{
    visit("stripWeapons", team.stripWeapons);
    visit("health", team.health);
    visit("speed", team.speed);
    visit("gravity", team.gravity);
    visit("giveItems", team.giveItems);
    visit("weaponCode", team.weaponCode);
    visit("ammoCode", team.ammoCode);
}

template <RecordOf<DeathRunSettings> Settings, typename Visitor>
void VisitFields(Settings& settings, Visitor& visit)
{
    visit("pluginName", settings.pluginName);
    visit("author", settings.author);
    visit("version", settings.version);
    visit("command", settings.command);
    // A nested record, visited with its own field list; a wrong value in it is reported with the
    // full path, such as terrorists.health.
    visit("terrorists", settings.terrorists);
    visit("counterTerrorists", settings.counterTerrorists);
    visit("dhudText", settings.dhudText);
}

template <RecordOf<JailBreakTeamOptions> Team, typename Visitor>
void VisitFields(Team& team, Visitor& visit)
{
    visit("stripWeapons", team.stripWeapons);
    visit("speed", team.speed);
    visit("gravity", team.gravity);
    visit("invisibility", team.invisibility);
    visit("health", team.health);
    visit("armor", team.armor);
    visit("giveWeapon", team.giveWeapon);
    visit("weaponName", team.weaponName);
}

template <RecordOf<JailBreakSettings> Settings, typename Visitor>
void VisitFields(Settings& settings, Visitor& visit)
{
    visit("pluginName", settings.pluginName);
    visit("command", settings.command);
    visit("author", settings.author);
    visit("terrorists", settings.terrorists);
    visit("counterTerrorists", settings.counterTerrorists);
}

// The record types a field may nest as an object. A new one has to be added here as well as
// getting its VisitFields, or neither visitor has an overload that accepts it.
template <typename Team>
concept TeamOptions = RecordOf<Team, DeathRunTeamOptions> || RecordOf<Team, JailBreakTeamOptions>;

// ---- reading ------------------------------------------------------------------------------

QString JsonTypeName(const QJsonValue& value)
{
    // Without a default case the compiler can point out a type that is not handled; Undefined
    // falls through to "nothing" below.
    switch (value.type()) {
    case QJsonValue::Null: return QStringLiteral("null");
    case QJsonValue::Bool: return QStringLiteral("a boolean");
    case QJsonValue::Double: return QStringLiteral("a number");
    case QJsonValue::String: return QStringLiteral("a string");
    case QJsonValue::Array: return QStringLiteral("an array");
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("nothing");
}

SettingsJsonError WrongType(const QString& path, const QString& expected, const QJsonValue& actual)
{
    // Returned, not thrown, so that the throw stands at the place of the check. Passing the texts
    // to one arg call fills them in a single pass, so a %2 inside one of them is not taken for a
    // place marker.
    return SettingsJsonError(QStringLiteral("wrong type for %1: expected %2, got %3")
                                 .arg(path, expected, JsonTypeName(actual)));
}

QString ChildPath(const QString& parent, const char* key)
{
    // The top level has an empty path, so its keys stand alone: "rows" there, but
    // "rows[2].ability" for a key inside the third row.
    const QString name = QString::fromUtf8(key);
    return parent.isEmpty() ? name : parent + QLatin1Char('.') + name;
}

// Declared ahead because the two call each other: ObjectReader reads nested records through this
// function, which creates an ObjectReader for each of them.
template <typename Record>
void ReadObjectInto(const QJsonValue& value, const QString& path, Record& record);

// Reads the fields of one JSON object into a record; afterwards every key of the object must
// have been a field.
class ObjectReader {
public:
    ObjectReader(QJsonObject object, QString path) : object_(std::move(object)), path_(std::move(path)) {}

    void operator()(const char* key, bool& field)
    {
        // An explicit null counts as present, so it is refused as a wrong type; only leaving the
        // key out keeps the default.
        if (const auto value = Take(key)) {
            if (!value->isBool())
                throw WrongType(ChildPath(path_, key), QStringLiteral("a boolean (true or false)"), *value);
            field = value->toBool();
        }
    }

    void operator()(const char* key, std::string& field)
    {
        if (const auto value = Take(key)) {
            if (!value->isString())
                throw WrongType(ChildPath(path_, key), QStringLiteral("a string"), *value);
            field = value->toString().toStdString();
        }
    }

    void operator()(const char* key, int& field, IntRange range)
    {
        if (const auto value = Take(key))
            field = ReadInteger(*value, ChildPath(path_, key), range);
    }

    template <TeamOptions Team>
    void operator()(const char* key, Team& team)
    {
        // The team is filled in place, so an object naming only some keys changes just those and
        // the team's other fields keep their defaults.
        if (const auto value = Take(key))
            ReadObjectInto(*value, ChildPath(path_, key), team);
    }

    template <typename Row, std::size_t Count>
    void operator()(const char* key, std::array<Row, Count>& rows)
    {
        const auto value = Take(key);
        if (!value)
            return;
        const QString path = ChildPath(path_, key);
        if (!value->isArray())
            throw WrongType(path, QStringLiteral("an array of row objects"), *value);
        const QJsonArray array = value->toArray();
        // Checked before any row is read, since rows[index] below has no bounds check of its own.
        // Fewer entries are fine: with two, rows[0] and rows[1] are read and the rest keep their
        // defaults.
        if (array.size() > qsizetype(Count)) {
            throw SettingsJsonError(QStringLiteral("too many rows: %1 has %2 entries, at most %3 rows are allowed")
                                        .arg(path).arg(array.size()).arg(Count));
        }
        for (qsizetype index = 0; index < array.size(); ++index)
            ReadObjectInto(array.at(index), QStringLiteral("%1[%2]").arg(path).arg(index), rows[index]);
    }

    // Must run after VisitFields: known_ is filled by the visits, and before them every key would
    // look unknown.
    void RejectUnknownKeys() const
    {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            if (!known_.contains(it.key())) {
                const QString path = path_.isEmpty() ? it.key() : path_ + QLatin1Char('.') + it.key();
                throw SettingsJsonError(QStringLiteral("unknown key %1").arg(path));
            }
        }
    }

private:
    std::optional<QJsonValue> Take(const char* key)
    {
        const QString name = QString::fromUtf8(key);
        // Noted before the lookup and whatever its result, so that known_ ends up holding the
        // record's whole field list.
        known_.insert(name);
        const auto found = object_.constFind(name);
        if (found == object_.constEnd())
            return std::nullopt;
        return found.value();
    }

    static int ReadInteger(const QJsonValue& value, const QString& path, IntRange range)
    {
        const double number = value.toDouble();
        if (!value.isDouble() || !std::isfinite(number) || number != std::floor(number))
            throw WrongType(path, QStringLiteral("an integer"), value);
        // Compared while still a double, because converting a double that does not fit into int is
        // undefined. For rows[0].ability, 10 gives "value out of range for rows[0].ability: 10 is
        // outside -1..9".
        if (number < range.minimum || number > range.maximum) {
            throw SettingsJsonError(QStringLiteral("value out of range for %1: %2 is outside %3..%4")
                                        .arg(path, QString::number(number, 'g', 17))
                                        .arg(range.minimum)
                                        .arg(range.maximum));
        }
        return int(number);
    }

    QJsonObject object_;
    QString path_;
    // The keys asked for so far, present in the object or not.
    QSet<QString> known_;
};

template <typename Record>
void ReadObjectInto(const QJsonValue& value, const QString& path, Record& record)
{
    if (!value.isObject())
        throw WrongType(path, QStringLiteral("an object"), value);
    ObjectReader reader(value.toObject(), path);
    // Wrong types and ranges are thrown from here, so they are reported before any unknown key of
    // the same object. The record may then be partly filled; ReadSettings keeps it local, so its
    // caller never sees that.
    VisitFields(record, reader);
    reader.RejectUnknownKeys();
}

// QJsonParseError gives a byte offset; people look for a line and a column (in characters).
QString LineAndColumn(const QByteArray& json, qsizetype offset)
{
    // Keeps the loop inside the text whatever offset comes in; an offset equal to the size gives
    // the position just after the last byte.
    offset = std::clamp<qsizetype>(offset, 0, json.size());
    int line = 1;
    int column = 1;
    for (qsizetype index = 0; index < offset; ++index) {
        const auto byte = static_cast<unsigned char>(json[index]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

QJsonValue ParseDocument(const QByteArray& json)
{
    // Blank input gets its own message, which tells the user that {} is the smallest valid input.
    if (json.trimmed().isEmpty())
        throw SettingsJsonError(QStringLiteral("malformed JSON at line 1, column 1: the input is empty ({} gives the defaults)"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        throw SettingsJsonError(QStringLiteral("malformed JSON at %1: %2")
                                    .arg(LineAndColumn(json, error.offset), error.errorString()));
    }
    // An array is valid JSON but not valid settings; it is passed on as it is so that ReadSettings
    // can say "expected a JSON object, got an array".
    if (document.isArray())
        return document.array();
    return document.object();
}

template <typename Settings>
Settings ReadSettings(const QByteArray& json)
{
    // Starts from the record's defaults, which reading then overwrites key by key; {} therefore
    // returns them unchanged.
    Settings settings;
    const QJsonValue root = ParseDocument(json);
    if (!root.isObject())
        throw WrongType(QStringLiteral("the settings"), QStringLiteral("a JSON object"), root);
    ReadObjectInto(root, QString(), settings);
    return settings;
}

// ---- printing -----------------------------------------------------------------------------

void AppendIndent(QByteArray& out, int depth)
{
    out.append(depth * 2, ' ');
}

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

// Declared ahead for the same mutual calls as in reading: ObjectPrinter prints teams and rows
// through it.
template <typename Record>
void PrintObject(QByteArray& out, int depth, const Record& record);

// Writes the members of one object, while PrintObject writes the braces around them. Each object
// needs its own printer, because first_ and depth_ belong to that object alone.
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

    // The range is accepted only so that the shared field list fits both visitors; the value is
    // printed without a check.
    void operator()(const char* key, const int& field, IntRange)
    {
        Key(key);
        out_ += QByteArray::number(field);
    }

    template <TeamOptions Team>
    void operator()(const char* key, const Team& team)
    {
        Key(key);
        PrintObject(out_, depth_ + 1, team);
    }

    template <typename Row, std::size_t Count>
    void operator()(const char* key, const std::array<Row, Count>& rows)
    {
        Key(key);
        out_ += '[';
        // Every row is printed, disabled ones too, so the output shows the whole record and its
        // array has exactly the length the reader allows.
        for (std::size_t index = 0; index < Count; ++index) {
            out_ += index == 0 ? "\n" : ",\n";
            // Rows sit two levels below the object holding the array, one for the key and one for
            // the bracket. At depth 0 the key "rows" has 2 spaces, each row's braces 4, the row's
            // keys 6 and the closing bracket 2 again.
            AppendIndent(out_, depth_ + 2);
            PrintObject(out_, depth_ + 2, rows[index]);
        }
        out_ += '\n';
        AppendIndent(out_, depth_ + 1);
        out_ += ']';
    }

private:
    void Key(const char* key)
    {
        // The comma goes before every key but the first, so nothing has to know which field is
        // last and no comma trails.
        out_ += first_ ? "\n" : ",\n";
        first_ = false;
        AppendIndent(out_, depth_ + 1);
        AppendJsonString(out_, key);
        out_ += ": ";
    }

    // Shared with the printers of nested objects, which append to the same bytes.
    QByteArray& out_;
    // The level of the object's closing brace; its keys stand one level deeper, at two spaces a
    // level.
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

template <typename Settings>
QByteArray PrintSettings(const Settings& settings)
{
    QByteArray out;
    PrintObject(out, 0, settings);
    out += '\n';
    return out;
}

// The settings are read before this is called, so a reading error is thrown before any code is
// generated. Each call fills a new buffer, so nothing carries over from an earlier plugin.
template <typename Settings, typename Generator>
std::string Generate(const Settings& settings, Generator generate)
{
    CodeBuffer buffer;
    generate(settings, buffer);
    return buffer.Text();
}

} // namespace

// The match is exact and case-sensitive: "Menu" gives nullopt. The names must stay the same as
// those in PluginKindNames.
std::optional<PluginKind> PluginKindFromName(const QString& name)
{
    if (name == QLatin1String("menu"))
        return PluginKind::Menu;
    if (name == QLatin1String("vip"))
        return PluginKind::Vip;
    if (name == QLatin1String("deathrun"))
        return PluginKind::DeathRun;
    if (name == QLatin1String("jailbreak"))
        return PluginKind::JailBreak;
    return std::nullopt;
}

QStringList PluginKindNames()
{
    return {QStringLiteral("menu"), QStringLiteral("vip"), QStringLiteral("deathrun"), QStringLiteral("jailbreak")};
}

MenuSettings ReadMenuSettingsJson(const QByteArray& json)
{
    MenuSettings settings = ReadSettings<MenuSettings>(json);
    // The first row is on whatever the JSON says, even with "enabled": false. This is done after
    // reading, which would otherwise overwrite it.
    settings.rows[0].enabled = true;
    return settings;
}

VipMenuSettings ReadVipMenuSettingsJson(const QByteArray& json)
{
    return ReadSettings<VipMenuSettings>(json);
}

DeathRunSettings ReadDeathRunSettingsJson(const QByteArray& json)
{
    return ReadSettings<DeathRunSettings>(json);
}

JailBreakSettings ReadJailBreakSettingsJson(const QByteArray& json)
{
    return ReadSettings<JailBreakSettings>(json);
}

QByteArray SettingsToJson(const MenuSettings& settings) { return PrintSettings(settings); }
QByteArray SettingsToJson(const VipMenuSettings& settings) { return PrintSettings(settings); }
QByteArray SettingsToJson(const DeathRunSettings& settings) { return PrintSettings(settings); }
QByteArray SettingsToJson(const JailBreakSettings& settings) { return PrintSettings(settings); }

// Prints a freshly constructed record, so the output follows the records' own initial values and
// there is no second list of defaults to keep in step.
QByteArray DefaultSettingsJson(PluginKind kind)
{
    switch (kind) {
    case PluginKind::Menu: return SettingsToJson(MenuSettings{});
    case PluginKind::Vip: return SettingsToJson(VipMenuSettings{});
    case PluginKind::DeathRun: return SettingsToJson(DeathRunSettings{});
    case PluginKind::JailBreak: return SettingsToJson(JailBreakSettings{});
    }
    // Reached only with a value that is none of the enumerators; the result is then empty, not a
    // JSON object.
    return {};
}

std::string GeneratePluginFromJson(PluginKind kind, const QByteArray& json)
{
    switch (kind) {
    // Goes through ReadMenuSettingsJson, not ReadSettings directly, so that the first row is
    // switched on here too.
    case PluginKind::Menu: return Generate(ReadMenuSettingsJson(json), GenerateMenuPlugin);
    case PluginKind::Vip: return Generate(ReadVipMenuSettingsJson(json), GenerateVipMenuPlugin);
    case PluginKind::DeathRun: return Generate(ReadDeathRunSettingsJson(json), GenerateDeathRunPlugin);
    case PluginKind::JailBreak: return Generate(ReadJailBreakSettingsJson(json), GenerateJailBreakPlugin);
    }
    return {};
}

} // namespace brastel
