#include "dsp/generators/FilteredNoiseTransient.h"

#include "dsp/EngineParameters.h"
#include "dsp/generators/GeneratorMath.h"

#include <cmath>

namespace velmora::orlune::dsp
{
FilteredNoiseTransient::FilteredNoiseTransient (double initialSampleRate) : OneShot (100.0f, 0.5f)
{
    setSampleRate (initialSampleRate);
}

void FilteredNoiseTransient::setCenterFrequency (float hz)
{
    if (storeIfChanged (centerFrequency, ranges::airFrequency.clamp (hz)))
        recalculateCoefficients();
}

void FilteredNoiseTransient::setBandwidth (float bw)
{
    if (storeIfChanged (bandwidth, clampToUnit (bw)))
        recalculateCoefficients();
}

// The envelope restarts from the current position.
void FilteredNoiseTransient::updateEnvelopes()
{
    const double decayPerSample = durationSamples > 0
        ? static_cast<double> (6.0f - 4.0f * decayRate) / static_cast<double> (durationSamples)
        : 0.0;
    envelope.restart (decayPerSample, position);
}

void FilteredNoiseTransient::recalculateCoefficients()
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

void FilteredNoiseTransient::startSound()
{
    resetFilter();
    noiseState = linearCongruentialStep (noiseState);
}

float FilteredNoiseTransient::generateNoise()
{
    noiseState = xorshift32Step (noiseState);
    return unsignedToBipolar (noiseState);
}

float FilteredNoiseTransient::filter (float x)
{
    const float y = coeffB0 * x + coeffB1 * x1 + coeffB2 * x2 - coeffA1 * y1 - coeffA2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void FilteredNoiseTransient::resetFilter()
{
    x1 = 0.0f;
    x2 = 0.0f;
    y1 = 0.0f;
    y2 = 0.0f;
}

// Always inlined into process().
[[gnu::always_inline]] inline float FilteredNoiseTransient::renderSample()
{
    // A gentler curve than the other generators: e^(-6t) at decay rate 0, e^(-2t) at 1.
    const float e = envelope.next();
    const float y = filter (generateNoise());
    return y * e;
}

float FilteredNoiseTransient::process() { return nextSample(); }
} // namespace velmora::orlune::dsp
