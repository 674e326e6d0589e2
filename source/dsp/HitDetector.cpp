#include "dsp/HitDetector.h"

#include "dsp/EngineParameters.h"

namespace velmora::orlune::dsp
{

namespace
{

constexpr double fallbackSampleRate = 44100.0;
constexpr double lowSplitHz = 150.0;
constexpr double highSplitHz = 6000.0;
constexpr double blockSeconds = 0.0005;
constexpr double minimumSpacingSeconds = 0.015;
constexpr double scanSeconds = 0.004;
// The decision bands start from rest this long before a hit, so their own attack is over by then.
constexpr double leadInSeconds = 0.002;
// The edges of the decision bands that differ from the detection splits.
constexpr double lowestDecisionHz = 100.0;
constexpr double midDecisionFloorHz = 250.0;

// How much each decision band's rise counts when a hit's band is decided: the mid band is the
// widest, so a kick's beater and a hat's lower partials rise there too. Chosen on the tuned sources
// of the detection measurement.
constexpr std::array<float, HitDetector::numBands> bandWeights { 4.0f, 1.0f, 6.0f };
// How far the counted rises must exceed their dead zones together for a hit, at sensitivity 0,
// 0.5 and 1; in between the figure is interpolated linearly in dB. Re-arming needs them back
// below half of it.
constexpr double onDbAtLeast = 24.0;
constexpr double onDbDefault = 7.0;
constexpr double onDbAtMost = 1.0;
// How much further than the rises of a hit together one band must rise to be a hit on its own.
constexpr double aloneExtraDb = 1.0;

float ratioFromDb (double dB) { return static_cast<float> (std::pow (10.0, dB / 20.0)); }

// The pole of a one-pole low-pass with its -3 dB point at hz.
float lowPassCoefficient (double hz, double sampleRate)
{
    return static_cast<float> (std::exp (-2.0 * 3.14159265358979323846 * hz / sampleRate));
}

} // namespace

HitDetector::HitDetector (double newSampleRate, int numChannels)
    : splits (static_cast<std::size_t> (std::max (numChannels, 0)))
{
    setSensitivity (0.5f);
    setFocus (HitFocus::All);
    setSampleRate (newSampleRate);
}

void HitDetector::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : fallbackSampleRate;
    lowCoeff = lowPassCoefficient (lowSplitHz, sampleRate);
    highCoeff = lowPassCoefficient (std::min (highSplitHz, 0.45 * sampleRate), sampleRate);
    blockLength = std::max (1, static_cast<int> (std::lround (blockSeconds * sampleRate)));
    minimumSpacing = std::max (1, static_cast<int> (std::lround (minimumSpacingSeconds * sampleRate)));
    scanLength = std::max (1, static_cast<int> (std::lround (scanSeconds * sampleRate)));
    leadIn = std::max (1, static_cast<int> (std::lround (leadInSeconds * sampleRate)));
    lowestCoeff = lowPassCoefficient (lowestDecisionHz, sampleRate);
    midFloorCoeff = lowPassCoefficient (midDecisionFloorHz, sampleRate);

    std::uint32_t frames = 1;
    while (frames < static_cast<std::uint32_t> (leadIn + scanLength + 1) + runLength)
        frames *= 2;
    recentMask = frames - 1;
    recent.assign (frames * splits.size(), 0.0f);
    reset();
}

void HitDetector::reset()
{
    std::fill (splits.begin(), splits.end(), ChannelSplit {});
    history = {};
    pastReferences = {};
    segmentTailMax = {};
    segmentMax = {};
    segmentPosition = 0;
    historyPosition = 0;
    std::fill (recent.begin(), recent.end(), 0.0f);
    keptChannels = 0;
    tracking = Tracking {};
    tracking.samplesSinceHit = minimumSpacing;
    tracking.reference = hit_detector_detail::bandFloors;
    tracking.midRing = hit_detector_detail::bandFloors[1];
    tracking.highRing = hit_detector_detail::bandFloors[2];
    for (int b = 0; b < numBands; ++b)
        tracking.threshold[b] = tracking.reference[b] * hit_detector_detail::deadZoneRatio;
}

void HitDetector::setSensitivity (float amount)
{
    // Working out the thresholds takes powers, and the engine hands the setting on every block.
    const double s = std::isnan (amount) ? 0.5 : std::clamp (static_cast<double> (amount), 0.0, 1.0);
    if (s == sensitivity)
        return;
    sensitivity = s;
    const double onDb = s < 0.5 ? onDbAtLeast + (onDbDefault - onDbAtLeast) * s / 0.5
                                : onDbDefault + (onDbAtMost - onDbDefault) * (s - 0.5) / 0.5;
    onRatio = ratioFromDb (onDb);
    rearmRatio = ratioFromDb (onDb / 2.0);
    // Above the default the single band keeps the default's ratio: lower, the ring and swell of
    // sustained sounds would pass for hats.
    aloneRatio = ratioFromDb (std::max (onDb, onDbDefault) + aloneExtraDb);
}

void HitDetector::setFocus (HitFocus newFocus) { focus = newFocus; }

void HitDetector::takeSettings (const EngineParameters& block)
{
    setSensitivity (block.hitSensitivity);
    const bool known = block.hitFocus >= 0 && block.hitFocus <= static_cast<int> (HitFocus::High);
    setFocus (known ? static_cast<HitFocus> (block.hitFocus) : HitFocus::All);
}

HitBand HitDetector::carryingBand (std::uint32_t last, Bands reference) const
{
    const std::uint32_t first = last - static_cast<std::uint32_t> (scanLength + leadIn);
    Bands peaks {};
    for (int ch = 0; ch < keptChannels; ++ch)
    {
        const float* kept = recent.data() + static_cast<std::size_t> (ch) * (recentMask + 1);
        float lowestFirst = 0.0f, lowest = 0.0f, midFloor = 0.0f, highSplit = 0.0f, highEdge = 0.0f;
        for (std::uint32_t n = first; n != last + 1; ++n)
        {
            const float x = kept[n & recentMask];
            lowestFirst = lowestCoeff * lowestFirst + (1.0f - lowestCoeff) * x;
            lowest = lowestCoeff * lowest + (1.0f - lowestCoeff) * lowestFirst;
            midFloor = midFloorCoeff * midFloor + (1.0f - midFloorCoeff) * x;
            highSplit = highCoeff * highSplit + (1.0f - highCoeff) * x;
            const float high = x - highSplit;
            highEdge = highCoeff * highEdge + (1.0f - highCoeff) * high;
            if (n - first < static_cast<std::uint32_t> (leadIn))
                continue;
            const Bands bands { lowest, highSplit - midFloor, high - highEdge };
            for (int b = 0; b < numBands; ++b)
                peaks[b] = std::max (peaks[b], std::abs (bands[b]));
        }
    }

    // A kick sounds with a hat as often as alone, so the low band against the mid band decides
    // whether a kick is in the hit, whatever the high band does; otherwise the high band against
    // the mid band tells a hat from a snare.
    Bands rises {};
    for (int b = 0; b < numBands; ++b)
        rises[b] = (peaks[b] - reference[b]) * bandWeights[b];
    if (rises[0] > rises[1])
        return HitBand::Low;
    return rises[2] > rises[1] ? HitBand::High : HitBand::Mid;
}

} // namespace velmora::orlune::dsp
