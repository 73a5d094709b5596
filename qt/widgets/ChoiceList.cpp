// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/ChoiceList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <memory>

namespace brastel {

namespace {

// Marks a list whose choice already follows its text, so that filling it again adds no
// second connection.
constexpr char ChoiceFollowsTextProperty[] = "brastelChoiceFollowsText";

// Where the cursor and the selection of a line edit stand, to put them back after the list
// has rewritten the edit's text.
struct EditCursor {
    int position = 0;
    int selectionStart = -1;
    int selectionLength = 0;
};

EditCursor CursorOf(const QLineEdit* edit)
{
    return {edit->cursorPosition(), edit->selectionStart(), static_cast<int>(edit->selectedText().size())};
}

void Restore(QLineEdit* edit, const EditCursor& cursor)
{
    if (cursor.selectionStart < 0) {
        edit->setCursorPosition(cursor.position);
    } else if (cursor.position == cursor.selectionStart) {
        // Selected leftwards: the cursor stands at the start of the selection.
        edit->setSelection(cursor.selectionStart + cursor.selectionLength, -cursor.selectionLength);
    } else {
        edit->setSelection(cursor.selectionStart, cursor.selectionLength);
    }
}

// The entry whose text is exactly text, or -1.
int EntryShowing(const QComboBox* list, const QString& text)
{
    return list->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

// Brings the list's choice in line with the text it now shows.
void ChooseByText(QComboBox* list, const QString& text)
{
    const int chosen = list->currentIndex();
    if (chosen != -1 && list->itemText(chosen) == text)
        return;
    const int showing = EntryShowing(list, text);
    if (showing == chosen)
        return;
    QLineEdit* edit = list->lineEdit();
    const EditCursor cursor = CursorOf(edit);
    // Choosing an entry whose text the edit already holds leaves the edit alone; choosing
    // nothing empties it, so the typed text goes back in where it was.
    list->setCurrentIndex(showing);
    if (edit->text() != text) {
        edit->setText(text);
        Restore(edit, cursor);
    }
}

} // namespace

void InitChoiceList(QComboBox* list, std::span<const std::string_view> entries)
{
    list->clear();
    for (std::string_view entry : entries)
        list->addItem(QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCurrentIndex(-1);
    list->setEditText(ChoiceListPrompt);

    // The drop-down is as wide as the widest entry, with its scroll bar and a little room, even
    // where the list's own field is narrower ("weapon_smokegrenade" in a VIP window's weapon list).
    QAbstractItemView* view = list->view();
    constexpr int Room = 6;
    const int widest = view->sizeHintForColumn(0);
    const int scrollBar = view->verticalScrollBar()->sizeHint().width();
    view->setMinimumWidth(widest + Room + scrollBar + 2 * view->frameWidth());

    // The list would otherwise take "noclip" for "Noclip" when editing ends, rewriting what
    // the user typed.
    if (QCompleter* completer = list->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);

    if (list->property(ChoiceFollowsTextProperty).toBool())
        return;
    list->setProperty(ChoiceFollowsTextProperty, true);
    auto adjusting = std::make_shared<bool>(false);
    QObject::connect(list, &QComboBox::editTextChanged, list, [list, adjusting](const QString& text) {
        if (*adjusting)
            return;
        const QScopedValueRollback guard(*adjusting, true);
        ChooseByText(list, text);
    });
}

} // namespace brastel
