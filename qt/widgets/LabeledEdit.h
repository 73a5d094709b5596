// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace brastel {

// A caption above a single-line edit. Caption and edit are one widget, so hiding it hides
// both. In a form the widget's top is the caption's top and the edit fills its lower
// EditHeight pixels.
class LabeledEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool digitsOnly READ digitsOnly WRITE setDigitsOnly)

public:
    static constexpr int EditHeight = 21;

    explicit LabeledEdit(QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);

    QString text() const;
    void setText(const QString& text);

    // Only digits can be typed; the text may still be empty.
    bool digitsOnly() const;
    void setDigitsOnly(bool digitsOnly);

    QLabel* label() const { return label_; }
    QLineEdit* edit() const { return edit_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceChildren();

    QLabel* label_;
    QLineEdit* edit_;
};

} // namespace brastel
