// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CharacterEncoding.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>

namespace brastel_bench {

// The pattern repeated to `bytes` bytes of UTF-8, never cutting a character in two.
inline std::string RepeatedText(std::string_view pattern, std::size_t bytes)
{
    std::string text;
    text.reserve(bytes + pattern.size());
    while (text.size() < bytes)
        text += pattern;
    text.resize(brastel::CutToBytes(text, bytes, brastel::Utf8Encoding()).size());
    return text;
}

// Seconds that a body takes for a given number of iterations.
template <typename Body>
double SecondsFor(benchmark::IterationCount iterations, Body&& body)
{
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < iterations; ++i)
        body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The baseline of every figure: copying the same number of bytes into a std::string whose
// capacity is already there (as a cleared buffer keeps its capacity), timed right after the
// measured loop for the same number of iterations, so that both share the machine's state.
inline double CopySeconds(benchmark::IterationCount iterations, std::size_t bytes)
{
    const std::string source(bytes, 'x');
    std::string target;
    target.reserve(bytes);
    return SecondsFor(iterations, [&] {
        target.assign(source);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    });
}

// Sets the byte rate of the measured loop and its ratio to the copy baseline of the same size.
inline void ReportAgainstCopy(benchmark::State& state, double measuredSeconds, std::size_t bytesPerIteration)
{
    const auto iterations = state.iterations();
    const double copySeconds = CopySeconds(iterations, bytesPerIteration);
    const double bytes = static_cast<double>(bytesPerIteration) * static_cast<double>(iterations);
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["output_bytes"] = static_cast<double>(bytesPerIteration);
    state.counters["copy_bytes_per_second"] = benchmark::Counter(bytes / copySeconds);
    state.counters["x_copy"] = measuredSeconds / copySeconds;
}

} // namespace brastel_bench
