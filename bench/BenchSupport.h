#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace velmora::orlune::bench
{

// Every benchmark runs at 48 kHz in blocks of 512 samples.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Items processed = frames (or mono samples), plus "per_frame" (or "per_sample"): the CPU time per
    frame, shown in ns, and "realtime": seconds of audio processed per second of CPU time. */
inline void reportFrames (benchmark::State& state, std::int64_t framesPerIteration, const std::string& unit)
{
    const auto frames = static_cast<double> (state.iterations()) * static_cast<double> (framesPerIteration);
    state.SetItemsProcessed (state.iterations() * framesPerIteration);
    state.counters["per_" + unit] =
        benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}

} // namespace velmora::orlune::bench
