#include "dsp/ClickTransient.h"

#include "dsp/EngineParameters.h"
#include "dsp/FastMath.h"
#include "dsp/GeneratorMath.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{
ClickTransient::ClickTransient (double initialSampleRate) { setSampleRate (initialSampleRate); }

void ClickTransient::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    updateDurationSamples();
}

void ClickTransient::setPitch (float hz) { pitch = ranges::clickPitch.clamp (hz); }

void ClickTransient::setSweep (float s) { sweep = clampToUnit (s); }

void ClickTransient::setDuration (float ms)
{
    durationMs = std::clamp (ms, 5.0f, 100.0f);
    updateDurationSamples();
}

void ClickTransient::setDecayRate (float rate)
{
    if (storeIfChanged (decayRate, clampToUnit (rate)))
        envelopesStale = true;
}

void ClickTransient::updateDurationSamples()
{
    if (storeIfChanged (durationSamples, durationToSamples (durationMs, sampleRate)))
        envelopesStale = true;
}

// Both envelopes restart from the current position.
void ClickTransient::updateEnvelopes()
{
    const double perSample = durationSamples > 0 ? 1.0 / static_cast<double> (durationSamples) : 0.0;
    const double levelDecay = static_cast<double> ((1.0f - decayRate) * 8.0f + 4.0f) * perSample;
    sweepEnvelope.restart (8.0 * perSample, position);
    levelEnvelope.restart (levelDecay, position);
    envelopesStale = false;
}

void ClickTransient::trigger()
{
    active = true;
    position = 0;
    phase = 0.0f;
    updateEnvelopes();
}

void ClickTransient::reset()
{
    active = false;
    position = 0;
    phase = 0.0f;
}

float ClickTransient::process()
{
    if (! active || position >= durationSamples)
    {
        active = false;
        return 0.0f;
    }

    if (envelopesStale)
        updateEnvelopes();

    // Starts at pitch × (1 + 4 × sweep) and falls exponentially towards the pitch.
    const float f = (4.0f * sweep * sweepEnvelope.next() + 1.0f) * pitch;
    // From e^(-12t) at decay rate 0 to e^(-4t) at decay rate 1.
    const float level = levelEnvelope.next();

    const float s = fastSin (phase * 2.0f * 3.1415927f);
    phase = advanceCyclePhase (phase, f / static_cast<float> (sampleRate));

    position += 1;
    return s * level;
}
} // namespace velmora::orlune::dsp
