#pragma once

#include "core/GeneratorWindow.h"
#include "modes/JailBreakSettings.h"

#include <memory>

namespace Ui {
class TForm6;
}

namespace brastel {

// The JailBreak window.
class TForm6 : public GeneratorWindow {
    Q_OBJECT

public:
    explicit TForm6(QWidget* parent = nullptr);
    ~TForm6() override;

    void Button2Click();  // "Сохранить"
    void Button3Click();  // "Создать"

private:
    friend JailBreakSettings ReadJailBreakSettings(const TForm6& window);

    std::unique_ptr<Ui::TForm6> ui;
};

JailBreakSettings ReadJailBreakSettings(const TForm6& window);

} // namespace brastel
