#include "dsp/FmTransient.h"

#include "dsp/GeneratorMath.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{
namespace
{
// Advances a phase in radians, wrapping once past 2π.
float advancePhase(float phase, float increment)
{
    phase += increment;
    if (phase > generatorTwoPi)
        phase -= generatorTwoPi;
    return phase;
}
} // namespace

FmTransient::FmTransient(double initialSampleRate)
{
    setSampleRate(initialSampleRate);
}

void FmTransient::setSampleRate(double newSampleRate)
{
    sampleRate = validSampleRate(newSampleRate);
    updateDurationSamples();
}

void FmTransient::setCarrierFrequency(float hz)
{
    carrierFrequency = std::clamp(hz, 50.0f, 2000.0f);
}

void FmTransient::setRatio(float r)
{
    ratio = std::clamp(r, 0.5f, 16.0f);
}

void FmTransient::setIndex(float i)
{
    index = std::clamp(i, 0.0f, 10.0f);
}

void FmTransient::setDuration(float ms)
{
    durationMs = std::clamp(ms, 10.0f, 200.0f);
    updateDurationSamples();
}

void FmTransient::setDecayRate(float rate)
{
    decayRate = clampToUnit(rate);
}

void FmTransient::updateDurationSamples()
{
    durationSamples = durationToSamples(durationMs, sampleRate);
}

void FmTransient::trigger()
{
    active = true;
    position = 0;
    carrierPhase = 0.0f;
    modulatorPhase = 0.0f;
}

void FmTransient::reset()
{
    active = false;
    position = 0;
    carrierPhase = 0.0f;
    modulatorPhase = 0.0f;
}

float FmTransient::process()
{
    if (!active || position >= durationSamples)
    {
        active = false;
        return 0.0f;
    }

    const float k = 8.0f - 6.0f * decayRate;
    const float t = static_cast<float>(position) / static_cast<float>(durationSamples);
    const float levelEnvelope = std::exp(-t * k);
    // The modulation depth fades faster than the level.
    const float modulationEnvelope = std::exp(-t * (k + 3.0f));

    const float carrierIncrement = generatorTwoPi * carrierFrequency / static_cast<float>(sampleRate);
    const float modulatorIncrement = generatorTwoPi * (carrierFrequency * ratio) / static_cast<float>(sampleRate);

    const float m = std::sin(modulatorPhase);
    const float out = std::sin(carrierPhase + index * modulationEnvelope * m) * levelEnvelope;

    carrierPhase = advancePhase(carrierPhase, carrierIncrement);
    modulatorPhase = advancePhase(modulatorPhase, modulatorIncrement);
    position += 1;
    return out;
}
} // namespace velmora::orlune::dsp
