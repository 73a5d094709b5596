#pragma once

#include "core/SaveAsSma.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <span>
#include <string>
#include <string_view>

class QComboBox;
class QLineEdit;

namespace brastel {

class CodeBuffer;
class CodeMemo;
class LabeledEdit;

// The text a control holds, exactly as typed, for a settings record.
std::string TextOf(const LabeledEdit* edit);
std::string TextOf(const QLineEdit* edit);
std::string TextOf(const QComboBox* list);

// "Segoe UI" 11 pixels high, or the system's sans-serif font where it is not installed.
QFont ProgramFont();

// Background colours of the windows.
inline const QColor ButtonShadowColor(160, 160, 160);
inline const QColor MediumGrayColor(160, 160, 164);

// Gives a window its background colour; children without colours of their own take it.
void PaintBackground(QWidget* window, const QColor& color);

// The frame shared by the four generator windows: a fixed-size window with a close box only
// that belongs to the main window (no task-bar button of its own), is not modal, and hides
// on close so that its inputs and its text stay for the next opening.
class GeneratorWindow : public QWidget {
    Q_OBJECT

public:
    // The window's save dialog, which remembers the last path.
    SaveDialog SaveDialog1;

protected:
    GeneratorWindow(QWidget* parent, const QColor& background);

    // Called at the end of the constructor, once the form is set up: fixes the size.
    void finishFrame(CodeMemo* memo);
    void placeAtScreenTopLeft();

    // Create handler tail: shows the freshly built buffer in Memo1 in one step.
    void showCode(const CodeBuffer& buffer);
    // The save button: SaveAsSma on Memo1's text.
    void saveAsSma();

private:
    CodeMemo* memo_ = nullptr;
};

} // namespace brastel
