#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace velmora::orlune::dsp
{
struct EngineParameters;

/** Which hits the detector reports: every hit, or only those a band carries (Low: kicks and floor
    toms, Mid: snares and toms, High: hi-hats and cymbals). */
enum class HitFocus
{
    All,
    Low,
    Mid,
    High
};

/** The detector's three bands: below 150 Hz, 150 Hz to 6 kHz, above 6 kHz. */
enum class HitBand
{
    Low,
    Mid,
    High
};

/** Decides, once per frame of linked channels, whether a hit starts: the events that start the
    body and trigger the synthesized layer.

    Each channel is split into three bands (low, mid, high) by two one-pole low-passes. Per band the
    level is the largest magnitude over the channels in the current and the previous 0.5 ms block, so
    opposite channels never cancel. The reference is the largest block level from 4 ms to 29 ms ago: a
    hit rises above it at once, a sustained sound never does. A band's rise is its level over the
    reference (or the band's floor, whichever is higher), counted only beyond a dead zone; the detector
    fires when the rises multiplied over the bands exceed the on ratio, or when the high band alone
    rises 1 dB further than the on ratio and 6 dB more than the mid band, both measured over where
    their rings have fallen to (a closed hat over the ring of a fast groove lifts only the high band,
    by less than the rises of a hit add up to), and re-arms once the minimum spacing has passed and
    they are below its square root (half in dB): a sound still rising then belongs to the last hit.
    There is no lookahead and no latency.

    A hit's band is known 4 ms after it starts, from the weighted rises of the bands over their
    references during that scan (a kick's fundamental needs a quarter period to show; its beater
    leads at the first instant). The decision listens through steeper bands than the detection
    (below 100 Hz through two low-passes in series, 250 Hz to 6 kHz, above 6 kHz through two
    high-passes in series), so that a snare's body does not pass for a kick nor a kick's beater for
    a snare. Those bands run once per hit, over the scan and the 2 ms before it kept from the input,
    not at every frame. With a focus, a hit is reported at the end of its scan, and only when its
    band is the focused one: the hits a focus reports are some of those All reports, 4 ms later. */
class HitDetector
{
public:
    HitDetector (double sampleRate, int numChannels);

    void setSampleRate (double newSampleRate);
    void reset();

    /** 0..1 (NaN counts as 0.5): how small a rise is heard. 0.5 is the default; higher hears softer
        hits, lower only clearer ones, and a hit heard at one setting is heard at every higher one. */
    void setSensitivity (float amount);
    /** Which hits are reported; All by default. */
    void setFocus (HitFocus newFocus);
    /** The block's sensitivity and focus (a focus value outside HitFocus counts as All). */
    void takeSettings (const EngineParameters& block);

    /** The band that carried the most recent hit whose scan is complete (Low before any). */
    HitBand leadingBand() const { return tracking.leadingBand; }

    /** Feeds one frame (numChannels finite samples) and returns true when a hit starts at it. */
    bool process (const float* frame, int numChannels);

    /** Feeds count frames, channel ch's finite samples at channels[ch], and sets hits[i] to whether
        a hit starts at frame i: what process() gives frame by frame, found a run at a time so the
        band splits and the decisions each run in a loop of their own. */
    void process (const float* const* channels, int numChannels, std::size_t count, bool* hits);

    int getNumChannels() const { return static_cast<int> (splits.size()); }
    int getBlockLength() const { return blockLength; }
    bool isArmed() const { return tracking.armed; }

    static constexpr int numBands = 3;

private:
    using Bands = std::array<float, numBands>;

    struct ChannelSplit
    {
        float lowState = 0.0f;
        float highSplitState = 0.0f;
    };

    /** What the decision carries from frame to frame, apart from the history. */
    struct Tracking
    {
        Bands blockLevel {};
        Bands previousBlockLevel {};
        Bands reference {};
        /** The references of the mid and the high band for a hit in the high band alone, lowered
            where a ring falls: see completeBlock(). */
        float midRing = 0.0f;
        float highRing = 0.0f;
        Bands threshold {};
        int samplesInBlock = 0;
        int samplesSinceHit = 0;
        bool armed = true;
        Bands scanReference {};
        int scanRemaining = 0;
        /** The index of the next frame, which wraps around. */
        std::uint32_t frame = 0;
        HitBand leadingBand = HitBand::Low;
    };

    /** Block levels kept for the reference: from 4 ms (8 blocks) to 29 ms (58 blocks) ago. */
    static constexpr int nearestReferenceBlock = 8;
    static constexpr int farthestReferenceBlock = 58;
    static constexpr int referenceBlocks = farthestReferenceBlock - nearestReferenceBlock + 1;
    static constexpr int historySize = 64;
    /** The frames whose band levels a run gathers before it decides on them. */
    static constexpr std::size_t runLength = 32;

    Bands splitBands (float x, ChannelSplit& split) const;
    /** Splits a run of two channels (or of one, given twice) and sets each frame's band levels to
        their magnitudes, or raises them to those when accumulating over further channels. */
    template <bool accumulate>
    void splitRun (const float* first, const float* second, ChannelSplit& firstSplit, ChannelSplit& secondSplit,
                   std::size_t length, std::array<Bands, runLength>& levels) const;
    /** Takes a frame's band levels (the largest magnitudes over its channels) and decides on it. */
    bool decide (const Bands& frameLevels, Tracking& t);
    /** Whether the high band rises on its own: above its ring by the single-band ratio, and ahead
        of the mid band's rise by the lead. */
    bool highRisesAlone (const Tracking& t) const;
    /** Follows the scan of the last hit; true when it ends on a hit the focus reports. */
    bool scan (Tracking& t) const;
    /** The band that carried the hit whose scan ends with frame `last`: the decision bands run
        over the kept input from the lead-in on, and their peaks' weighted rises over the
        reference at the hit decide it: low if the low band's beats the mid band's, else high if
        the high band's does, else mid. */
    HitBand carryingBand (std::uint32_t last, Bands reference) const;
    /** Keeps frames offset to offset + count of the first `channels` channels, as the frames from
        the tracking's next one on. */
    void keep (const float* const* input, int channels, std::size_t offset, std::size_t count);
    /** Files the completed block in the history and moves the references on by one block. */
    void completeBlock (Tracking& t);
    /** The reference window of a band in the history: referenceBlocks block levels, oldest first. */
    const float* referenceWindow (std::size_t band) const;
    void slideReferences (Tracking& t);
    void followRings (Tracking& t);

    double sampleRate = 44100.0;
    float lowCoeff = 0.0f;
    float highCoeff = 0.0f;
    float lowestCoeff = 0.0f;
    float midFloorCoeff = 0.0f;
    int blockLength = 1;
    int minimumSpacing = 1;
    double sensitivity = -1.0; // none yet: the first setting works out the thresholds
    float onRatio = 1.0f;
    float rearmRatio = 1.0f;
    float aloneRatio = 1.0f;
    int scanLength = 1;
    int leadIn = 1;
    HitFocus focus = HitFocus::All;

    std::vector<ChannelSplit> splits;
    /** Each channel's latest input, recentMask + 1 frames of it (a power of two that holds the
        lead-in, the scan and a run written ahead), for the band decision. */
    std::vector<float> recent;
    std::uint32_t recentMask = 0;
    int keptChannels = 0;
    Tracking tracking;
    /** Per band, each block level is written twice, historySize apart, so that the reference
        window is one contiguous run wherever the write position is. */
    std::array<std::array<float, 2 * historySize>, numBands> history {};
    int historyPosition = 0;
    /** The reference window's maximum, kept in segments of the window's length: per band, the
        largest block of the last whole segment from each position on, and of the current segment
        so far; the window is the last segment's tail and the current segment. */
    std::array<std::array<float, referenceBlocks>, numBands> segmentTailMax {};
    Bands segmentMax {};
    int segmentPosition = 0;
    /** Per band, the references of the last referenceBlocks blocks, by segment position: what a
        position holds until it is overwritten is the loudest block of the window before. */
    std::array<std::array<float, referenceBlocks>, numBands> pastReferences {};
};

inline HitDetector::Bands HitDetector::splitBands (float x, ChannelSplit& split) const
{
    split.lowState = lowCoeff * split.lowState + (1.0f - lowCoeff) * x;
    split.highSplitState = highCoeff * split.highSplitState + (1.0f - highCoeff) * x;
    return { split.lowState, split.highSplitState - split.lowState, x - split.highSplitState };
}

template <bool accumulate>
inline void HitDetector::splitRun (const float* first, const float* second, ChannelSplit& firstSplit,
                                   ChannelSplit& secondSplit, std::size_t length,
                                   std::array<Bands, runLength>& levels) const
{
    // The two channels' low and high split states in one vector, so their four recursions make
    // one chain per frame instead of two after each other; each lane computes what splitBands does,
    // and the bands' magnitudes and the larger of the two channels' come out of vectors too.
    using Lanes = float __attribute__ ((vector_size (16)));
    using Bits = std::int32_t __attribute__ ((vector_size (16)));
    const Lanes coeffs { lowCoeff, highCoeff, lowCoeff, highCoeff };
    const Lanes gains = 1.0f - coeffs;
    const auto magnitudes = [] (Lanes v) { return reinterpret_cast<Lanes> (reinterpret_cast<Bits> (v) & 0x7fffffff); };
    const auto larger = [] (Lanes a, Lanes b) { return a > b ? a : b; };
    Lanes state { firstSplit.lowState, firstSplit.highSplitState, secondSplit.lowState, secondSplit.highSplitState };
    for (std::size_t i = 0; i < length; ++i)
    {
        const Lanes x { first[i], first[i], second[i], second[i] };
        state = coeffs * state + gains * x;
        // Per channel: low = low state, mid = high split - low, high = input - high split.
        const Lanes below = __builtin_shufflevector (state, Lanes {}, 4, 0, 4, 2);
        const Lanes split = __builtin_shufflevector (state, state, 1, 1, 3, 3);
        const Lanes lowMid = magnitudes (state - below);
        const Lanes high = magnitudes (x - split);
        // The larger of the channels' low and mid in lanes 0 and 1, of their high in lane 0.
        const Lanes lowMidBoth = larger (lowMid, __builtin_shufflevector (lowMid, lowMid, 2, 3, 0, 1));
        const Lanes highBoth = larger (high, __builtin_shufflevector (high, high, 2, 3, 0, 1));
        const Bands bands { lowMidBoth[0], lowMidBoth[1], highBoth[0] };
        for (int b = 0; b < numBands; ++b)
            levels[i][b] = accumulate ? std::max (levels[i][b], bands[b]) : bands[b];
    }
    firstSplit = { state[0], state[1] };
    secondSplit = { state[2], state[3] };
}

inline bool HitDetector::process (const float* frame, int numChannels)
{
    Bands levels {};
    const int channels = std::min (numChannels, getNumChannels());
    for (int ch = 0; ch < channels; ++ch)
        recent[static_cast<std::size_t> (ch) * (recentMask + 1) + (tracking.frame & recentMask)] = frame[ch];
    keptChannels = channels;
    for (int ch = 0; ch < channels; ++ch)
    {
        const Bands bands = splitBands (frame[ch], splits[static_cast<std::size_t> (ch)]);
        for (int b = 0; b < numBands; ++b)
            levels[b] = std::max (levels[b], std::abs (bands[b]));
    }
    return decide (levels, tracking);
}

inline void HitDetector::process (const float* const* channels, int numChannels, std::size_t count, bool* hits)
{
    const auto used = static_cast<std::size_t> (std::clamp (numChannels, 0, getNumChannels()));
    for (std::size_t first = 0; first < count; first += runLength)
    {
        const std::size_t length = std::min (runLength, count - first);
        // The first two channels (or the only one, given twice) set the run's levels, any further
        // ones raise them.
        std::array<Bands, runLength> levels;
        const std::size_t second = used > 1 ? 1 : 0;
        if (used == 0)
            levels.fill ({});
        else
            splitRun<false> (channels[0] + first, channels[second] + first, splits[0], splits[second], length, levels);
        std::size_t ch = 2;
        for (; ch + 1 < used; ch += 2)
            splitRun<true> (channels[ch] + first, channels[ch + 1] + first, splits[ch], splits[ch + 1], length, levels);
        if (ch < used)
            splitRun<true> (channels[ch] + first, channels[ch] + first, splits[ch], splits[ch], length, levels);
        keep (channels, static_cast<int> (used), first, length);

        // A local copy of the tracking, which hits cannot alias.
        Tracking t = tracking;
        for (std::size_t i = 0; i < length; ++i)
            hits[first + i] = decide (levels[i], t);
        tracking = t;
    }
}

inline void HitDetector::keep (const float* const* input, int channels, std::size_t offset, std::size_t count)
{
    const std::size_t length = recentMask + 1;
    const std::size_t start = tracking.frame & recentMask;
    const std::size_t beforeWrap = std::min (count, length - start);
    for (int ch = 0; ch < channels; ++ch)
    {
        float* kept = recent.data() + static_cast<std::size_t> (ch) * length;
        const float* from = input[ch] + offset;
        for (std::size_t i = 0; i < beforeWrap; ++i)
            kept[start + i] = from[i];
        for (std::size_t i = beforeWrap; i < count; ++i)
            kept[i - beforeWrap] = from[i];
    }
    keptChannels = channels;
}

inline bool HitDetector::decide (const Bands& frameLevels, Tracking& t)
{
    for (int b = 0; b < numBands; ++b)
        t.blockLevel[b] = std::max (t.blockLevel[b], frameLevels[b]);

    // The product of the rises beyond the dead zone, kept as numerator over denominator so the
    // comparisons need no division; a band that does not rise multiplies both by 1, without a
    // branch for the frames to mispredict.
    float level = 1.0f;
    float reference = 1.0f;
    for (int b = 0; b < numBands; ++b)
    {
        const float bandLevel = std::max (t.blockLevel[b], t.previousBlockLevel[b]);
        const bool rises = bandLevel > t.threshold[b];
        level *= rises ? bandLevel : 1.0f;
        reference *= rises ? t.threshold[b] : 1.0f;
    }

    t.samplesSinceHit = std::min (t.samplesSinceHit + 1, minimumSpacing);
    ++t.frame;
    if (++t.samplesInBlock >= blockLength)
        completeBlock (t);

    if (! t.armed)
    {
        t.armed = t.samplesSinceHit >= minimumSpacing && level < rearmRatio * reference;
        return scan (t);
    }
    if (level > onRatio * reference || highRisesAlone (t))
    {
        t.armed = false;
        t.samplesSinceHit = 0;
        t.scanReference = t.reference;
        t.scanRemaining = scanLength;
        return focus == HitFocus::All;
    }
    return false;
}

inline bool HitDetector::scan (Tracking& t) const
{
    if (t.scanRemaining == 0 || --t.scanRemaining > 0)
        return false;

    t.leadingBand = carryingBand (t.frame - 1, t.scanReference);
    return focus != HitFocus::All && static_cast<int> (t.leadingBand) == static_cast<int> (focus) - 1;
}

namespace hit_detector_detail
{

/** The largest of count levels (none negative) and a floor, eight at a time in two vectors of four,
    the width every x86-64 has: the baseline build takes a wider vector apart lane by lane. */
inline float largestOf (const float* levels, int count, float floor)
{
    using Four = float __attribute__ ((vector_size (16)));
    Four a = Four {} + floor, b = a;
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        Four x, y;
        std::memcpy (&x, levels + i, sizeof (x));
        std::memcpy (&y, levels + i + 4, sizeof (y));
        a = x > a ? x : a;
        b = y > b ? y : b;
    }
    a = b > a ? b : a;
    float result = std::max (std::max (a[0], a[1]), std::max (a[2], a[3]));
    for (; i < count; ++i)
        result = std::max (result, levels[i]);
    return result;
}

// -138, -141 and -144 dBFS: below these a band is silence, however far it rises. Down where 24-bit
// audio ends, so that a hit rises over its reference as early in its attack at -24 dBFS as at full
// level, even out of digital silence: the layer dynamics compare each hit's attack with the
// loudest hits', and a soft hit caught later in its attack would seem stronger than it is.
inline constexpr std::array<float, HitDetector::numBands> bandFloors { 1.2589254e-7f, 8.9125094e-8f, 6.3095734e-8f };

// 4 dB: a band must rise this far above its reference before its rise counts at all.
inline constexpr float deadZoneRatio = 1.5848932f;

// 12 dB: the largest fall from one reference window to the next that lowers a ring's reference.
inline constexpr float largestRingFall = 3.9810717f;

// The nearest blocks of the reference window, 4 ms, below whose loudest a ring's reference never goes.
inline constexpr int ringNearestBlocks = 8;

// 6 dB: how far a band's rise must lead the mid band's for it to be a hit on its own; a hat that
// lifts only the high band does, the swell of a whole chord does not.
inline constexpr float aloneLeadRatio = 1.9952623f;

} // namespace hit_detector_detail

