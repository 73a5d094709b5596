// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace brastel {

// The code page of plugin files: BRASTEL_CODEPAGE, else the system's ANSI code page on
// Windows and windows-1251 elsewhere.
QString PluginCodePage();

// BRASTEL_CODEPAGE; empty when it is not set.
QString ConfiguredCodePage();

// The system's ANSI code page on Windows ("windows-1252", "utf-8", ...); empty elsewhere.
QString SystemAnsiCodePage();

// Whether a converter knows the code page.
bool IsKnownCodePage(const QString& codePage);

// The message for a code page that no converter knows, naming it.
QString UnknownCodePageMessage(const QString& codePage);

// Throws Error (kind Settings, UnknownCodePageMessage) when no converter knows it.
void RequireKnownCodePage(const QString& codePage);

} // namespace brastel
