#include "dsp/ClickTransient.h"

#include "dsp/GeneratorMath.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{
ClickTransient::ClickTransient(double initialSampleRate)
{
    setSampleRate(initialSampleRate);
}

void ClickTransient::setSampleRate(double newSampleRate)
{
    sampleRate = validSampleRate(newSampleRate);
    updateDurationSamples();
}

void ClickTransient::setPitch(float hz)
{
    pitch = std::clamp(hz, 50.0f, 500.0f);
}

void ClickTransient::setSweep(float s)
{
    sweep = clampToUnit(s);
}

void ClickTransient::setDuration(float ms)
{
    durationMs = std::clamp(ms, 5.0f, 100.0f);
    updateDurationSamples();
}

void ClickTransient::setDecayRate(float rate)
{
    decayRate = clampToUnit(rate);
}

void ClickTransient::updateDurationSamples()
{
    durationSamples = durationToSamples(durationMs, sampleRate);
}

void ClickTransient::trigger()
{
    active = true;
    position = 0;
    phase = 0.0f;
}

void ClickTransient::reset()
{
    active = false;
    position = 0;
    phase = 0.0f;
}

float ClickTransient::process()
{
    if (!active || position >= durationSamples)
    {
        active = false;
        return 0.0f;
    }

    const float t = static_cast<float>(position) / static_cast<float>(durationSamples);
    // Starts at pitch × (1 + 4 × sweep) and falls exponentially towards the pitch.
    const float f = (4.0f * sweep * std::exp(-8.0f * t) + 1.0f) * pitch;
    // From e^(-12t) at decay rate 0 to e^(-4t) at decay rate 1.
    const float level = std::exp(-t * ((1.0f - decayRate) * 8.0f + 4.0f));

    const float s = std::sin(phase * 2.0f * 3.1415927f);
    phase = advanceCyclePhase(phase, f / static_cast<float>(sampleRate));

    position += 1;
    return s * level;
}
} // namespace velmora::orlune::dsp