inline bool HitDetector::highRisesAlone (const Tracking& t) const
{
    const float highLevel = std::max (t.blockLevel[2], t.previousBlockLevel[2]);
    const float midLevel = std::max (t.blockLevel[1], t.previousBlockLevel[1]);
    // Over its ring by the ratio, and its rise ahead of the mid band's (a mid band that falls counts
    // as level), cross-multiplied so no division is needed.
    return highLevel > aloneRatio * t.highRing
        && highLevel * t.midRing > hit_detector_detail::aloneLeadRatio * std::max (midLevel, t.midRing) * t.highRing;
}

inline void HitDetector::completeBlock (Tracking& t)
{
    const auto newest = static_cast<std::size_t> (historyPosition + historySize);
    for (std::size_t b = 0; b < numBands; ++b)
    {
        history[b][newest - historySize] = t.blockLevel[b];
        history[b][newest] = t.blockLevel[b];
    }
    slideReferences (t);
    followRings (t);

    t.previousBlockLevel = t.blockLevel;
    t.blockLevel = {};
    t.samplesInBlock = 0;
    historyPosition = (historyPosition + 1) % historySize;
}

inline const float* HitDetector::referenceWindow (std::size_t band) const
{
    return history[band].data() + historyPosition + historySize - (farthestReferenceBlock - 1);
}

