#pragma once

// The FmTransient as first written: every formula evaluated literally, per sample, with nothing
// cached. Kept as the reference the optimised class is checked against.

#include "dsp/EngineParameters.h"
#include "dsp/generators/GeneratorMath.h"
#include "dsp/generators/MotionSetting.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace velmora::orlune::test
{
using namespace dsp;
// A two-operator phase-modulation blip: a sine carrier whose phase is modulated
// by a sine at a frequency ratio, with separate decays for level and depth.
class ReferenceFmTransient
{
public:
    // The settings of the optimised class's motion slots.
    static constexpr std::array<MotionSetting<ReferenceFmTransient, FmTransient::Settings>, 2> motionSettings()
    {
        return { { { &ModulatedParameters::fmRatio, ranges::fmRatio, &ReferenceFmTransient::setRatio },
                   { &ModulatedParameters::fmIndex, ranges::fmIndex, &ReferenceFmTransient::setIndex } } };
    }

    explicit ReferenceFmTransient (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    // Clamped to [50, 2000] Hz.
    void setCarrierFrequency (float hz);
    // Modulator / carrier frequency, clamped to [0.5, 16].
    void setRatio (float r);
    // Peak modulation depth in radians, clamped to [0, 10].
    void setIndex (float i);
    // Clamped to [10, 200] ms.
    void setDuration (float ms);
    // Clamped to [0, 1]; larger values decay more slowly.
    void setDecayRate (float rate);
    void updateDurationSamples();

    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    double getSampleRate() const { return sampleRate; }
    float getCarrierFrequency() const { return carrierFrequency; }
    float getRatio() const { return ratio; }
    float getIndex() const { return index; }
    float getDurationMs() const { return durationMs; }
    float getDecayRate() const { return decayRate; }
    std::size_t getDurationSamples() const { return durationSamples; }
    std::size_t soundLengthSamples() const { return durationSamples; }

private:
    double sampleRate = 44100.0;
    float carrierFrequency = 440.0f;
    float ratio = 2.0f;
    float index = 3.0f;
    float durationMs = 50.0f;
    float decayRate = 0.5f;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;
    float carrierPhase = 0.0f;
    float modulatorPhase = 0.0f;
};

namespace referencefmtransient
{
// Advances a phase in radians, wrapping once past 2π.
inline float advancePhase (float phase, float increment)
{
    phase += increment;
    if (phase > generatorTwoPi)
        phase -= generatorTwoPi;
    return phase;
}
} // namespace referencefmtransient

inline ReferenceFmTransient::ReferenceFmTransient (double initialSampleRate) { setSampleRate (initialSampleRate); }

inline void ReferenceFmTransient::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    updateDurationSamples();
}

inline void ReferenceFmTransient::setCarrierFrequency (float hz) { carrierFrequency = std::clamp (hz, 50.0f, 2000.0f); }

inline void ReferenceFmTransient::setRatio (float r) { ratio = std::clamp (r, 0.5f, 16.0f); }

inline void ReferenceFmTransient::setIndex (float i) { index = std::clamp (i, 0.0f, 10.0f); }

inline void ReferenceFmTransient::setDuration (float ms)
{
    durationMs = std::clamp (ms, 10.0f, 200.0f);
    updateDurationSamples();
}

inline void ReferenceFmTransient::setDecayRate (float rate) { decayRate = clampToUnit (rate); }

inline void ReferenceFmTransient::updateDurationSamples()
{
    durationSamples = durationToSamples (durationMs, sampleRate);
}

inline void ReferenceFmTransient::trigger()
{
    active = true;
    position = 0;
    carrierPhase = 0.0f;
    modulatorPhase = 0.0f;
}

inline void ReferenceFmTransient::reset()
{
    active = false;
    position = 0;
    carrierPhase = 0.0f;
    modulatorPhase = 0.0f;
}

inline float ReferenceFmTransient::process()
{
    if (! active || position >= durationSamples)
    {
        active = false;
        return 0.0f;
    }

    const float k = 8.0f - 6.0f * decayRate;
    const float t = static_cast<float> (position) / static_cast<float> (durationSamples);
    const float levelEnvelope = std::exp (-t * k);
    // The modulation depth fades faster than the level.
    const float modulationEnvelope = std::exp (-t * (k + 3.0f));

    const float carrierIncrement = generatorTwoPi * carrierFrequency / static_cast<float> (sampleRate);
    const float modulatorIncrement = generatorTwoPi * (carrierFrequency * ratio) / static_cast<float> (sampleRate);

    const float m = std::sin (modulatorPhase);
    const float out = std::sin (carrierPhase + index * modulationEnvelope * m) * levelEnvelope;

    carrierPhase = referencefmtransient::advancePhase (carrierPhase, carrierIncrement);
    modulatorPhase = referencefmtransient::advancePhase (modulatorPhase, modulatorIncrement);
    position += 1;
    return out;
}
} // namespace velmora::orlune::test
