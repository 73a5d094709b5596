// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Getting a generator window's plugin onto a game server: the «На сервер» button in the strip
// below the form, with the server package (a zip to unpack into cstrike/) and the install into a
// server folder on this computer.

#include "core/server/ServerPlugin.h"

#include <QString>

#include <functional>
#include <optional>

class QHBoxLayout;
class QMenu;

namespace brastel {

class GeneratorWindow;

inline const QString ZipSuffix = QStringLiteral(".zip");
inline const QString ZipFilter = QStringLiteral("Архив ZIP (*.zip)");

// The window's plugin as it goes to a server: its code (GeneratorWindow::CodeToDeliver) in the
// window's code page, under its name on the server, with the .amxx and its modules when the
// window's last compile was of exactly that code. Warns, as saving does, when characters had
// to become "?". Nothing when the user declined to use code older than the fields.
std::optional<ServerPlugin> PluginToDeliver(GeneratorWindow& window);

// Compiles the window's code into memory when a compiler is found and no compile is running,
// then calls done with whether it compiled (PluginToDeliver then has the .amxx). False when no
// compile started.
bool CompileFirst(GeneratorWindow& window, std::function<void(bool compiled)> done);

// The package's file for a path chosen in the save dialog: ".zip" added unless it ends in it.
QString ZipFileName(const QString& chosenPath);

// The «Пакет для сервера…» command: asks for the zip's name (the plugin's name on the server in
// the folder of the last package or plugin saved), asks before replacing a file, writes the
// package and says so in the strip. Throws Error when it cannot be written.
void SaveServerPackage(GeneratorWindow& window);

// The «Установить в папку сервера…» command: opens the window's install dialog.
void ShowServerInstall(GeneratorWindow& window);

// Adds the «На сервер» button with its menu to the strip; returns the menu, for more ways onto a
// server.
QMenu* AddServerActions(GeneratorWindow& window, QHBoxLayout* strip);

} // namespace brastel
