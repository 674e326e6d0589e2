#include "dsp/generators/AdditiveTransient.h"

#include "dsp/FastMath.h"
#include "dsp/generators/GeneratorMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velmora::orlune::dsp
{
namespace
{
// Fractional parts of (7i + 3) × 0.6180340 for i = 0…15, so that the partials
// do not all start in phase.
constexpr std::array<float, AdditiveTransient::maxHarmonics> startPhases {
    0.8541020f, 0.1803398f, 0.5065784f, 0.8328161f, 0.1590538f, 0.4852924f, 0.8115311f, 0.1377678f,
    0.4640045f, 0.7902451f, 0.1164818f, 0.4427185f, 0.7689590f, 0.0951958f, 0.4214363f, 0.7476730f
};

float partialNumber (std::size_t index) { return static_cast<float> (index + 1); }
} // namespace

AdditiveTransient::AdditiveTransient (double initialSampleRate) : OneShot (100.0f, 0.5f)
{
    updateTilts();
    setSampleRate (initialSampleRate);
}

void AdditiveTransient::setFundamental (float hz)
{
    if (storeIfChanged (fundamental, std::clamp (hz, 50.0f, 2000.0f)))
        updateIncrements();
}

void AdditiveTransient::setNumHarmonics (std::size_t n)
{
    // Partials beyond the old count have not been advanced.
    if (storeIfChanged (numHarmonics, std::clamp (n, std::size_t { 1 }, maxHarmonics)))
        markEnvelopesStale();
}

void AdditiveTransient::setHarmonicDecay (float value)
{
    if (storeIfChanged (harmonicDecay, clampToUnit (value)))
        markEnvelopesStale();
}

void AdditiveTransient::setInharmonicity (float value)
{
    if (storeIfChanged (inharmonicity, clampToUnit (value)))
        updateIncrements();
}

void AdditiveTransient::setBrightness (float value)
{
    if (storeIfChanged (brightness, clampToUnit (value)))
        updateTilts();
}

void AdditiveTransient::updateTilts()
{
    // Brightness tilt: 1/h at brightness 0, flat at 1.
    for (std::size_t i = 0; i < maxHarmonics; ++i)
        tilts[i] = 1.0f / std::pow (partialNumber (i), 1.0f - brightness);
}

void AdditiveTransient::updateIncrements()
{
    for (std::size_t i = 0; i < maxHarmonics; ++i)
    {
        const float hf = partialNumber (i);
        // Stiff-string style stretching; 1 when the inharmonicity is 0.
        const float stretch = std::sqrt (1.0f + 0.01f * inharmonicity * hf * hf);
        increments[i] = (fundamental * hf) * stretch / static_cast<float> (sampleRate);
    }
}

// At position n the envelope is exp(−n × d) with d = (8 − 6 × decayRate) / durationSamples,
// and partial h follows it raised to 1 + 0.5 × harmonicDecay × (h − 1): from one partial to
// the next both the value and the per-sample ratio change by a constant factor.
void AdditiveTransient::updateEnvelopes()
{
    const double decayPerSample = durationSamples > 0
        ? static_cast<double> (8.0f - 6.0f * decayRate) / static_cast<double> (durationSamples)
        : 0.0;
    const double partialStep = 0.5 * static_cast<double> (harmonicDecay) * decayPerSample;
    const double elapsed = static_cast<double> (position);

    envelope.restart (decayPerSample, position);
    const double ratioStep = std::exp (-partialStep);
    const double envelopeStep = std::exp (-partialStep * elapsed);

    double ratio = std::exp (-decayPerSample);
    double value = std::exp (-decayPerSample * elapsed);
    for (std::size_t i = 0; i < maxHarmonics; ++i)
    {
        partialRatios[i] = ratio;
        partialEnvelopes[i] = value;
        ratio *= ratioStep;
        value *= envelopeStep;
    }
}

void AdditiveTransient::startSound() { phases = startPhases; }

// Always inlined into process().
[[gnu::always_inline]] inline float AdditiveTransient::renderSample()
{
    // The weights and weighted sines of all partials first (a loop without a running sum
    // vectorises), then both sums eight partials at a time: summed one by one in partial order,
    // their adds would wait on each other. The last eight the sums read are cleared first, so they
    // are zero beyond the partials that sound.
    std::array<float, maxHarmonics> weights;
    std::array<float, maxHarmonics> terms;
    const std::size_t count = numHarmonics;
    const std::size_t lastEight = (count - 1) / 8 * 8;
    std::memset (weights.data() + lastEight, 0, 8 * sizeof (float));
    std::memset (terms.data() + lastEight, 0, 8 * sizeof (float));
    for (std::size_t i = 0; i < count; ++i)
    {
        weights[i] = tilts[i] * static_cast<float> (partialEnvelopes[i]);
        partialEnvelopes[i] *= partialRatios[i];
        terms[i] = weights[i] * fastSin (phases[i] * 2.0f * 3.1415927f);
        phases[i] = advanceCyclePhase (phases[i], increments[i]);
    }

    using Eight = float __attribute__ ((vector_size (32)));
    Eight weightSums {};
    Eight termSums {};
    for (std::size_t i = 0; i < count; i += 8)
    {
        Eight w, t;
        std::memcpy (&w, weights.data() + i, sizeof w);
        std::memcpy (&t, terms.data() + i, sizeof t);
        weightSums += w;
        termSums += t;
    }

    float sum = 0.0f;
    float total = 0.0f;
    for (int lane = 0; lane < 8; ++lane)
    {
        total += weightSums[lane];
        sum += termSums[lane];
    }

    // Normalise only while the total weight is at least 1, so the sum never exceeds 1.
    if (total > 0.001f && total >= 1.0f)
        sum = sum / total;

    return envelope.next() * sum;
}

ORLUNE_CPU_SPECIFIC float AdditiveTransient::process() { return nextSample(); }
} // namespace velmora::orlune::dsp
