#pragma once

// The WaveshapeTransient as first written: every formula evaluated literally, per sample, with nothing
// cached. Kept as the reference the optimised class is checked against.

#include "dsp/EngineParameters.h"
#include "dsp/generators/GeneratorMath.h"
#include "dsp/generators/MotionSetting.h"
#include "dsp/generators/WaveshapeTransient.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace velmora::orlune::test
{
using namespace dsp;

// A short mix of noise and a sine tone, coloured by a tone control and driven
// into a waveshaping curve under an exponential envelope.
class ReferenceWaveshapeTransient
{
public:
    // The settings of the optimised class's motion slots.
    static constexpr std::array<MotionSetting<ReferenceWaveshapeTransient, WaveshapeTransient::Settings>, 2>
        motionSettings()
    {
        return {
            { { &ModulatedParameters::waveshapeDrive, ranges::waveshapeDrive, &ReferenceWaveshapeTransient::setDrive },
              { &ModulatedParameters::waveshapeTone, ranges::waveshapeTone, &ReferenceWaveshapeTransient::setTone } }
        };
    }

    explicit ReferenceWaveshapeTransient (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    // Gain into the shaper, clamped to [1, 20].
    void setDrive (float d);
    // Clamped to [0, 1]: 0 is dark filtered noise, 1 bright noise plus tone.
    void setTone (float t);
    void setMode (WaveshapeMode newMode);
    // Sine frequency, clamped to [50, 2000] Hz.
    void setFrequency (float hz);
    // Clamped to [5, 200] ms.
    void setDuration (float ms);
    // Clamped to [0, 1]; larger values decay more slowly.
    void setDecayRate (float rate);
    void updateDurationSamples();

    // Restarts the sound; the noise continues from a newly advanced seed.
    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    float generateNoise();
    float generatePitched();
    static float softClip (float v);
    static float waveFold (float v);

    double getSampleRate() const { return sampleRate; }
    float getDrive() const { return drive; }
    float getTone() const { return tone; }
    WaveshapeMode getMode() const { return mode; }
    float getDurationMs() const { return durationMs; }
    float getDecayRate() const { return decayRate; }
    float getFrequency() const { return frequency; }
    std::size_t getDurationSamples() const { return durationSamples; }
    std::size_t soundLengthSamples() const { return durationSamples; }

private:
    double sampleRate = 44100.0;
    float drive = 4.0f;
    float tone = 0.5f;
    WaveshapeMode mode = WaveshapeMode::Tanh;
    float durationMs = 30.0f;
    float decayRate = 0.5f;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;
    std::uint32_t noiseState = 0x12345678u;
    float pitchPhase = 0.0f;
    float frequency = 200.0f;
    float toneState = 0.0f;

    float shape (float v) const;
};

namespace referencewaveshapetransient
{
inline float reflectAtPlusOne (float v) { return 2.0f - v; }

inline float reflectAtMinusOne (float v) { return -2.0f - v; }

// Reflects v into [-1, 1] with at most four alternating reflections, the first
// at +1; a value still above 1 afterwards ends at 1.
inline float foldFromAbove (float v)
{
    float x = reflectAtPlusOne (v);
    if (x < -1.0f)
        x = reflectAtMinusOne (x);
    if (x > 1.0f)
        x = reflectAtPlusOne (x);
    if (x < -1.0f)
        x = reflectAtMinusOne (x);
    return x > 1.0f ? 1.0f : x;
}
} // namespace referencewaveshapetransient

inline ReferenceWaveshapeTransient::ReferenceWaveshapeTransient (double initialSampleRate)
{
    setSampleRate (initialSampleRate);
}

inline void ReferenceWaveshapeTransient::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    updateDurationSamples();
}

inline void ReferenceWaveshapeTransient::setDrive (float d) { drive = std::clamp (d, 1.0f, 20.0f); }

inline void ReferenceWaveshapeTransient::setTone (float t) { tone = clampToUnit (t); }

inline void ReferenceWaveshapeTransient::setMode (WaveshapeMode newMode) { mode = newMode; }

inline void ReferenceWaveshapeTransient::setFrequency (float hz) { frequency = std::clamp (hz, 50.0f, 2000.0f); }

inline void ReferenceWaveshapeTransient::setDuration (float ms)
{
    durationMs = std::clamp (ms, 5.0f, 200.0f);
    updateDurationSamples();
}

inline void ReferenceWaveshapeTransient::setDecayRate (float rate) { decayRate = clampToUnit (rate); }

inline void ReferenceWaveshapeTransient::updateDurationSamples()
{
    durationSamples = durationToSamples (durationMs, sampleRate);
}

inline void ReferenceWaveshapeTransient::trigger()
{
    noiseState = linearCongruentialStep (noiseState);
    active = true;
    position = 0;
    pitchPhase = 0.0f;
    toneState = 0.0f;
}

inline void ReferenceWaveshapeTransient::reset()
{
    active = false;
    position = 0;
    pitchPhase = 0.0f;
    toneState = 0.0f;
}

inline float ReferenceWaveshapeTransient::generateNoise()
{
    noiseState = xorshift32Step (noiseState);
    return unsignedToBipolar (noiseState);
}

inline float ReferenceWaveshapeTransient::generatePitched()
{
    const float value = std::sin (pitchPhase * 2.0f * 3.1415927f);
    pitchPhase = advanceCyclePhase (pitchPhase, frequency / static_cast<float> (sampleRate));
    return value;
}

inline float ReferenceWaveshapeTransient::softClip (float v)
{
    if (std::abs (v) <= 1.0f)
        return v - v * v * v / 3.0f;
    return v < 0.0f ? -2.0f / 3.0f : 2.0f / 3.0f;
}

inline float ReferenceWaveshapeTransient::waveFold (float v)
{
    if (v > 1.0f)
        return referencewaveshapetransient::foldFromAbove (v);
    if (v < -1.0f)
        return -referencewaveshapetransient::foldFromAbove (-v);
    return v;
}

inline float ReferenceWaveshapeTransient::shape (float v) const
{
    switch (mode)
    {
        case WaveshapeMode::Tanh: return std::tanh (v);
        case WaveshapeMode::SoftClip: return softClip (v);
        case WaveshapeMode::HardClip: return std::clamp (v, -1.0f, 1.0f);
        case WaveshapeMode::Fold: return waveFold (v);
        default: return 0.0f;
    }
}

inline float ReferenceWaveshapeTransient::process()
{
    if (! active || position >= durationSamples)
    {
        active = false;
        return 0.0f;
    }

    const float t = static_cast<float> (position) / static_cast<float> (durationSamples);
    const float e = std::exp (-t * (8.0f - 6.0f * decayRate));

    const float n = generateNoise();
    const float p = generatePitched();
    const float s = (1.0f - 0.7f * tone) * n + 0.5f * tone * p;
    // One-pole low-pass whose coefficient runs from 0.1 at tone 0 to 0.9 at tone 1.
    toneState = toneState + (0.8f * tone + 0.1f) * (s - toneState);
    const float v = ((1.0f - tone) * toneState + tone * s) * drive;

    position += 1;
    return shape (v) * e;
}
} // namespace velmora::orlune::test
