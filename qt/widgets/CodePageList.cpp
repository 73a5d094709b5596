// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/CodePageList.h"

#include "core/GeneratorLabels.h"
#include "qt/files/CodePage.h"
#include "qt/files/ProgramSettings.h"
#include "qt/widgets/GeneratorWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include <optional>

namespace brastel {

namespace {

const QString Utf8Name = QStringLiteral("UTF-8");
const QString Windows1251Name = QStringLiteral("windows-1251");

// "UTF-8", "utf8" and "utf_8" name one code page.
QString Comparable(const QString& name)
{
    QString key;
    for (const QChar character : name) {
        if (character.isLetterOrNumber())
            key += character.toLower();
    }
    return key;
}

// The entry of codePages that names the same code page as name, if any.
std::optional<QString> Offered(const QStringList& codePages, const QString& name)
{
    const QString key = Comparable(name);
    for (const QString& offered : codePages) {
        if (Comparable(offered) == key)
            return offered;
    }
    return std::nullopt;
}

// Tells every code-page list of the run about a new choice.
class CodePageChoice : public QObject {
    Q_OBJECT

public:
    static CodePageChoice& Instance()
    {
        static CodePageChoice choice;
        return choice;
    }

signals:
    void Chosen(const QString& codePage);
};

} // namespace

QStringList OfferedCodePages()
{
    QStringList codePages{Utf8Name, Windows1251Name};
    for (const QString& more : {SystemAnsiCodePage(), PluginCodePage()}) {
        if (!more.isEmpty() && !Offered(codePages, more))
            codePages.append(more);
    }
    return codePages;
}

QString RememberedCodePage()
{
    const QString remembered = ProgramSettings().value(CodePageSettingsKey).toString();
    const QStringList offered = OfferedCodePages();
    if (!remembered.isEmpty()) {
        if (const std::optional<QString> name = Offered(offered, remembered))
            return *name;
    }
    // Today's Steam client and AMX Mod X 1.9/1.10 read UTF-8, which is also what the check
    // advises for Russian text.
    const QString configured = ConfiguredCodePage();
    if (configured.isEmpty())
        return Utf8Name;
    return Offered(offered, configured).value_or(configured);
}

void RememberCodePage(const QString& codePage)
{
    QSettings settings = ProgramSettings();
    if (settings.value(CodePageSettingsKey).toString() != codePage) {
        settings.setValue(CodePageSettingsKey, codePage);
        settings.sync();
    }
    emit CodePageChoice::Instance().Chosen(codePage);
}

QComboBox* AddCodePageList(GeneratorWindow& window, QHBoxLayout* strip)
{
    auto* label = new QLabel(QString::fromStdString(GeneratorLabel(Label::CodePage)), &window);
    auto* list = new QComboBox(&window);
    list->setObjectName(QStringLiteral("CodePageList"));
    list->addItems(OfferedCodePages());
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setBuddy(list);

    const QString start = RememberedCodePage();
    list->setCurrentIndex(list->findText(start));
    window.SetCodePage(start);

    QObject::connect(list, &QComboBox::currentTextChanged, &window, [&window](const QString& codePage) {
        window.SetCodePage(codePage);
        RememberCodePage(codePage);
    });
    const auto follow = [list](const QString& codePage) {
        const int index = list->findText(codePage);
        if (index != -1 && index != list->currentIndex())
            list->setCurrentIndex(index);
    };
    QObject::connect(&CodePageChoice::Instance(), &CodePageChoice::Chosen, list, follow);

    // The file features stand at the right end of the strip, after whatever comes before them.
    strip->addStretch(1);
    strip->addWidget(label);
    strip->addWidget(list);
    return list;
}

} // namespace brastel

#include "CodePageList.moc"
