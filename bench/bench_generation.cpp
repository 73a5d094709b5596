// SPDX-License-Identifier: GPL-3.0-or-later
// Generation speed of every plugin kind's emitter on full records (all nine rows enabled, every option
// on) whose text fields all have the benchmark's size, against copying the same number of
// output bytes. Also the cost of AppendFragment over the number of fragments.

#include "bench/BenchSupport.h"
#include "kinds/PluginKinds.h"
#include "tests/portable/FullSettings.h"

#include <chrono>
#include <string>

namespace brastel_bench {
namespace {

using namespace brastel;

std::string FieldText(std::size_t bytes)
{
    return RepeatedText("say /menu weapon_ak47 ", bytes);
}

template <typename Kind>
void RunGeneration(benchmark::State& state)
{
    const auto fieldBytes = static_cast<std::size_t>(state.range(0));
    const auto settings = brastel_test::FullSettings<typename Kind::Settings>(FieldText(fieldBytes));
    std::string text;

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        text = Kind::Generate(settings);
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    state.SetComplexityN(state.range(0));
    ReportAgainstCopy(state, seconds, text.size());
}

// Field sizes 10 B, 1 KiB, 64 KiB and 1 MiB.
void FieldSizes(benchmark::internal::Benchmark* b)
{
    for (int64_t bytes : {10, 1 << 10, 64 << 10, 1 << 20})
        b->Arg(bytes);
    b->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// BM_Generate_menu, BM_Generate_vip, ...: one per plugin kind.
const bool GenerationRegistered = [] {
    ForEachPluginKind([]<typename Kind>() {
        const std::string name = "BM_Generate_" + std::string(Kind::Name);
        benchmark::RegisterBenchmark(name.c_str(), RunGeneration<Kind>)->Apply(FieldSizes);
    });
    return true;
}();

// N fragments of one short line each: linear in N only if AppendFragment costs time in
// proportion to the fragment, not to the text already in the buffer.
void BM_AppendFragments(benchmark::State& state)
{
    const auto fragments = state.range(0);
    CodeBuffer buffer;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        buffer.Clear();
        buffer.AppendFragment(CRLF);
        for (int64_t i = 0; i < fragments; ++i)
            buffer.AppendFragment({CRLF, "give_item( i, \"", "weapon_ak47", "\");"});
        benchmark::DoNotOptimize(buffer.Text().data());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetComplexityN(fragments);
    ReportAgainstCopy(state, seconds, buffer.Text().size());
}
BENCHMARK(BM_AppendFragments)
    ->RangeMultiplier(8)
    ->Range(64, 1 << 18)
    ->Complexity(benchmark::oN)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace brastel_bench
