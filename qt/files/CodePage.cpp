// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/files/CodePage.h"

#include "core/Messages.h"
#include "qt/files/FileError.h"

#include <QStringEncoder>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
#endif

namespace brastel {

QString SystemAnsiCodePage()
{
#ifdef Q_OS_WIN
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8)
        return QStringLiteral("utf-8");
    const QString windowsName = QStringLiteral("windows-%1").arg(codePage);
    if (QStringEncoder(windowsName.toUtf8().constData()).isValid())
        return windowsName;
    return QStringLiteral("cp%1").arg(codePage); // ICU's name of the East Asian code pages
#else
    return QString();
#endif
}

QString ConfiguredCodePage()
{
    return qEnvironmentVariable("BRASTEL_CODEPAGE");
}

QString PluginCodePage()
{
    const QString configured = ConfiguredCodePage();
    if (!configured.isEmpty())
        return configured;
#ifdef Q_OS_WIN
    return SystemAnsiCodePage();
#else
    return QStringLiteral("windows-1251");
#endif
}

bool IsKnownCodePage(const QString& codePage)
{
    return !codePage.isEmpty() && QStringEncoder(codePage.toUtf8().constData()).isValid();
}

QString UnknownCodePageMessage(const QString& codePage)
{
    return QString::fromStdString(TranslatedMessage("CodePage",
                                                    "Unknown code page \"%1\". Use a name such as "
                                                    "windows-1251, windows-1252, koi8-r or utf-8."))
        .arg(codePage);
}

void RequireKnownCodePage(const QString& codePage)
{
    // A code page is a setting (BRASTEL_CODEPAGE, --codepage); naming one that does not exist is
    // bad input, not a failing file.
    if (!IsKnownCodePage(codePage))
        throw Error(ErrorKind::Settings, UnknownCodePageMessage(codePage));
}

} // namespace brastel
