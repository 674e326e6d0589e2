#include "dsp/generators/NoiseBurst.h"

#include "dsp/generators/GeneratorMath.h"

#include <algorithm>

namespace velmora::orlune::dsp
{
NoiseBurst::NoiseBurst (double initialSampleRate) : OneShot (50.0f, 0.5f) { setSampleRate (initialSampleRate); }

void NoiseBurst::setColor (NoiseColor newColor) { color = newColor; }

void NoiseBurst::setEnvelopeShape (NoiseEnvelopeShape newShape) { envelopeShape = newShape; }

// Restarts the exponential envelope from the current position; its rate k runs
// linearly from 8 at decay rate 0.1 to 1.5 at decay rate 1.
void NoiseBurst::updateEnvelopes()
{
    const float k = 8.0f - (decayRate - 0.1f) * 7.2222223f;
    const double decayPerSample =
        durationSamples > 0 ? static_cast<double> (k) / static_cast<double> (durationSamples) : 0.0;
    exponentialEnvelope.restart (decayPerSample, position);
}

void NoiseBurst::clearSound()
{
    pinkRow0 = 0.0f;
    pinkRow1 = 0.0f;
    pinkRow2 = 0.0f;
    brownState = 0.0f;
}

// Always inlined into process().
[[gnu::always_inline]] inline float NoiseBurst::renderSample()
{
    float x = 0.0f;
    switch (color)
    {
        case NoiseColor::White: x = generateWhite(); break;
        case NoiseColor::Pink: x = generatePink(); break;
        case NoiseColor::Brown: x = generateBrown(); break;
        default: break;
    }

    exponentialValue = exponentialEnvelope.next();
    return calculateEnvelope() * x;
}

float NoiseBurst::calculateEnvelope() const
{
    if (durationSamples == 0)
        return 0.0f;

    switch (envelopeShape)
    {
        case NoiseEnvelopeShape::Exponential: return exponentialValue;
        case NoiseEnvelopeShape::Linear:
        {
            const float t = static_cast<float> (position) / static_cast<float> (durationSamples);
            const float ramp = 1.0f - t / std::max (0.1f, decayRate);
            return ramp < 0.0f ? 0.0f : ramp;
        }
        default: return 0.0f;
    }
}

float NoiseBurst::nextRandom()
{
    randomState = linearCongruentialStep (randomState);
    // The state read as a signed 32-bit integer, scaled by 2^-31.
    return static_cast<float> (static_cast<std::int32_t> (randomState)) * 4.656613e-10f;
}

float NoiseBurst::generateWhite() { return nextRandom(); }

float NoiseBurst::generatePink()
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

float NoiseBurst::generateBrown()
{
    const float r = nextRandom();
    brownState = 0.99f * brownState + 0.1f * r;
    return std::clamp (brownState, -1.0f, 1.0f);
}

float NoiseBurst::process() { return nextSample(); }
} // namespace velmora::orlune::dsp
