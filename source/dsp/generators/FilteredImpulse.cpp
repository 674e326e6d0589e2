#include "dsp/generators/FilteredImpulse.h"

#include "dsp/EngineParameters.h"
#include "dsp/generators/GeneratorMath.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{
namespace
{
// The Chamberlin recursion is stable only while g² + 2·g·q < 4, that is while
// g < sqrt(q² + 4) − q. Near that border one pole approaches −1 and the filter
// rings at the Nyquist frequency almost without decay, so the coefficient is
// held a little inside it. Settings below the limit run unchanged.
constexpr float stabilityMargin = 0.99f;

// The filter's own bound on the resonance, narrower than the host's range (which reaches 0.995):
// it keeps the damping coefficient, 1 - 0.99 * resonance, at 0.02 or more, so the ring's decay
// stays audible as a decay. The host range's last half percent sounds as 0.99.
constexpr float maxResonance = 0.99f;

float boundedCoefficient (float g, float q)
{
    const float limit = stabilityMargin * (std::sqrt (q * q + 4.0f) - q);
    // A non-positive coefficient (filter frequency above the sample rate) would
    // make the recursion grow as well.
    return std::clamp (g, 0.0f, limit);
}
} // namespace

FilteredImpulse::FilteredImpulse (double initialSampleRate) { setSampleRate (initialSampleRate); }

void FilteredImpulse::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    maxSamples = static_cast<std::size_t> (2.0 * sampleRate);
    updateCoefficients();
}

void FilteredImpulse::setFrequency (float hz)
{
    if (storeIfChanged (frequency, ranges::impulseFrequency.clamp (hz)))
        updateCoefficients();
}

void FilteredImpulse::setResonance (float r)
{
    if (storeIfChanged (resonance, std::clamp (r, ranges::impulseResonance.minimum, maxResonance)))
        updateCoefficients();
}

void FilteredImpulse::updateCoefficients()
{
    dampingCoefficient = 1.0f - 0.99f * resonance;
    frequencyCoefficient = boundedCoefficient (
        2.0f * std::sin (((generatorTwoPi * frequency) / static_cast<float> (sampleRate)) * 0.5f), dampingCoefficient);
}

void FilteredImpulse::setFilterType (ImpulseFilterType type) { filterType = type; }

void FilteredImpulse::setDecayMs (float ms)
{
    float seconds = ms / 1000.0f;
    if (ms < 1.0f)
        seconds = 0.001f;
    else if (ms > 10000.0f)
        seconds = 10.0f;
    maxSamples = static_cast<std::size_t> (static_cast<float> (sampleRate) * seconds);
}

// The ring ends when the filter's energy dips below the silence threshold, which depends on
// where in its cycle the filter is by then, so a copy is run rather than the decay estimated.
std::size_t FilteredImpulse::soundLengthSamples() const
{
    FilteredImpulse probe = *this;
    probe.reset();
    probe.trigger();
    std::size_t samples = 0;
    while (probe.isActive())
    {
        probe.process();
        ++samples;
    }
    return samples;
}

void FilteredImpulse::trigger()
{
    active = true;
    position = 0;
    impulsePending = true;
}

void FilteredImpulse::reset()
{
    low = 0.0f;
    band = 0.0f;
    high = 0.0f;
    active = false;
    position = 0;
    impulsePending = false;
}

float FilteredImpulse::process()
{
    if (! active)
        return 0.0f;

    const float q = dampingCoefficient;
    const float g = frequencyCoefficient;
    // The impulse grows with the resonance, from 1 to 9.91.
    const float x = impulsePending ? 1.0f + 9.0f * resonance : 0.0f;
    impulsePending = false;

    low = g * band + low;
    high = (x - low) - q * band;
    band = g * high + band;
    position += 1;

    const float output = selectedOutput();
    if (position > 100 && low * low + band * band + high * high < silenceThreshold)
        active = false;
    if (position >= maxSamples)
        active = false;
    return output;
}

float FilteredImpulse::selectedOutput() const
{
    switch (filterType)
    {
        case ImpulseFilterType::Lowpass: return low;
        case ImpulseFilterType::Bandpass: return band;
        case ImpulseFilterType::Highpass: return high;
        default: return 0.0f;
    }
}
} // namespace velmora::orlune::dsp
