#include "core/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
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
    // Numbers and dates in messages follow the language of the texts.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    withQt = LoadedTranslator(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    LoadedTranslator(QStringLiteral("brastel_ru"), QStringLiteral(":/i18n"));
    return withQt;
}

} // namespace brastel
