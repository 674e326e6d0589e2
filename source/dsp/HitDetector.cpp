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

// The pole of a one-pole low-pass with its -3 dB point at hz.
float lowPassCoefficient (double hz, double sampleRate)
{
    return static_cast<float> (std::exp (-2.0 * 3.14159265358979323846 * hz / sampleRate));
}

} // namespace

HitDetector::HitDetector (double newSampleRate, int numChannels)
    : splits (static_cast<std::size_t> (std::max (numChannels, 0)))
{
    setSampleRate (newSampleRate);
}

void HitDetector::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : fallbackSampleRate;
    lowCoeff = lowPassCoefficient (lowSplitHz, sampleRate);
    highCoeff = lowPassCoefficient (std::min (highSplitHz, 0.45 * sampleRate), sampleRate);
    blockLength = std::max (1, static_cast<int> (std::lround (blockSeconds * sampleRate)));
    minimumSpacing = std::max (1, static_cast<int> (std::lround (minimumSpacingSeconds * sampleRate)));
    reset();
}

void HitDetector::reset()
{
    std::fill (splits.begin(), splits.end(), ChannelSplit {});
    history = {};
    historyPosition = 0;
    tracking = Tracking {};
    tracking.samplesSinceHit = minimumSpacing;
    tracking.threshold = hit_detector_detail::bandFloors;
    for (auto& t : tracking.threshold)
        t *= hit_detector_detail::deadZone;
}

} // namespace velmora::orlune::dsp
