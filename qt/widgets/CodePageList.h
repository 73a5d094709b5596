// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QHBoxLayout;

namespace brastel {

class GeneratorWindow;

// The key under which the chosen code page is kept between runs, one for every generator
// window, in the user's INI file of the program (QSettings, "Brastel/Brastel.ini").
inline const QString CodePageSettingsKey = QStringLiteral("plugin/codePage");

// The code pages the list offers: "UTF-8", "windows-1251", then the system's ANSI code page
// and the configured one (BRASTEL_CODEPAGE) where either is neither of those.
QStringList OfferedCodePages();

// The code page the windows start with: the one chosen last time, else BRASTEL_CODEPAGE, else
// UTF-8 on every system (brastel-gen keeps its own default, PluginCodePage()).
QString RememberedCodePage();

// Keeps the choice for the next run and hands it to every open generator window at once.
void RememberCodePage(const QString& codePage);

// Adds the "Кодировка" list to the window's feature strip. It starts at the remembered code
// page, sets the window's code page, and follows a choice made in any other window.
QComboBox* AddCodePageList(GeneratorWindow& window, QHBoxLayout* strip);

} // namespace brastel
