// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/Translations.h"

#include "core/Messages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace brastel {

namespace {

// Kept for the whole run: the application holds only a pointer.
QTranslator* LoadedTranslator(const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

} // namespace

bool InstallRussianTranslations()
{
    static bool installed = false;
    static bool withQt = false;
    if (installed)
        return withQt;
    installed = true;
    // Qt's own folder, or the "translations" folder that Windows deployment puts beside the program.
    for (const QString& folder : {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        if (!withQt)
            withQt = LoadedTranslator(QStringLiteral("qtbase_ru"), folder) != nullptr;
    }
    SetMessageLanguage(MessageLanguage::Russian);
    return withQt;
}

} // namespace brastel