inline void HitDetector::slideReferences (Tracking& t)
{
    // The reference for the coming block: the loudest block from 4 ms to 29 ms before it, the
    // block just completed being 0.5 ms before it. The window is the last whole segment's tail
    // and the current segment so far.
    const auto position = static_cast<std::size_t> (segmentPosition);
    for (std::size_t b = 0; b < numBands; ++b)
    {
        const float entering = referenceWindow (b)[referenceBlocks - 1];
        segmentMax[b] = position == 0 ? entering : std::max (segmentMax[b], entering);
        const float windowMax =
            position + 1 < referenceBlocks ? std::max (segmentTailMax[b][position + 1], segmentMax[b]) : segmentMax[b];
        t.reference[b] = std::max (windowMax, hit_detector_detail::bandFloors[b]);
        t.threshold[b] = t.reference[b] * hit_detector_detail::deadZoneRatio;
    }
    if (++segmentPosition < referenceBlocks)
        return;

    // A whole segment fills the window: its tails' maxima serve the next segment's windows.
    for (std::size_t b = 0; b < numBands; ++b)
    {
        const float* window = referenceWindow (b);
        auto& tail = segmentTailMax[b];
        tail[referenceBlocks - 1] = window[referenceBlocks - 1];
        for (int i = referenceBlocks - 2; i >= 0; --i)
            tail[static_cast<std::size_t> (i)] = std::max (window[i], tail[static_cast<std::size_t> (i) + 1]);
    }
    segmentPosition = 0;
}

inline void HitDetector::followRings (Tracking& t)
{
    using namespace hit_detector_detail;

    // A ring goes on falling, so its loudest block 29 ms ago overstates it now, by as much as a soft
    // hat 90 ms after a snare rises over it. For the high band alone, and the mid band it must lead,
    // the reference is lowered by half the band's fall (in dB) from the window before, but never
    // below the window's nearest 4 ms: a swell or a tremolo that turns does not leave it behind.
    const auto position = static_cast<std::size_t> (segmentPosition);
    const auto ringOf = [&] (std::size_t b)
    {
        const float before = std::exchange (pastReferences[b][position], t.reference[b]);
        const float fall = std::clamp (before / t.reference[b], 1.0f, largestRingFall);
        const float nearest =
            largestOf (referenceWindow (b) + referenceBlocks - ringNearestBlocks, ringNearestBlocks, bandFloors[b]);
        return std::max (t.reference[b] / std::sqrt (fall), nearest);
    };
    t.midRing = ringOf (1);
    t.highRing = ringOf (2);
}

} // namespace velmora::orlune::dsp
