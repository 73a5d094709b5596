// SPDX-License-Identifier: GPL-3.0-or-later
// The plugin check of every kind on full records (all nine rows enabled, every option on) whose
// text fields all have the benchmark's size and hold Cyrillic, a stray quote and an unknown
// escape, so that every rule runs and finds something. The window runs the check once per
// keystroke; its budget is 1 ms. The baseline is generating the same record, which the check
// does once itself.

#include "bench/BenchSupport.h"
#include "kinds/PluginKinds.h"
#include "tests/portable/FullSettings.h"

#include <chrono>
#include <string>
#include <vector>

namespace brastel_bench {
namespace {

using namespace brastel;

std::string CheckedText(std::size_t bytes)
{
    return RepeatedText("Скажи \"привет\" ^q say /menu ", bytes);
}

// A long Pawn expression: the access flag, health and armour are read token by token to their
// end, where the text above stops at its first letter outside Pawn.
std::string CheckedExpression(std::size_t bytes)
{
    return RepeatedText("ADMIN_KICK|(1+2*3)-", bytes);
}

template <typename Kind, std::string (*Text)(std::size_t)>
void RunCheck(benchmark::State& state)
{
    const auto settings = brastel_test::FullSettings<typename Kind::Settings>(Text(state.range(0)));
    const CharacterEncoding& encoding = state.range(1) ? Windows1251Encoding() : Utf8Encoding();
    std::size_t findings = 0;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const std::vector<Finding> found = Kind::Check(settings, encoding);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const auto iterations = static_cast<double>(state.iterations());
    const double generationSeconds = SecondsFor(state.iterations(), [&] {
        const std::string text = Kind::Generate(settings);
        benchmark::DoNotOptimize(text.data());
    });
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["generation_ms"] = generationSeconds / iterations * 1e3;
    state.counters["x_generation"] = seconds / generationSeconds;
}

// Field sizes 64 B (a usual entry) and 4 KiB (past every limit of the compiler and the game: no
// field longer than that gives a plugin that compiles), in UTF-8 and in windows-1251; 64 KiB for
// scale.
void FieldSizes(benchmark::internal::Benchmark* b)
{
    for (int64_t bytes : {64, 4 << 10, 64 << 10}) {
        for (int64_t windows1251 : {0, 1})
            b->Args({bytes, windows1251});
    }
    b->ArgNames({"field_bytes", "cp1251"})->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// BM_Check_menu, BM_Check_vip, ...: one per plugin kind; BM_CheckExpressions_KIND with every
// field a long expression.
const bool CheckRegistered = [] {
    ForEachPluginKind([]<typename Kind>() {
        const std::string name = "BM_Check_" + std::string(Kind::Name);
        benchmark::RegisterBenchmark(name.c_str(), RunCheck<Kind, CheckedText>)->Apply(FieldSizes);
        const std::string expressions = "BM_CheckExpressions_" + std::string(Kind::Name);
        benchmark::RegisterBenchmark(expressions.c_str(), RunCheck<Kind, CheckedExpression>)
            ->Apply(FieldSizes);
    });
    return true;
}();

} // namespace
} // namespace brastel_bench
