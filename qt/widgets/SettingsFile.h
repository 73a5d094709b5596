// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/FieldInfo.h"
#include "core/SettingsFile.h"
#include "core/SettingsJson.h"
#include "qt/files/FileError.h"
#include "qt/widgets/CodePageList.h"
#include "qt/widgets/SaveAsSma.h"
#include "qt/widgets/SettingsControls.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QHBoxLayout;
class QWidget;

namespace brastel {

inline const QString JsonSuffix = QStringLiteral(".json");
inline const QString SettingsFileFilter = QStringLiteral("Настройки Brastel (*.json)");

// Settings files: the window's fields as the JSON that brastel-gen reads (KindSettingsToJson),
// saved and opened from the "Настройки" button's menu, by Ctrl+S and Ctrl+O, or opened by
// dropping one .json file onto the window.
struct SettingsFileHooks {
    std::function<QByteArray()> save; // the file for what the window holds now
    // Reads and checks a file without touching the window; returns what then fills it.
    std::function<std::function<void()>(const QByteArray&)> read;
    QByteArray initial;                          // the file for the window's initial fields
    std::function<void(const SavedFile&)> saved; // told of every file written
};

// Adds the "Настройки" button with its two commands to the strip and the shortcuts and the
// drop target to the window. Opening a file asks first when the fields were changed since
// they were last saved to or opened from a file (or since the window opened).
void AddSettingsFileCommands(QWidget& window, QHBoxLayout* strip, SettingsFileHooks hooks);

// The file that a path chosen in the save dialog stands for: ".json" is added unless the path
// already ends in it, in any case.
QString JsonFileName(const QString& chosenPath);

// Throws FieldNotShowable (core/SettingsJson.h, naming the field by its label) unless a window of the kind can show every field of the settings:
// the record is written into a fresh window of the kind and read back.
template <typename Window>
void CheckSettingsShowable(const typename Window::Settings& settings)
{
    using Kind = typename Window::PluginKind;
    const auto scratch = std::make_unique<typename Kind::Window>();
    WriteControls(settings, scratch->Controls());
    const auto shown = scratch->ReadSettings();
    if (shown != settings)
        throw FieldNotShowable(SettingsFileFieldName<Kind>(FirstDifferentField(settings, shown)));
}

// Puts settings read from a file into a window of the kind. Nothing is touched unless every
// field can be shown (CheckSettingsShowable). Controls are set through their own setters, so
// the window's handlers (a menu row's show box, an on/off box) act as for a user's click.
template <typename Window>
void OpenSettingsInto(Window& window, const typename Window::Settings& settings)
{
    CheckSettingsShowable<Window>(settings);
    WriteControls(settings, window.Controls());
}

// The code-page list and the settings-file commands of a generator window.
template <typename Window>
void AddFileFeatures(Window& window, QHBoxLayout* strip)
{
    using Kind = typename Window::PluginKind;
    AddCodePageList(window, strip);
    AddSettingsFileCommands(window, strip,
                            {
                                [&window] {
                                    return QByteArray::fromStdString(
                                        KindSettingsToJson<Kind>(window.ReadSettings(),
                                                                 window.ServerVersion()));
                                },
                                [&window](const QByteArray& json) -> std::function<void()> {
                                    auto file = ReadKindSettingsFileContent<Kind>(
                                        std::string_view(json.constData(), json.size()));
                                    CheckSettingsShowable<Window>(file.settings);
                                    return [&window, file = std::move(file)] {
                                        WriteControls(file.settings, window.Controls());
                                        if (file.server)
                                            window.SetServerVersion(*file.server);
                                    };
                                },
                                QByteArray::fromStdString(KindSettingsToJson<Kind>(typename Kind::Settings{},
                                                                                   window.ServerVersion())),
                                [&window](const SavedFile& file) { window.ShowSavedSettingsFile(file); },
                            });
}

} // namespace brastel
