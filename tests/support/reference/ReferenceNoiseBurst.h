#pragma once

// The NoiseBurst as first written: every formula evaluated literally, per sample, with nothing
// cached. Kept as the reference the optimised class is checked against.

#include "dsp/EngineParameters.h"
#include "dsp/generators/GeneratorMath.h"
#include "dsp/generators/MotionSetting.h"
#include "dsp/generators/NoiseBurst.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace velmora::orlune::test
{
using namespace dsp;

// A burst of white, pink or brown noise of fixed length under a decaying envelope.
class ReferenceNoiseBurst
{
public:
    // The settings of the optimised class's motion slots.
    static constexpr std::array<MotionSetting<ReferenceNoiseBurst, NoiseBurst::Settings>, 1> motionSettings()
    {
        return { { { &ModulatedParameters::noiseDuration, ranges::noiseDuration,
                     &ReferenceNoiseBurst::setDuration } } };
    }

    explicit ReferenceNoiseBurst (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    void setColor (NoiseColor newColor);
    void setEnvelopeShape (NoiseEnvelopeShape newShape);
    // Clamped to [0.1, 1]; larger values decay more slowly.
    void setDecayRate (float rate);
    // Clamped to [1, 500] ms.
    void setDuration (float ms);
    void updateDurationSamples();

    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    float calculateEnvelope() const;
    float nextRandom();
    float generateWhite();
    float generatePink();
    float generateBrown();

    double getSampleRate() const { return sampleRate; }
    NoiseColor getColor() const { return color; }
    NoiseEnvelopeShape getEnvelopeShape() const { return envelopeShape; }
    float getDecayRate() const { return decayRate; }
    float getDurationMs() const { return durationMs; }
    std::size_t getDurationSamples() const { return durationSamples; }
    std::size_t soundLengthSamples() const { return durationSamples; }

private:
    double sampleRate = 44100.0;
    NoiseColor color = NoiseColor::White;
    float durationMs = 50.0f;
    NoiseEnvelopeShape envelopeShape = NoiseEnvelopeShape::Exponential;
    float decayRate = 0.5f;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;
    float pinkRow0 = 0.0f;
    float pinkRow1 = 0.0f;
    float pinkRow2 = 0.0f;
    float brownState = 0.0f;
    std::uint32_t randomState = 12345u;

    void clearNoiseFilters();
};

inline ReferenceNoiseBurst::ReferenceNoiseBurst (double initialSampleRate) { setSampleRate (initialSampleRate); }

inline void ReferenceNoiseBurst::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    updateDurationSamples();
}

inline void ReferenceNoiseBurst::setColor (NoiseColor newColor) { color = newColor; }

inline void ReferenceNoiseBurst::setEnvelopeShape (NoiseEnvelopeShape newShape) { envelopeShape = newShape; }

inline void ReferenceNoiseBurst::setDecayRate (float rate) { decayRate = rate < 0.1f ? 0.1f : std::min (rate, 1.0f); }

inline void ReferenceNoiseBurst::setDuration (float ms)
{
    durationMs = std::clamp (ms, 1.0f, 500.0f);
    updateDurationSamples();
}

inline void ReferenceNoiseBurst::updateDurationSamples()
{
    durationSamples = durationToSamples (durationMs, sampleRate);
}

inline void ReferenceNoiseBurst::trigger()
{
    active = true;
    position = 0;
    // The random state carries on, so consecutive bursts differ.
    clearNoiseFilters();
}

inline void ReferenceNoiseBurst::reset()
{
    active = false;
    position = 0;
    clearNoiseFilters();
}

inline void ReferenceNoiseBurst::clearNoiseFilters()
{
    pinkRow0 = 0.0f;
    pinkRow1 = 0.0f;
    pinkRow2 = 0.0f;
    brownState = 0.0f;
}

inline float ReferenceNoiseBurst::process()
{
    if (! active || position >= durationSamples)
    {
        active = false;
        return 0.0f;
    }

    float x = 0.0f;
    switch (color)
    {
        case NoiseColor::White: x = generateWhite(); break;
        case NoiseColor::Pink: x = generatePink(); break;
        case NoiseColor::Brown: x = generateBrown(); break;
        default: break;
    }

    const float e = calculateEnvelope();
    position += 1;
    return e * x;
}

inline float ReferenceNoiseBurst::calculateEnvelope() const
{
    if (durationSamples == 0)
        return 0.0f;

    const float t = static_cast<float> (position) / static_cast<float> (durationSamples);
    switch (envelopeShape)
    {
        case NoiseEnvelopeShape::Exponential:
        {
            // k runs linearly from 8 at decay rate 0.1 to 1.5 at decay rate 1.
            const float k = 8.0f - (decayRate - 0.1f) * 7.2222223f;
            return std::exp (-t * k);
        }
        case NoiseEnvelopeShape::Linear:
        {
            const float ramp = 1.0f - t / std::max (0.1f, decayRate);
            return ramp < 0.0f ? 0.0f : ramp;
        }
        default: return 0.0f;
    }
}

inline float ReferenceNoiseBurst::nextRandom()
{
    randomState = linearCongruentialStep (randomState);
    // The state read as a signed 32-bit integer, scaled by 2^-31.
    return static_cast<float> (static_cast<std::int32_t> (randomState)) * 4.656613e-10f;
}

inline float ReferenceNoiseBurst::generateWhite() { return nextRandom(); }

inline float ReferenceNoiseBurst::generatePink()
{
    // Three-row Voss-style generator: rows refreshed every 1st, 2nd and 4th sample.
    const std::size_t p = position;
    const float w = nextRandom();
    pinkRow0 = w;
    if (p % 2 == 0)
        pinkRow1 = nextRandom();
    if (p % 4 == 0)
        pinkRow2 = nextRandom();
    return (pinkRow2 + (pinkRow0 + pinkRow1) + w) * 0.25f;
}

inline float ReferenceNoiseBurst::generateBrown()
{
    const float r = nextRandom();
    brownState = 0.99f * brownState + 0.1f * r;
    return std::clamp (brownState, -1.0f, 1.0f);
}
} // namespace velmora::orlune::test
