#pragma once

#include <cstddef>
#include <vector>

namespace velmora::orlune::render
{

/** Two channels of equal length. */
struct StereoSignal
{
    std::vector<float> left;
    std::vector<float> right;

    std::size_t size() const { return left.size(); }
};

/** A drum groove at 120 BPM (one bar repeated) synthesised from scratch (no sample files): a pitch-swept
    sine kick, a noise-and-tone snare and short high-passed noise hats panned a little to either
    side, peaking below 0 dBFS. Deterministic for a given sample rate and length. */
StereoSignal synthesiseDrumPattern (double sampleRate, double seconds);

} // namespace velmora::orlune::render
