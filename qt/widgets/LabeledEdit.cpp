// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt/widgets/LabeledEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace brastel {

// Keeps a caption and a line edit together as one widget, laid out by hand: the constructor and
// each resize go through PlaceChildren. The edit is the focus proxy, so focus given to the widget
// lands there.
LabeledEdit::LabeledEdit(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), edit_(new QLineEdit(this))
{
    label_->setObjectName("caption");
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    edit_->setObjectName("edit");
    label_->setBuddy(edit_);
    setFocusProxy(edit_);
    PlaceChildren();
}

QString LabeledEdit::caption() const
{
    return label_->text();
}

void LabeledEdit::setCaption(const QString& caption)
{
    label_->setText(caption);
}

QString LabeledEdit::text() const
{
    return edit_->text();
}

void LabeledEdit::setText(const QString& text)
{
    edit_->setText(text);
}

bool LabeledEdit::digitsOnly() const
{
    // The validator itself is the flag; no separate field has to be kept in step with it.
    return edit_->validator() != nullptr;
}

void LabeledEdit::setDigitsOnly(bool digitsOnly)
{
    if (digitsOnly == this->digitsOnly())
        return;
    if (digitsOnly) {
        edit_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit_));
    } else {
        // setValidator does not delete the validator it replaces, which would otherwise live on as
        // the edit's child.
        delete edit_->validator();
        edit_->setValidator(nullptr);
    }
}

QSize LabeledEdit::sizeHint() const
{
    return {edit_->sizeHint().width(), label_->sizeHint().height() + 2 + EditHeight};
}

void LabeledEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceChildren();
}

void LabeledEdit::PlaceChildren()
{
    // At height 40 the edit takes y 19 to 39 and the label the top 17 pixels, with a gap of 2;
    // sizeHint adds up the same parts.
    const int editHeight = qMin(EditHeight, height());
    edit_->setGeometry(0, height() - editHeight, width(), editHeight);
    label_->setGeometry(0, 0, width(), height() - editHeight - 2);
}

} // namespace brastel
