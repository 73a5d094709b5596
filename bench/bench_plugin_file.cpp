// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding a 10 MiB text to windows-1251 as plugin files hold it ("?" for characters the code
// page lacks), against a plain byte copy of the same size, always by the portable core's encoder:
// from a window's QString (made UTF-8 by Qt first), and from the emitters' UTF-8 as it stands
// (brastel-gen).

#include "bench/BenchSupport.h"
#include "core/CharacterEncoding.h"
#include "qt/files/PluginFile.h"

#include <QString>

#include <chrono>

namespace brastel_bench {
namespace {

// Mostly Cyrillic and Latin with CR LF line ends, and now and then a character that
// windows-1251 has no byte for.
QString TenMebibyteText()
{
    const QString line = QStringLiteral(
        "menu_additem(i_Menu, \"\\wПривет, мир! Оружие \\r[Вкл]\", \"2\", 0) 😀 €\r\n");
    const qsizetype characters = 10 << 20;
    QString text;
    text.reserve(characters + line.size());
    while (text.size() < characters)
        text += line;
    text.truncate(characters);
    return text;
}

void BM_EncodeWindows1251(benchmark::State& state)
{
    const QString text = TenMebibyteText();
    const QString codePage = QStringLiteral("windows-1251");
    qsizetype outputBytes = 0;
    qsizetype replaced = 0;
    // The first conversion to a code page sets up its tables; that is start-up, not encoding.
    brastel::EncodeInCodePage(QStringLiteral("Привет"), codePage);

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const brastel::EncodedPluginText encoded = brastel::EncodeInCodePage(text, codePage);
        outputBytes = encoded.bytes.size();
        replaced = encoded.replacedCharacters;
        benchmark::DoNotOptimize(encoded.bytes.constData());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    state.counters["replaced_characters"] = static_cast<double>(replaced);
    ReportAgainstCopy(state, seconds, static_cast<std::size_t>(outputBytes));
}
BENCHMARK(BM_EncodeWindows1251)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodePluginBytesWindows1251(benchmark::State& state)
{
    const std::string text = TenMebibyteText().toStdString();
    std::size_t outputBytes = 0;
    std::size_t replaced = 0;
    brastel::EncodePluginBytes("Привет", brastel::Windows1251Encoding()); // builds its table once

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const brastel::PluginBytes encoded = brastel::EncodePluginBytes(text, brastel::Windows1251Encoding());
        outputBytes = encoded.bytes.size();
        replaced = encoded.unheld;
        benchmark::DoNotOptimize(encoded.bytes.data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    state.counters["replaced_characters"] = static_cast<double>(replaced);
    ReportAgainstCopy(state, seconds, outputBytes);
}
BENCHMARK(BM_EncodePluginBytesWindows1251)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same UTF-8 text made a QString first (QString::fromUtf8), for comparison: what the trip
// through UTF-16 adds.
void BM_EncodeUtf8ThroughQtWindows1251(benchmark::State& state)
{
    const std::string text = TenMebibyteText().toStdString();
    const QString codePage = QStringLiteral("windows-1251");
    qsizetype outputBytes = 0;
    brastel::EncodeInCodePage(QStringLiteral("Привет"), codePage);

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const brastel::EncodedPluginText encoded = brastel::EncodeInCodePage(QString::fromStdString(text),
                                                                             codePage);
        outputBytes = encoded.bytes.size();
        benchmark::DoNotOptimize(encoded.bytes.constData());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ReportAgainstCopy(state, seconds, static_cast<std::size_t>(outputBytes));
}
BENCHMARK(BM_EncodeUtf8ThroughQtWindows1251)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace brastel_bench
