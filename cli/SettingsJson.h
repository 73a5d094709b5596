#pragma once

#include "menu/MenuSettings.h"
#include "modes/DeathRunSettings.h"
#include "modes/JailBreakSettings.h"
#include "vip/VipMenuSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>

namespace brastel {

enum class PluginKind { Menu, Vip, DeathRun, JailBreak };

// "menu", "vip", "deathrun", "jailbreak"; anything else has no kind.
std::optional<PluginKind> PluginKindFromName(const QString& name);
QStringList PluginKindNames();

// Settings that cannot be used: malformed JSON, an unknown key, a value of the wrong type or
// out of range, too many rows. The message names the place, e.g. "rows[3].colour".
class SettingsJsonError : public std::runtime_error {
public:
    explicit SettingsJsonError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Settings JSON: one object whose keys are the record's field names; a key that is left out
// keeps its default, at every level, and a missing row is an untouched row. Row paths in
// messages count from 0, as JSON arrays do (rows[0] is row 1). Throw SettingsJsonError.
MenuSettings ReadMenuSettingsJson(const QByteArray& json);  // row 1 is always enabled
VipMenuSettings ReadVipMenuSettingsJson(const QByteArray& json);
DeathRunSettings ReadDeathRunSettingsJson(const QByteArray& json);
JailBreakSettings ReadJailBreakSettingsJson(const QByteArray& json);

// The whole record as indented UTF-8 JSON, every field in record order, ready to edit.
QByteArray SettingsToJson(const MenuSettings& settings);
QByteArray SettingsToJson(const VipMenuSettings& settings);
QByteArray SettingsToJson(const DeathRunSettings& settings);
QByteArray SettingsToJson(const JailBreakSettings& settings);
QByteArray DefaultSettingsJson(PluginKind kind);

// Reads the settings of that kind and runs its emitter: the plugin text, UTF-8.
std::string GeneratePluginFromJson(PluginKind kind, const QByteArray& json);

} // namespace brastel
