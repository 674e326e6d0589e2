#include "dsp/FilteredNoiseTransient.h"

#include "dsp/EngineParameters.h"
#include "dsp/GeneratorMath.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{
FilteredNoiseTransient::FilteredNoiseTransient (double initialSampleRate) { setSampleRate (initialSampleRate); }

void FilteredNoiseTransient::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    updateDurationSamples();
    recalculateCoefficients();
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

void FilteredNoiseTransient::setDuration (float ms)
{
    durationMs = std::clamp (ms, 10.0f, 500.0f);
    updateDurationSamples();
}

void FilteredNoiseTransient::setDecayRate (float rate)
{
    if (storeIfChanged (decayRate, clampToUnit (rate)))
        envelopeStale = true;
}

void FilteredNoiseTransient::updateDurationSamples()
{
    if (storeIfChanged (durationSamples, durationToSamples (durationMs, sampleRate)))
        envelopeStale = true;
}

// The envelope restarts from the current position.
void FilteredNoiseTransient::updateEnvelope()
{
    const double decayPerSample = durationSamples > 0
        ? static_cast<double> (6.0f - 4.0f * decayRate) / static_cast<double> (durationSamples)
        : 0.0;
    envelope.restart (decayPerSample, position);
    envelopeStale = false;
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

void FilteredNoiseTransient::trigger()
{
    active = true;
    position = 0;
    resetFilter();
    noiseState = linearCongruentialStep (noiseState);
    updateEnvelope();
}

void FilteredNoiseTransient::reset()
{
    active = false;
    position = 0;
    resetFilter();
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

float FilteredNoiseTransient::process()
{
    if (! active || position >= durationSamples)
    {
        active = false;
        return 0.0f;
    }

    if (envelopeStale)
        updateEnvelope();
    // A gentler curve than the other generators: e^(-6t) at decay rate 0, e^(-2t) at 1.
    const float e = envelope.next();
    const float y = filter (generateNoise());

    position += 1;
    return y * e;
}
} // namespace velmora::orlune::dsp
