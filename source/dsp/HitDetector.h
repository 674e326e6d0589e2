#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace velmora::orlune::dsp
{

/** Decides, once per frame of linked channels, whether a hit starts: the events that start the
    body and trigger the synthesized layer.

    Each channel is split into three bands (low, mid, high) by two one-pole low-passes. Per band the
    level is the largest magnitude over the channels in the current and the previous 0.5 ms block,
    so opposite channels never cancel. The reference is the largest block level from 4 ms to 29 ms
    ago: a hit rises above it at once, a sustained sound never does. A band's rise is its level over
    the reference (or the band's floor, whichever is higher), counted only beyond a dead zone; the
    detector fires when the rises multiplied over the bands exceed the on ratio, and re-arms once
    the minimum spacing has passed and they are below its square root (half in dB): a sound still
    rising then belongs to the last hit. There is no
    lookahead and no latency. */
class HitDetector
{
public:
    HitDetector (double sampleRate, int numChannels);

    void setSampleRate (double newSampleRate);
    void reset();

    /** Feeds one frame (numChannels finite samples) and returns true when a hit starts at it. */
    bool process (const float* frame, int numChannels);

    int getNumChannels() const { return static_cast<int> (splits.size()); }
    int getBlockLength() const { return blockLength; }
    bool isArmed() const { return armed; }

    static constexpr int numBands = 3;

private:
    using Bands = std::array<float, numBands>;

    struct ChannelSplit
    {
        float lowState = 0.0f;
        float highSplitState = 0.0f;
    };

    /** Block levels kept for the reference: from 4 ms (8 blocks) to 29 ms (58 blocks) ago. */
    static constexpr int nearestReferenceBlock = 8;
    static constexpr int farthestReferenceBlock = 58;
    static constexpr int historySize = 64;

    void completeBlock();
    Bands splitBands (float x, ChannelSplit& split) const;

    double sampleRate = 44100.0;
    float lowCoeff = 0.0f;
    float highCoeff = 0.0f;
    int blockLength = 1;
    int minimumSpacing = 1;

    std::vector<ChannelSplit> splits;
    Bands blockLevel {};
    Bands previousBlockLevel {};
    Bands threshold {};
    /** Per band, each block level is written twice, historySize apart, so that the reference
        window is one contiguous run wherever the write position is. */
    std::array<std::array<float, 2 * historySize>, numBands> history {};
    int historyPosition = 0;
    int samplesInBlock = 0;
    int samplesSinceHit = 0;
    bool armed = true;
};

inline HitDetector::Bands HitDetector::splitBands (float x, ChannelSplit& split) const
{
    split.lowState = x + lowCoeff * (split.lowState - x);
    split.highSplitState = x + highCoeff * (split.highSplitState - x);
    return { split.lowState, split.highSplitState - split.lowState, x - split.highSplitState };
}

inline bool HitDetector::process (const float* frame, int numChannels)
{
    // The block levels are gathered in a local copy: the frame might alias them as far as the
    // compiler knows, which would make it store and reload them for every channel.
    const int channels = std::min (numChannels, getNumChannels());
    Bands levels = blockLevel;
    for (int ch = 0; ch < channels; ++ch)
    {
        const Bands bands = splitBands (frame[ch], splits[static_cast<std::size_t> (ch)]);
        for (int b = 0; b < numBands; ++b)
            levels[b] = std::max (levels[b], std::abs (bands[b]));
    }
    blockLevel = levels;

    // The product of the rises beyond the dead zone, kept as numerator over denominator so the
    // comparisons need no division.
    float level = 1.0f;
    float reference = 1.0f;
    for (int b = 0; b < numBands; ++b)
    {
        const float bandLevel = std::max (blockLevel[b], previousBlockLevel[b]);
        if (bandLevel > threshold[b])
        {
            level *= bandLevel;
            reference *= threshold[b];
        }
    }

    samplesSinceHit = std::min (samplesSinceHit + 1, minimumSpacing);
    if (++samplesInBlock >= blockLength)
        completeBlock();

    static constexpr float onRatio = 2.2387211f;    // 7 dB
    static constexpr float rearmRatio = 1.4962357f; // 3.5 dB

    if (! armed)
    {
        armed = samplesSinceHit >= minimumSpacing && level < rearmRatio * reference;
        return false;
    }
    if (level > onRatio * reference)
    {
        armed = false;
        samplesSinceHit = 0;
        return true;
    }
    return false;
}

} // namespace velmora::orlune::dsp
