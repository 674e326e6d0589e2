#include "dsp/generators/FmTransient.h"

#include "dsp/EngineParameters.h"
#include "dsp/FastMath.h"
#include "dsp/generators/GeneratorMath.h"

#include <algorithm>

namespace velmora::orlune::dsp
{
namespace
{
// Advances a phase in radians, wrapping once past 2π.
float advancePhase (float phase, float increment)
{
    phase += increment;
    if (phase > generatorTwoPi)
        phase -= generatorTwoPi;
    return phase;
}
} // namespace

FmTransient::FmTransient (double initialSampleRate) : OneShot (50.0f, 0.5f) { setSampleRate (initialSampleRate); }

void FmTransient::setCarrierFrequency (float hz)
{
    if (storeIfChanged (carrierFrequency, std::clamp (hz, 50.0f, 2000.0f)))
        updateIncrements();
}

void FmTransient::setRatio (float r)
{
    if (storeIfChanged (ratio, ranges::fmRatio.clamp (r)))
        updateIncrements();
}

void FmTransient::setIndex (float i) { index = ranges::fmIndex.clamp (i); }

void FmTransient::updateIncrements()
{
    carrierIncrement = generatorTwoPi * carrierFrequency / static_cast<float> (sampleRate);
    modulatorIncrement = generatorTwoPi * (carrierFrequency * ratio) / static_cast<float> (sampleRate);
}

// Both envelopes restart from the current position.
void FmTransient::updateEnvelopes()
{
    const double k = static_cast<double> (8.0f - 6.0f * decayRate);
    const double perSample = durationSamples > 0 ? 1.0 / static_cast<double> (durationSamples) : 0.0;
    levelEnvelope.restart (k * perSample, position);
    // The modulation depth fades faster than the level.
    modulationEnvelope.restart ((k + 3.0) * perSample, position);
}

void FmTransient::clearSound()
{
    carrierPhase = 0.0f;
    modulatorPhase = 0.0f;
}

// Always inlined into process().
[[gnu::always_inline]] inline float FmTransient::renderSample()
{
    const float m = fastSin (modulatorPhase);
    const float depth = modulationEnvelope.next();
    const float out = fastSin (carrierPhase + index * depth * m) * levelEnvelope.next();

    carrierPhase = advancePhase (carrierPhase, carrierIncrement);
    modulatorPhase = advancePhase (modulatorPhase, modulatorIncrement);
    return out;
}

float FmTransient::process() { return nextSample(); }
} // namespace velmora::orlune::dsp
