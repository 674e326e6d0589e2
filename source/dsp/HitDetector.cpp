#include "dsp/HitDetector.h"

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
// How far the counted rises must exceed their dead zones together for a hit, at sensitivity 0,
// 0.5 and 1; in between the figure is interpolated linearly in dB. Re-arming needs them back
// below half of it.
constexpr double onDbAtLeast = 24.0;
constexpr double onDbDefault = 7.0;
constexpr double onDbAtMost = 1.0;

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
    reset();
}

void HitDetector::reset()
{
    std::fill (splits.begin(), splits.end(), ChannelSplit {});
    history = {};
    historyPosition = 0;
    tracking = Tracking {};
    tracking.samplesSinceHit = minimumSpacing;
    tracking.reference = hit_detector_detail::bandFloors;
    for (int b = 0; b < numBands; ++b)
        tracking.threshold[b] = tracking.reference[b] * hit_detector_detail::deadZoneRatio;
}

void HitDetector::setSensitivity (float amount)
{
    const double s = std::isnan (amount) ? 0.5 : std::clamp (static_cast<double> (amount), 0.0, 1.0);
    const double onDb = s < 0.5 ? onDbAtLeast + (onDbDefault - onDbAtLeast) * s / 0.5
                                : onDbDefault + (onDbAtMost - onDbDefault) * (s - 0.5) / 0.5;
    onRatio = ratioFromDb (onDb);
    rearmRatio = ratioFromDb (onDb / 2.0);
}

void HitDetector::setFocus (HitFocus newFocus) { focus = newFocus; }

} // namespace velmora::orlune::dsp
