// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

namespace brastel_bench {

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
