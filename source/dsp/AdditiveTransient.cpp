#include "dsp/AdditiveTransient.h"

#include "dsp/GeneratorMath.h"

#include <algorithm>
#include <cmath>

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
} // namespace

AdditiveTransient::AdditiveTransient(double initialSampleRate)
{
    setSampleRate(initialSampleRate);
}

void AdditiveTransient::setSampleRate(double newSampleRate)
{
    sampleRate = validSampleRate(newSampleRate);
    updateDurationSamples();
}

void AdditiveTransient::setFundamental(float hz)
{
    fundamental = std::clamp(hz, 50.0f, 2000.0f);
}

void AdditiveTransient::setNumHarmonics(std::size_t n)
{
    numHarmonics = std::clamp(n, std::size_t { 1 }, maxHarmonics);
}

void AdditiveTransient::setHarmonicDecay(float value)
{
    harmonicDecay = clampToUnit(value);
}

void AdditiveTransient::setInharmonicity(float value)
{
    inharmonicity = clampToUnit(value);
}

void AdditiveTransient::setBrightness(float value)
{
    brightness = clampToUnit(value);
}

void AdditiveTransient::setDuration(float ms)
{
    durationMs = std::clamp(ms, 10.0f, 500.0f);
    updateDurationSamples();
}

void AdditiveTransient::setDecayRate(float rate)
{
    decayRate = clampToUnit(rate);
}

void AdditiveTransient::updateDurationSamples()
{
    durationSamples = durationToSamples(durationMs, sampleRate);
}

void AdditiveTransient::trigger()
{
    active = true;
    position = 0;
    phases = startPhases;
}

void AdditiveTransient::reset()
{
    active = false;
    position = 0;
    phases.fill(0.0f);
}

float AdditiveTransient::process()
{
    if (!active || position >= durationSamples)
    {
        active = false;
        return 0.0f;
    }

    const float t = static_cast<float>(position) / static_cast<float>(durationSamples);
    const float logEnvelope = -t * (8.0f - 6.0f * decayRate);
    const float envelope = std::exp(logEnvelope);

    float sum = 0.0f;
    float total = 0.0f;
    for (std::size_t h = 1; h <= numHarmonics; ++h)
    {
        const float hf = static_cast<float>(h);
        // Stiff-string style stretching; 1 when the inharmonicity is 0.
        const float stretch = std::sqrt(1.0f + 0.01f * inharmonicity * hf * hf);
        // Brightness tilt (1/h at brightness 0, flat at 1) times the envelope
        // raised to 1 + 0.5 × harmonicDecay × (h − 1).
        const float weight = (1.0f / std::pow(hf, 1.0f - brightness))
                             * std::exp((harmonicDecay * (hf - 1.0f) * 0.5f + 1.0f) * logEnvelope);
        total += weight;

        float& phase = phases[h - 1];
        sum += weight * std::sin(phase * 2.0f * 3.1415927f);
        phase = advanceCyclePhase(phase, (fundamental * hf) * stretch / static_cast<float>(sampleRate));
    }

    // Normalise only while the total weight is at least 1, so the sum never exceeds 1.
    if (total > 0.001f && total >= 1.0f)
        sum = sum / total;

    position += 1;
    return envelope * sum;
}
} // namespace velmora::orlune::dsp
