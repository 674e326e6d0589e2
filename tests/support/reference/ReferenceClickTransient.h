#pragma once

// The ClickTransient as first written: every formula evaluated literally, per sample, with nothing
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
// A sine blip whose pitch drops quickly from a raised start to its base pitch.
class ReferenceClickTransient
{
public:
    // The settings of the optimised class's motion slots.
    static constexpr std::array<MotionSetting<ReferenceClickTransient, ClickTransient::Settings>, 2> motionSettings()
    {
        return { { { &ModulatedParameters::clickPitch, ranges::clickPitch, &ReferenceClickTransient::setPitch },
                   { &ModulatedParameters::clickSweep, ranges::clickSweep, &ReferenceClickTransient::setSweep } } };
    }

    explicit ReferenceClickTransient (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    // Base frequency, clamped to [50, 500] Hz.
    void setPitch (float hz);
    // Clamped to [0, 1]: how far above the base pitch the blip starts (up to 5×).
    void setSweep (float s);
    // Clamped to [5, 100] ms.
    void setDuration (float ms);
    // Clamped to [0, 1]; larger values decay more slowly.
    void setDecayRate (float rate);
    void updateDurationSamples();

    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    double getSampleRate() const { return sampleRate; }
    float getPitch() const { return pitch; }
    float getSweep() const { return sweep; }
    float getDurationMs() const { return durationMs; }
    float getDecayRate() const { return decayRate; }
    std::size_t getDurationSamples() const { return durationSamples; }
    std::size_t soundLengthSamples() const { return durationSamples; }

private:
    double sampleRate = 44100.0;
    float pitch = 150.0f;
    float sweep = 0.5f;
    float durationMs = 30.0f;
    float decayRate = 0.3f;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;
    float phase = 0.0f;
};

inline ReferenceClickTransient::ReferenceClickTransient (double initialSampleRate)
{
    setSampleRate (initialSampleRate);
}

inline void ReferenceClickTransient::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    updateDurationSamples();
}

inline void ReferenceClickTransient::setPitch (float hz) { pitch = std::clamp (hz, 50.0f, 500.0f); }

inline void ReferenceClickTransient::setSweep (float s) { sweep = clampToUnit (s); }

inline void ReferenceClickTransient::setDuration (float ms)
{
    durationMs = std::clamp (ms, 5.0f, 100.0f);
    updateDurationSamples();
}

inline void ReferenceClickTransient::setDecayRate (float rate) { decayRate = clampToUnit (rate); }

inline void ReferenceClickTransient::updateDurationSamples()
{
    durationSamples = durationToSamples (durationMs, sampleRate);
}

inline void ReferenceClickTransient::trigger()
{
    active = true;
    position = 0;
    phase = 0.0f;
}

inline void ReferenceClickTransient::reset()
{
    active = false;
    position = 0;
    phase = 0.0f;
}

inline float ReferenceClickTransient::process()
{
    if (! active || position >= durationSamples)
    {
        active = false;
        return 0.0f;
    }

    const float t = static_cast<float> (position) / static_cast<float> (durationSamples);
    // Starts at pitch × (1 + 4 × sweep) and falls exponentially towards the pitch.
    const float f = (4.0f * sweep * std::exp (-8.0f * t) + 1.0f) * pitch;
    // From e^(-12t) at decay rate 0 to e^(-4t) at decay rate 1.
    const float level = std::exp (-t * ((1.0f - decayRate) * 8.0f + 4.0f));

    const float s = std::sin (phase * 2.0f * 3.1415927f);
    phase = advanceCyclePhase (phase, f / static_cast<float> (sampleRate));

    position += 1;
    return s * level;
}
} // namespace velmora::orlune::test
