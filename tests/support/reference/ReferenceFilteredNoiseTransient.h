#pragma once

// The FilteredNoiseTransient as first written: every formula evaluated literally, per sample, with nothing
// cached. Kept as the reference the optimised class is checked against.

#include "dsp/EngineParameters.h"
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
// A burst of white noise through a resonant band-pass filter ("Air").
class ReferenceFilteredNoiseTransient
{
public:
    // The settings of the optimised class's motion slots.
    static constexpr std::array<MotionSetting<ReferenceFilteredNoiseTransient, FilteredNoiseTransient::Settings>, 2>
        motionSettings()
    {
        return { { { &ModulatedParameters::airFrequency, ranges::airFrequency,
                     &ReferenceFilteredNoiseTransient::setCenterFrequency },
                   { &ModulatedParameters::airBandwidth, ranges::airBandwidth,
                     &ReferenceFilteredNoiseTransient::setBandwidth } } };
    }

    explicit ReferenceFilteredNoiseTransient (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    // Clamped to [100, 8000] Hz.
    void setCenterFrequency (float hz);
    // Clamped to [0, 1]: 0 is narrow (Q 8), 1 wide (Q 0.5).
    void setBandwidth (float bw);
    // Clamped to [10, 500] ms.
    void setDuration (float ms);
    // Clamped to [0, 1]; larger values decay more slowly.
    void setDecayRate (float rate);
    void updateDurationSamples();
    void recalculateCoefficients();

    // Restarts the sound with a cleared filter and a newly advanced noise seed.
    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    float generateNoise();
    float filter (float x);
    void resetFilter();

    double getSampleRate() const { return sampleRate; }
    float getCenterFrequency() const { return centerFrequency; }
    float getBandwidth() const { return bandwidth; }
    float getDurationMs() const { return durationMs; }
    float getDecayRate() const { return decayRate; }
    std::size_t getDurationSamples() const { return durationSamples; }
    std::size_t soundLengthSamples() const { return durationSamples; }

private:
    double sampleRate = 44100.0;
    float centerFrequency = 2000.0f;
    float bandwidth = 0.5f;
    float durationMs = 100.0f;
    float decayRate = 0.5f;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;
    std::uint32_t noiseState = 0xCAFEBABEu;
    float coeffB0 = 0.0f;
    float coeffB1 = 0.0f;
    float coeffB2 = 0.0f;
    float coeffA1 = 0.0f;
    float coeffA2 = 0.0f;
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
};

inline ReferenceFilteredNoiseTransient::ReferenceFilteredNoiseTransient (double initialSampleRate)
{
    setSampleRate (initialSampleRate);
}

inline void ReferenceFilteredNoiseTransient::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    updateDurationSamples();
    recalculateCoefficients();
}

inline void ReferenceFilteredNoiseTransient::setCenterFrequency (float hz)
{
    centerFrequency = std::clamp (hz, 100.0f, 8000.0f);
    recalculateCoefficients();
}

inline void ReferenceFilteredNoiseTransient::setBandwidth (float bw)
{
    bandwidth = clampToUnit (bw);
    recalculateCoefficients();
}

inline void ReferenceFilteredNoiseTransient::setDuration (float ms)
{
    durationMs = std::clamp (ms, 10.0f, 500.0f);
    updateDurationSamples();
}

inline void ReferenceFilteredNoiseTransient::setDecayRate (float rate) { decayRate = clampToUnit (rate); }

inline void ReferenceFilteredNoiseTransient::updateDurationSamples()
{
    durationSamples = durationToSamples (durationMs, sampleRate);
}

inline void ReferenceFilteredNoiseTransient::recalculateCoefficients()
{
    // Band-pass with a constant 0 dB peak gain (audio EQ cookbook form).
    const float w0 = generatorTwoPi * centerFrequency / static_cast<float> (sampleRate);
    const float sn = std::sin (w0);
    const float cs = std::cos (w0);
    const float q = (1.0f - bandwidth) * 7.5f + 0.5f;
    const float alpha = sn / (2.0f * q);

    coeffB0 = alpha / (1.0f + alpha);
    coeffB1 = 0.0f;
    coeffB2 = -coeffB0;
    coeffA1 = -2.0f * cs / (1.0f + alpha);
    coeffA2 = (1.0f - alpha) / (1.0f + alpha);
}

inline void ReferenceFilteredNoiseTransient::trigger()
{
    active = true;
    position = 0;
    resetFilter();
    noiseState = linearCongruentialStep (noiseState);
}

inline void ReferenceFilteredNoiseTransient::reset()
{
    active = false;
    position = 0;
    resetFilter();
}

inline float ReferenceFilteredNoiseTransient::generateNoise()
{
    noiseState = xorshift32Step (noiseState);
    return unsignedToBipolar (noiseState);
}

inline float ReferenceFilteredNoiseTransient::filter (float x)
{
    const float y = coeffB0 * x + coeffB1 * x1 + coeffB2 * x2 - coeffA1 * y1 - coeffA2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

inline void ReferenceFilteredNoiseTransient::resetFilter()
{
    x1 = 0.0f;
    x2 = 0.0f;
    y1 = 0.0f;
    y2 = 0.0f;
}

inline float ReferenceFilteredNoiseTransient::process()
{
    if (! active || position >= durationSamples)
    {
        active = false;
        return 0.0f;
    }

    const float t = static_cast<float> (position) / static_cast<float> (durationSamples);
    // A gentler curve than the other generators: e^(-6t) at decay rate 0, e^(-2t) at 1.
    const float e = std::exp (-t * (6.0f - 4.0f * decayRate));
    const float y = filter (generateNoise());

    position += 1;
    return y * e;
}
} // namespace velmora::orlune::test
