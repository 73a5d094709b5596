// SPDX-License-Identifier: GPL-3.0-or-later
// The portable field descriptions (labels, controls, list entries, captions) that the web page
// shows against the desktop windows they describe, so that the two cannot drift apart.

#include "app/Unit2.h"
#include "core/FieldInfo.h"
#include "kinds/GeneratorWindows.h"
#include "kinds/PluginKinds.h"
#include "qt/widgets/GeneratorWindow.h"
#include "qt/widgets/LabeledEdit.h"

#include "WindowTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

using namespace brastel;

namespace {

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QStringList Entries(const QComboBox* list)
{
    QStringList entries;
    for (int index = 0; index < list->count(); ++index)
        entries << list->itemText(index);
    return entries;
}

QStringList Entries(std::span<const std::string_view> choices)
{
    QStringList entries;
    for (std::string_view choice : choices)
        entries << FromView(choice);
    return entries;
}

// The text beside a control that has one of its own: a labelled edit's caption, a check box's
// text; empty for a control without a caption (its look names it by column or box and row).
QString OwnCaption(QWidget* control)
{
    if (auto* labeled = qobject_cast<LabeledEdit*>(control))
        return labeled->caption();
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return box->text();
    return {};
}

bool MatchesControl(FieldControl kind, QWidget* control)
{
    switch (kind) {
    case FieldControl::Edit:
        return (qobject_cast<LabeledEdit*>(control) && !qobject_cast<LabeledEdit*>(control)->digitsOnly()) ||
               qobject_cast<QLineEdit*>(control);
    case FieldControl::DigitsEdit:
        return qobject_cast<LabeledEdit*>(control) && qobject_cast<LabeledEdit*>(control)->digitsOnly();
    case FieldControl::CheckBox:
        return qobject_cast<QCheckBox*>(control);
    case FieldControl::EditableList:
    case FieldControl::ChoiceIndex:
    case FieldControl::SameList:
        return qobject_cast<QComboBox*>(control);
    case FieldControl::None:
        return control == nullptr;
    }
    return false;
}

template <typename Kind>
void CheckKindAgainstWindow()
{
    typename Kind::Window window;
    QCOMPARE(window.windowTitle(), FromView(Kind::Captions.title));
    QCOMPARE(window.CreateButton()->text(), FromView(Kind::Captions.create));
    QCOMPARE(window.SaveButton()->text(), FromView(Kind::Captions.save));
    // The row's help file is compiled in, and the row's link is a button of the window.
    if (!Kind::Captions.help.empty())
        QVERIFY2(QFile::exists(Kind::Window::HelpResource()), Kind::Captions.help.data());
    if (!Kind::Captions.link.caption.empty()) {
        const auto buttons = window.template findChildren<QPushButton*>();
        QVERIFY(std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* button) {
            return button->text() == FromView(Kind::Captions.link.caption);
        }));
    }

    for (const FieldInfo& field : KindFields<Kind>()) {
        QWidget* control = window.Controls().value(QString::fromStdString(field.path));
        const QByteArray where = QByteArray::fromStdString(std::string(Kind::Name) + " " + field.path);
        QVERIFY2(MatchesControl(field.look.control, control), where.constData());
        const QString caption = OwnCaption(control);
        if (!caption.isEmpty())
            QVERIFY2(caption == QString::fromStdString(field.look.label), where.constData());
        if (auto* list = qobject_cast<QComboBox*>(control); list && !field.look.choices.empty())
            QVERIFY2(Entries(list) == Entries(field.look.choices), where.constData());
    }
}

} // namespace

class TestFieldLabels : public QObject {
    Q_OBJECT

private slots:
    // Every bound control is of the kind the description says, its own caption is the
    // description's label, and its list offers the described entries; the window's title and
    // buttons are the kind's captions.
    void descriptionsMatchTheWindows()
    {
        ForEachPluginKind([&]<typename Kind>() {
            if (!QTest::currentTestFailed())
                CheckKindAgainstWindow<Kind>();
        });
    }

    // A field whose control has no caption of its own still gets a label, and no two fields of
    // a kind share one inside the same box: the page finds each control by its label.
    void labelsAreThereAndUnique()
    {
        ForEachPluginKind([&]<typename Kind>() {
            if (QTest::currentTestFailed())
                return;
            QSet<QString> seen;
            for (const FieldInfo& field : KindFields<Kind>()) {
                if (field.look.control == FieldControl::None || field.look.control == FieldControl::SameList)
                    continue;
                const QString label = QString::fromStdString(field.look.label);
                QVERIFY2(!label.isEmpty(), field.path.c_str());
                const QString inBox = QString::fromStdString(field.row >= 0 ? std::string() : field.group) +
                                      '/' + label;
                QVERIFY2(!seen.contains(inBox), field.path.c_str());
                seen.insert(inBox);
            }
        });
    }

    // The main window's buttons carry the kinds' captions, in table order.
    void mainWindowButtonsAreTheKindsCaptions()
    {
        TForm2 window;
        QStringList expected;
        ForEachPluginKind([&]<typename Kind>() { expected << FromView(Kind::Captions.button); });
        QStringList shown;
        for (const char* name : {"Button1", "Button2", "Button4", "Button5"})
            shown << Child<QPushButton>(&window, name)->text();
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(TestFieldLabels)
#include "tst_field_labels.moc"
