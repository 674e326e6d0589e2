#include "dsp/generators/ClickTransient.h"

#include "dsp/EngineParameters.h"
#include "dsp/FastMath.h"
#include "dsp/generators/GeneratorMath.h"

namespace velmora::orlune::dsp
{
ClickTransient::ClickTransient (double initialSampleRate) : OneShot (30.0f, 0.3f) { setSampleRate (initialSampleRate); }

void ClickTransient::setPitch (float hz) { pitch = ranges::clickPitch.clamp (hz); }

void ClickTransient::setSweep (float s) { sweep = clampToUnit (s); }

// Both envelopes restart from the current position.
void ClickTransient::updateEnvelopes()
{
    const double perSample = durationSamples > 0 ? 1.0 / static_cast<double> (durationSamples) : 0.0;
    const double levelDecay = static_cast<double> ((1.0f - decayRate) * 8.0f + 4.0f) * perSample;
    sweepEnvelope.restart (8.0 * perSample, position);
    levelEnvelope.restart (levelDecay, position);
}

// Always inlined into process().
[[gnu::always_inline]] inline float ClickTransient::renderSample()
{
    // Starts at pitch × (1 + 4 × sweep) and falls exponentially towards the pitch.
    const float f = (4.0f * sweep * sweepEnvelope.next() + 1.0f) * pitch;
    // From e^(-12t) at decay rate 0 to e^(-4t) at decay rate 1.
    const float level = levelEnvelope.next();

    const float s = fastSin (phase * 2.0f * 3.1415927f);
    phase = advanceCyclePhase (phase, f / static_cast<float> (sampleRate));
    return s * level;
}

float ClickTransient::process() { return nextSample(); }
} // namespace velmora::orlune::dsp
