#pragma once

#include "dsp/GeneratorMath.h"

#include <array>
#include <cstddef>

namespace velmora::orlune::dsp
{
/** Up to 16 sine partials with a brightness tilt, optional inharmonic stretching
    and a faster decay of the upper partials.

    Everything that depends only on the settings (each partial's tilt, phase
    increment and decay) is computed in the setters; the envelopes run as
    double-precision geometric sequences and the sines use fastSin, so a sample
    costs a few multiply-adds per partial instead of a pow, an exp, a sin and a
    square root. */
class AdditiveTransient
{
public:
    static constexpr std::size_t maxHarmonics = 16;

    explicit AdditiveTransient (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    /** Clamped to [50, 2000] Hz. */
    void setFundamental (float hz);
    /** Number of partials, clamped to [1, 16]. */
    void setNumHarmonics (std::size_t n);
    /** Each clamped to [0, 1]. */
    void setHarmonicDecay (float value);
    void setInharmonicity (float value);
    void setBrightness (float value);
    /** Clamped to [10, 500] ms. */
    void setDuration (float ms);
    /** Clamped to [0, 1]; larger values decay more slowly. */
    void setDecayRate (float rate);
    void updateDurationSamples();

    /** Restarts the sound with the partials at spread start phases. */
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

    /** Per partial: 1 / h^(1 − brightness), the phase increment in cycles, and
        the partial's envelope now and its ratio from one sample to the next. */
    std::array<float, maxHarmonics> tilts {};
    std::array<float, maxHarmonics> increments {};
    std::array<double, maxHarmonics> partialEnvelopes {};
    std::array<double, maxHarmonics> partialRatios {};
    /** The overall envelope exp(−t × (8 − 6 × decayRate)). */
    DecayingExponential envelope;
    /** Set when a setting the envelopes depend on changed; they are brought up to
        date at the next trigger or sample. */
    bool envelopesStale = true;

    void updateTilts();
    void updateIncrements();
    void updateEnvelopes();
};
} // namespace velmora::orlune::dsp
