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
// 4 dB: a band must rise this far above its reference before its rise counts at all.
constexpr float deadZone = 1.5848932f;
// -60, -63 and -66 dBFS: below these a band is silence, however far it rises.
constexpr std::array<float, HitDetector::numBands> bandFloors { 0.001f, 0.00070794578f, 0.00050118723f };

// The pole of a one-pole low-pass with its -3 dB point at hz.
float lowPassCoefficient (double hz, double sampleRate)
{
    return static_cast<float> (std::exp (-2.0 * 3.14159265358979323846 * hz / sampleRate));
}

// The largest of count levels and a floor, in four running maxima that do not wait on each other.
float largestOf (const float* levels, int count, float floor)
{
    std::array<float, 4> largest { floor, floor, floor, floor };
    int i = 0;
    for (; i + 4 <= count; i += 4)
        for (int j = 0; j < 4; ++j)
            largest[j] = std::max (largest[j], levels[i + j]);
    for (; i < count; ++i)
        largest[0] = std::max (largest[0], levels[i]);
    return std::max (std::max (largest[0], largest[1]), std::max (largest[2], largest[3]));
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
    blockLevel = {};
    previousBlockLevel = {};
    history = {};
    historyPosition = 0;
    samplesInBlock = 0;
    samplesSinceHit = minimumSpacing;
    armed = true;
    threshold = bandFloors;
    for (auto& t : threshold)
        t *= deadZone;
}

void HitDetector::completeBlock()
{
    // The reference for the coming block: the loudest block from 4 ms to 29 ms before it, the
    // block just completed being 0.5 ms before it.
    const auto newest = static_cast<std::size_t> (historyPosition + historySize);
    for (std::size_t b = 0; b < numBands; ++b)
    {
        auto& band = history[b];
        band[newest - historySize] = blockLevel[b];
        band[newest] = blockLevel[b];

        const float* window = band.data() + newest - (farthestReferenceBlock - 1);
        threshold[b] = largestOf (window, farthestReferenceBlock - nearestReferenceBlock + 1, bandFloors[b]) * deadZone;
    }
    previousBlockLevel = blockLevel;
    blockLevel = {};
    samplesInBlock = 0;

    historyPosition = (historyPosition + 1) % historySize;
}

} // namespace velmora::orlune::dsp
