#pragma once

// The FilteredImpulse as first written: every formula evaluated literally, per sample, with nothing
// cached. Kept as the reference the optimised class is checked against.

#include "dsp/EngineParameters.h"
#include "dsp/generators/FilteredImpulse.h"
#include "dsp/generators/GeneratorMath.h"
#include "dsp/generators/MotionSetting.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace velmora::orlune::test
{
using namespace dsp;

// A single-sample impulse exciting a resonant state-variable filter (Chamberlin
// topology) that rings until its energy has died away or a time cap is reached.
class ReferenceFilteredImpulse
{
public:
    // The settings of the optimised class's motion slots.
    static constexpr std::array<MotionSetting<ReferenceFilteredImpulse, FilteredImpulse::Settings>, 2> motionSettings()
    {
        return { { { &ModulatedParameters::impulseFrequency, ranges::impulseFrequency,
                     &ReferenceFilteredImpulse::setFrequency },
                   { &ModulatedParameters::impulseResonance, ranges::impulseResonance,
                     &ReferenceFilteredImpulse::setResonance } } };
    }

    explicit ReferenceFilteredImpulse (double initialSampleRate);

    // Also restores the ring-length cap to two seconds.
    void setSampleRate (double newSampleRate);
    // Clamped to [100, 10000] Hz.
    void setFrequency (float hz);
    // Clamped to [0, 0.99].
    void setResonance (float r);
    void setFilterType (ImpulseFilterType type);
    // Sets the ring-length cap: 1 ms to 10 s.
    void setDecayMs (float ms);

    // Adds a new impulse to whatever the filter still holds.
    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    double getSampleRate() const { return sampleRate; }
    float getFrequency() const { return frequency; }
    float getResonance() const { return resonance; }
    ImpulseFilterType getFilterType() const { return filterType; }
    std::size_t getMaxSamples() const { return maxSamples; }
    // Not part of the sound (the engine reports it as its tail); the ring cap bounds it.
    std::size_t soundLengthSamples() const { return maxSamples; }

private:
    double sampleRate = 44100.0;
    float frequency = 1000.0f;
    float resonance = 0.5f;
    ImpulseFilterType filterType = ImpulseFilterType::Bandpass;
    float low = 0.0f;
    float band = 0.0f;
    float high = 0.0f;
    bool active = false;
    std::size_t position = 0;
    bool impulsePending = false;
    std::size_t maxSamples = 0;
    float silenceThreshold = 0.00001f;

    float selectedOutput() const;
};

namespace referencefilteredimpulse
{
// The Chamberlin recursion is stable only while g² + 2·g·q < 4, that is while
// g < sqrt(q² + 4) − q. Near that border one pole approaches −1 and the filter
// rings at the Nyquist frequency almost without decay, so the coefficient is
// held a little inside it. Settings below the limit run unchanged.
inline constexpr float stabilityMargin = 0.99f;

inline float boundedCoefficient (float g, float q)
{
    const float limit = stabilityMargin * (std::sqrt (q * q + 4.0f) - q);
    // A non-positive coefficient (filter frequency above the sample rate) would
    // make the recursion grow as well.
    return std::clamp (g, 0.0f, limit);
}
} // namespace referencefilteredimpulse

inline ReferenceFilteredImpulse::ReferenceFilteredImpulse (double initialSampleRate)
{
    setSampleRate (initialSampleRate);
}

inline void ReferenceFilteredImpulse::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    maxSamples = static_cast<std::size_t> (2.0 * sampleRate);
}

inline void ReferenceFilteredImpulse::setFrequency (float hz) { frequency = std::clamp (hz, 100.0f, 10000.0f); }

inline void ReferenceFilteredImpulse::setResonance (float r) { resonance = std::clamp (r, 0.0f, 0.99f); }

inline void ReferenceFilteredImpulse::setFilterType (ImpulseFilterType type) { filterType = type; }

inline void ReferenceFilteredImpulse::setDecayMs (float ms)
{
    float seconds = ms / 1000.0f;
    if (ms < 1.0f)
        seconds = 0.001f;
    else if (ms > 10000.0f)
        seconds = 10.0f;
    maxSamples = static_cast<std::size_t> (static_cast<float> (sampleRate) * seconds);
}

inline void ReferenceFilteredImpulse::trigger()
{
    active = true;
    position = 0;
    impulsePending = true;
}

inline void ReferenceFilteredImpulse::reset()
{
    low = 0.0f;
    band = 0.0f;
    high = 0.0f;
    active = false;
    position = 0;
    impulsePending = false;
}

inline float ReferenceFilteredImpulse::process()
{
    if (! active)
        return 0.0f;

    const float q = 1.0f - 0.99f * resonance;
    const float g = referencefilteredimpulse::boundedCoefficient (
        2.0f * std::sin (((generatorTwoPi * frequency) / static_cast<float> (sampleRate)) * 0.5f), q);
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

inline float ReferenceFilteredImpulse::selectedOutput() const
{
    switch (filterType)
    {
        case ImpulseFilterType::Lowpass: return low;
        case ImpulseFilterType::Bandpass: return band;
        case ImpulseFilterType::Highpass: return high;
        default: return 0.0f;
    }
}
} // namespace velmora::orlune::test
