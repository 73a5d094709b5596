// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop program on the offscreen platform: building the whole window set as start-up
// does, against one bare window of the main window's size; and one create click in each
// generator window with maximal inputs (every row shown and ticked, 1 KiB texts), from the
// click until the text is shown, against one frame (16.7 ms) and against showing the same
// text in a bare QPlainTextEdit.

#include "app/Startup.h"
#include "app/Unit2.h"
#include "bench/BenchSupport.h"
#include "kinds/GeneratorWindows.h"
#include "kinds/PluginKinds.h"
#include "qt/widgets/CodeMemo.h"
#include "tests/desktop/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <memory>

namespace brastel_bench {
namespace {

using namespace brastel;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Lets the event loop do what it has queued: layout, painting into the backing store.
void SettleEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

double BareWindowSeconds(benchmark::IterationCount iterations)
{
    double total = 0;
    for (benchmark::IterationCount i = 0; i < iterations; ++i) {
        const auto start = Clock::now();
        auto window = std::make_unique<QWidget>();
        window->setFixedSize(745, 331);
        window->show();
        total += SecondsSince(start);
    }
    return total;
}

void BM_StartUpWindowSet(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ProgramWindows windows = CreateProgramWindows();
        const double seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
        windows = {}; // the main window and the generator windows
        SettleEvents();
    }
    const double bare = BareWindowSeconds(state.iterations());
    state.counters["bare_window_ms"] = 1000 * bare / static_cast<double>(state.iterations());
    state.counters["x_bare_window"] = total / bare;
}
BENCHMARK(BM_StartUpWindowSet)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every check box the user can see ticked (ticking may reveal more), then a 1 KiB text
// pasted into every visible single-line edit.
void FillMaximally(QWidget& window)
{
    TickEveryVisibleBox(window);
    QString text;
    while (text.size() < 1024)
        text += QStringLiteral("Текст пункта 1 KiB ");
    text.truncate(1024);
    PasteIntoEveryVisibleEdit(window, text);
}

template <typename Kind>
void RunCreateClick(benchmark::State& state)
{
    auto window = std::make_unique<typename Kind::Window>();
    window->show();
    FillMaximally(*window);
    QPushButton* button = window->CreateButton();
    CodeMemo* memo = window->Memo();
    SettleEvents();

    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        button->click();
        SettleEvents();
        const double seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
    }

    // The same text shown in a bare text area of the same size, without the window around it.
    const QString shown = memo->BufferText();
    QPlainTextEdit bare;
    bare.resize(memo->size());
    bare.show();
    double bareTotal = 0;
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
        const auto start = Clock::now();
        bare.setPlainText(shown);
        SettleEvents();
        bareTotal += SecondsSince(start);
    }

    const double perClick = total / static_cast<double>(state.iterations());
    state.counters["text_bytes"] = static_cast<double>(shown.toUtf8().size());
    state.counters["frames"] = perClick / (1.0 / 60.0);
    state.counters["bare_text_area_ms"] = 1000 * bareTotal / static_cast<double>(state.iterations());
    state.counters["x_bare_text_area"] = total / bareTotal;
}

// BM_CreateClick_menu, BM_CreateClick_vip, ...: one per plugin kind.
const bool CreateClicksRegistered = [] {
    ForEachPluginKind([]<typename Kind>() {
        if constexpr (HasWindow<Kind>) {
            const std::string name = "BM_CreateClick_" + std::string(Kind::Name);
            benchmark::RegisterBenchmark(name.c_str(), RunCreateClick<Kind>)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    });
    return true;
}();

} // namespace
} // namespace brastel_bench
