#pragma once

// The AdditiveTransient as first written: every formula evaluated literally, per sample, with nothing
// cached. Kept as the reference the optimised class is checked against.

#include "dsp/EngineParameters.h"
#include "dsp/generators/GeneratorMath.h"
#include "dsp/generators/MotionSetting.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace velmora::orlune::test
{
using namespace dsp;
// Up to 16 sine partials with a brightness tilt, optional inharmonic stretching
// and a faster decay of the upper partials.
class ReferenceAdditiveTransient
{
public:
    // The settings of the optimised class's motion slots.
    static constexpr std::array<MotionSetting<ReferenceAdditiveTransient, AdditiveTransient::Settings>, 2>
        motionSettings()
    {
        return { { { &ModulatedParameters::additiveBrightness, ranges::additiveBrightness,
                     &ReferenceAdditiveTransient::setBrightness },
                   { &ModulatedParameters::additiveInharmonicity, ranges::additiveInharmonicity,
                     &ReferenceAdditiveTransient::setInharmonicity } } };
    }

    static constexpr std::size_t maxHarmonics = 16;

    explicit ReferenceAdditiveTransient (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    // Clamped to [50, 2000] Hz.
    void setFundamental (float hz);
    // Number of partials, clamped to [1, 16].
    void setNumHarmonics (std::size_t n);
    // Each clamped to [0, 1].
    void setHarmonicDecay (float value);
    void setInharmonicity (float value);
    void setBrightness (float value);
    // Clamped to [10, 500] ms.
    void setDuration (float ms);
    // Clamped to [0, 1]; larger values decay more slowly.
    void setDecayRate (float rate);
    void updateDurationSamples();

    // Restarts the sound with the partials at spread start phases.
    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    double getSampleRate() const { return sampleRate; }
    float getFundamental() const { return fundamental; }
    std::size_t getNumHarmonics() const { return numHarmonics; }
    float getHarmonicDecay() const { return harmonicDecay; }
    float getInharmonicity() const { return inharmonicity; }
    float getBrightness() const { return brightness; }
    float getDurationMs() const { return durationMs; }
    float getDecayRate() const { return decayRate; }
    std::size_t getDurationSamples() const { return durationSamples; }
    std::size_t soundLengthSamples() const { return durationSamples; }
    const std::array<float, maxHarmonics>& getPhases() const { return phases; }

private:
    double sampleRate = 44100.0;
    float fundamental = 440.0f;
    std::size_t numHarmonics = 8;
    float harmonicDecay = 0.5f;
    float inharmonicity = 0.0f;
    float brightness = 0.5f;
    float durationMs = 100.0f;
    float decayRate = 0.5f;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;
    std::array<float, maxHarmonics> phases {};
};

namespace referenceadditivetransient
{
// Fractional parts of (7i + 3) × 0.6180340 for i = 0…15, so that the partials
// do not all start in phase.
inline constexpr std::array<float, ReferenceAdditiveTransient::maxHarmonics> startPhases {
    0.8541020f, 0.1803398f, 0.5065784f, 0.8328161f, 0.1590538f, 0.4852924f, 0.8115311f, 0.1377678f,
    0.4640045f, 0.7902451f, 0.1164818f, 0.4427185f, 0.7689590f, 0.0951958f, 0.4214363f, 0.7476730f
};
} // namespace referenceadditivetransient

inline ReferenceAdditiveTransient::ReferenceAdditiveTransient (double initialSampleRate)
{
    setSampleRate (initialSampleRate);
}

inline void ReferenceAdditiveTransient::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    updateDurationSamples();
}

inline void ReferenceAdditiveTransient::setFundamental (float hz) { fundamental = std::clamp (hz, 50.0f, 2000.0f); }

inline void ReferenceAdditiveTransient::setNumHarmonics (std::size_t n)
{
    numHarmonics = std::clamp (n, std::size_t { 1 }, maxHarmonics);
}

inline void ReferenceAdditiveTransient::setHarmonicDecay (float value) { harmonicDecay = clampToUnit (value); }

inline void ReferenceAdditiveTransient::setInharmonicity (float value) { inharmonicity = clampToUnit (value); }

inline void ReferenceAdditiveTransient::setBrightness (float value) { brightness = clampToUnit (value); }

inline void ReferenceAdditiveTransient::setDuration (float ms)
{
    durationMs = std::clamp (ms, 10.0f, 500.0f);
    updateDurationSamples();
}

inline void ReferenceAdditiveTransient::setDecayRate (float rate) { decayRate = clampToUnit (rate); }

inline void ReferenceAdditiveTransient::updateDurationSamples()
{
    durationSamples = durationToSamples (durationMs, sampleRate);
}

inline void ReferenceAdditiveTransient::trigger()
{
    active = true;
    position = 0;
    phases = referenceadditivetransient::startPhases;
}

inline void ReferenceAdditiveTransient::reset()
{
    active = false;
    position = 0;
    phases.fill (0.0f);
}

inline float ReferenceAdditiveTransient::process()
{
    if (! active || position >= durationSamples)
    {
        active = false;
        return 0.0f;
    }

    const float t = static_cast<float> (position) / static_cast<float> (durationSamples);
    const float logEnvelope = -t * (8.0f - 6.0f * decayRate);
    const float envelope = std::exp (logEnvelope);

    float sum = 0.0f;
    float total = 0.0f;
    for (std::size_t h = 1; h <= numHarmonics; ++h)
    {
        const float hf = static_cast<float> (h);
        // Stiff-string style stretching; 1 when the inharmonicity is 0.
        const float stretch = std::sqrt (1.0f + 0.01f * inharmonicity * hf * hf);
        // Brightness tilt (1/h at brightness 0, flat at 1) times the envelope
        // raised to 1 + 0.5 × harmonicDecay × (h − 1).
        const float weight = (1.0f / std::pow (hf, 1.0f - brightness))
            * std::exp ((harmonicDecay * (hf - 1.0f) * 0.5f + 1.0f) * logEnvelope);
        total += weight;

        float& phase = phases[h - 1];
        sum += weight * std::sin (phase * 2.0f * 3.1415927f);
        phase = advanceCyclePhase (phase, (fundamental * hf) * stretch / static_cast<float> (sampleRate));
    }

    // Normalise only while the total weight is at least 1, so the sum never exceeds 1.
    if (total > 0.001f && total >= 1.0f)
        sum = sum / total;

    position += 1;
    return envelope * sum;
}
} // namespace velmora::orlune::test
