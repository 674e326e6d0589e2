#pragma once

#include "dsp/generators/GeneratorMath.h"
#include "dsp/generators/MotionSetting.h"
#include "dsp/generators/OneShot.h"

#include <array>
#include <cstddef>

namespace velmora::orlune::dsp
{
namespace ranges
{
constexpr ValueRange additiveBrightness { 0.0f, 1.0f };
constexpr ValueRange additiveInharmonicity { 0.0f, 1.0f };
} // namespace ranges

/** Up to 16 sine partials with a brightness tilt, optional inharmonic stretching
    and a faster decay of the upper partials.

    Everything that depends only on the settings (each partial's tilt, phase
    increment and decay) is computed in the setters; the envelopes run as
    double-precision geometric sequences and the sines use fastSin, so a sample
    costs a few multiply-adds per partial instead of a pow, an exp, a sin and a
    square root. */
class AdditiveTransient : public OneShot<AdditiveTransient>
{
public:
    static constexpr std::size_t maxHarmonics = 16;
    static constexpr ValueRange durationRange { 10.0f, 500.0f }; // ms
    static constexpr ValueRange decayRange { 0.0f, 1.0f };
    /** Its settings as the block record holds them, in the units its setters take. */
    struct Settings
    {
        float additiveBrightness = 0.0f, additiveInharmonicity = 0.0f;
    };
    /** Slot A moves the brightness, slot B the inharmonicity. */
    static constexpr std::array<MotionSetting<AdditiveTransient, Settings>, 2> motionSettings()
    {
        return { { { &Settings::additiveBrightness, ranges::additiveBrightness, &AdditiveTransient::setBrightness },
                   { &Settings::additiveInharmonicity, ranges::additiveInharmonicity,
                     &AdditiveTransient::setInharmonicity } } };
    }

    explicit AdditiveTransient (double initialSampleRate);

    float process();

    /** Clamped to [50, 2000] Hz. */
    void setFundamental (float hz);
    /** Number of partials, clamped to [1, 16]. */
    void setNumHarmonics (std::size_t n);
    /** Each clamped to [0, 1]. */
    void setHarmonicDecay (float value);
    void setInharmonicity (float value);
    void setBrightness (float value);

    float getFundamental() const { return fundamental; }
    std::size_t getNumHarmonics() const { return numHarmonics; }
    float getHarmonicDecay() const { return harmonicDecay; }
    float getInharmonicity() const { return inharmonicity; }
    float getBrightness() const { return brightness; }
    const std::array<float, maxHarmonics>& getPhases() const { return phases; }

private:
    friend class OneShot<AdditiveTransient>;

    float fundamental = 440.0f;
    std::size_t numHarmonics = 8;
    float harmonicDecay = 0.5f;
    float inharmonicity = 0.0f;
    float brightness = 0.5f;
    std::array<float, maxHarmonics> phases {};

    /** Per partial: 1 / h^(1 − brightness), the phase increment in cycles, and
        the partial's envelope now and its ratio from one sample to the next. */
    std::array<float, maxHarmonics> tilts {};
    std::array<float, maxHarmonics> increments {};
    std::array<double, maxHarmonics> partialEnvelopes {};
    std::array<double, maxHarmonics> partialRatios {};
    /** The overall envelope exp(−t × (8 − 6 × decayRate)). */
    DecayingExponential envelope;

    void sampleRateChanged() { updateIncrements(); }
    /** The partials start at spread phases. */
    void startSound();
    void clearSound() { phases.fill (0.0f); }
    void updateTilts();
    void updateIncrements();
    void updateEnvelopes();
    float renderSample();
};
} // namespace velmora::orlune::dsp
