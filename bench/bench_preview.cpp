// SPDX-License-Identifier: GPL-3.0-or-later
// The in-game preview on the offscreen platform: one keystroke at the start of the title line with maximal
// inputs (every row shown and ticked, switches and HUD message on, 1 KiB texts everywhere), from
// the window's change signal until the page is read, built again and the game screen
// repainted; against the 1 ms a keystroke may cost, and beside repainting the same page alone.

#include "bench/BenchSupport.h"
#include "kinds/GeneratorWindows.h"
#include "kinds/PluginKinds.h"
#include "qt/widgets/LabeledEdit.h"
#include "qt/widgets/MenuPreview.h"
#include "tests/desktop/WindowInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <chrono>
#include <memory>

namespace brastel_bench {
namespace {

using namespace brastel;
using Clock = std::chrono::steady_clock;

constexpr double KeystrokeBudgetSeconds = 0.001;

template <typename Kind>
void RunPreviewKeystroke(benchmark::State& state)
{
    auto window = std::make_unique<typename Kind::Window>();
    window->show();
    TickEveryVisibleBox(*window);
    QString text;
    while (text.size() < 1024)
        text += QStringLiteral("Текст пункта 1 KiB ");
    text.truncate(1024);
    PasteIntoEveryVisibleEdit(*window, text);

    auto* button = window->template findChild<QPushButton*>(QStringLiteral("PreviewButton"));
    auto* preview = window->template findChild<MenuPreview*>();
    // The first text of the title line: the menu's title colour, the VIP menu's title.
    QWidget* title = window->Controls().value(QStringLiteral("titleColor"));
    if (!title)
        title = window->Controls().value(QStringLiteral("menuTitle"));
    auto* titleEdit = title ? title->template findChild<QLineEdit*>() : nullptr;
    if (!button || !preview || !titleEdit) {
        state.SkipWithError("preview button, preview or title edit not found");
        return;
    }
    button->click();
    QCoreApplication::processEvents();

    // The keystroke changes the title (the line edit's own work is not the preview's and is not
    // timed); then the window's change signal reaches the preview, which reads the window,
    // builds the page and is repainted.
    std::size_t pageBytes = 0;
    double total = 0;
    bool typeLetter = true;
    const auto typeKey = [&] {
        // A letter at the start, where the page shows it, then a backspace: the title stays
        // 1 KiB long and its line on the screen changes with every keystroke.
        if (typeLetter) {
            titleEdit->setCursorPosition(0);
            titleEdit->insert(QStringLiteral("ж"));
        } else {
            titleEdit->backspace();
        }
        typeLetter = !typeLetter;
    };
    for (auto _ : state) {
        {
            const QSignalBlocker quiet(titleEdit);
            typeKey();
        }
        const auto start = Clock::now();
        emit window->ControlsChanged();
        // The preview paints what changed, as the event loop would have it do next.
        QCoreApplication::sendPostedEvents(preview, QEvent::UpdateRequest);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        pageBytes = preview->PageText().size();
    }
    // The share of the 1 ms budget a keystroke takes: below 1 is within it.
    state.counters["x_budget"] = total / static_cast<double>(state.iterations()) / KeystrokeBudgetSeconds;

    // Baseline in the same run: repainting the whole screen without reading or building anything.
    const auto start = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        preview->Screen()->repaint();
    const double repaint = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["repaint_only_ms"] = 1000 * repaint / static_cast<double>(state.iterations());
    // For scale: the whole keystroke, the 1 KiB line edit's own work included.
    const auto wholeStart = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        typeKey();
        QCoreApplication::sendPostedEvents(preview, QEvent::UpdateRequest);
    }
    const double whole = std::chrono::duration<double>(Clock::now() - wholeStart).count();
    state.counters["whole_keystroke_ms"] = 1000 * whole / static_cast<double>(state.iterations());
    state.counters["page_utf8_bytes"] = static_cast<double>(pageBytes);
    // The share of the 1 ms budget a keystroke takes: below 1 is within it.
    state.counters["x_budget"] = total / static_cast<double>(state.iterations()) / KeystrokeBudgetSeconds;
}

// BM_PreviewKeystroke_menu, BM_PreviewKeystroke_vip: one per kind whose plugin shows a menu.
const bool PreviewKeystrokesRegistered = [] {
    ForEachPluginKind([]<typename Kind>() {
        if constexpr (HasMenu<Kind> && HasWindow<Kind>) {
            const std::string name = "BM_PreviewKeystroke_" + std::string(Kind::Name);
            benchmark::RegisterBenchmark(name.c_str(), RunPreviewKeystroke<Kind>)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    });
    return true;
}();

} // namespace
} // namespace brastel_bench
