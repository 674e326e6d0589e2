#include "dsp/generators/AdditiveTransient.h"

#include "support/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{
using test::render;

float sineOfCycles (float phase) { return std::sin (phase * 2.0f * 3.1415927f); }

// Fractional part of (7i + 3) × 0.6180340: the start phase of partial i + 1.
float startPhase (std::size_t i)
{
    const double value = (7.0 * static_cast<double> (i) + 3.0) * 0.6180340;
    return static_cast<float> (value - std::floor (value));
}

TEST (AdditiveTransient, DefaultsAndDuration)
{
    const AdditiveTransient additive (48000.0);
    EXPECT_FLOAT_EQ (additive.getFundamental(), 440.0f);
    EXPECT_EQ (additive.getNumHarmonics(), 8u);
    EXPECT_FLOAT_EQ (additive.getHarmonicDecay(), 0.5f);
    EXPECT_FLOAT_EQ (additive.getInharmonicity(), 0.0f);
    EXPECT_FLOAT_EQ (additive.getBrightness(), 0.5f);
    EXPECT_FLOAT_EQ (additive.getDurationMs(), 100.0f);
    EXPECT_FLOAT_EQ (additive.getDecayRate(), 0.5f);
    EXPECT_EQ (additive.getDurationSamples(), 4800u);
    EXPECT_DOUBLE_EQ (AdditiveTransient (0.0).getSampleRate(), 44100.0);
}

TEST (AdditiveTransient, SettersClamp)
{
    using A = AdditiveTransient;
    test::expectClamps<A> ({
        { &A::setFundamental, &A::getFundamental, 10.0f, 50.0f },
        { &A::setFundamental, &A::getFundamental, 5000.0f, 2000.0f },
        { &A::setHarmonicDecay, &A::getHarmonicDecay, -1.0f, 0.0f },
        { &A::setHarmonicDecay, &A::getHarmonicDecay, 2.0f, 1.0f },
        { &A::setInharmonicity, &A::getInharmonicity, -1.0f, 0.0f },
        { &A::setInharmonicity, &A::getInharmonicity, 2.0f, 1.0f },
        { &A::setBrightness, &A::getBrightness, -1.0f, 0.0f },
        { &A::setBrightness, &A::getBrightness, 0.75f, 0.75f },
        { &A::setBrightness, &A::getBrightness, 2.0f, 1.0f },
        { &A::setDuration, &A::getDurationMs, 5.0f, 10.0f },
        { &A::setDuration, &A::getDurationMs, 900.0f, 500.0f },
        { &A::setDecayRate, &A::getDecayRate, -1.0f, 0.0f },
        { &A::setDecayRate, &A::getDecayRate, 2.0f, 1.0f },
    });

    const std::pair<std::size_t, std::size_t> counts[] = { { 0, 1 }, { 1, 1 }, { 12, 12 }, { 16, 16 }, { 40, 16 } };
    for (const auto& [requested, stored] : counts)
    {
        AdditiveTransient additive (48000.0);
        additive.setNumHarmonics (requested);
        EXPECT_EQ (additive.getNumHarmonics(), stored) << requested;
    }
}

TEST (AdditiveTransient, TriggerSpreadsStartPhasesAndResetZeroesThem)
{
    AdditiveTransient additive (44100.0);
    additive.trigger();
    for (std::size_t i = 0; i < AdditiveTransient::maxHarmonics; ++i)
        EXPECT_NEAR (additive.getPhases()[i], startPhase (i), 5e-6f) << i;

    additive.reset();
    EXPECT_FALSE (additive.isActive());
    for (const float phase : additive.getPhases())
        EXPECT_EQ (phase, 0.0f);
}

TEST (AdditiveTransient, SinglePartialIsNormalisedOnlyAtTheFirstSample)
{
    AdditiveTransient additive (44100.0);
    additive.setNumHarmonics (1);
    additive.trigger();
    const auto samples = render (additive, 2);

    EXPECT_FLOAT_EQ (samples[0], sineOfCycles (0.8541020f));
    // From the second sample on the total weight E is below 1: the output is E² × sine.
    const float envelope = std::exp (-(1.0f / 4410.0f) * 5.0f);
    EXPECT_NEAR (samples[1], envelope * envelope * sineOfCycles (0.8541020f + 440.0f / 44100.0f), 1e-6f);
}

TEST (AdditiveTransient, FirstSampleWeightsFollowBrightness)
{
    struct Case
    {
        float brightness;
        float tiltExponent;
    };
    // Brightness 1 weighs all partials equally; 0.5 weighs partial h by 1/sqrt(h) (total 4.3714 for 8).
    for (const Case c : { Case { 1.0f, 0.0f }, Case { 0.5f, 0.5f }, Case { 0.0f, 1.0f } })
    {
        AdditiveTransient additive (44100.0);
        additive.setBrightness (c.brightness);
        additive.trigger();

        float sum = 0.0f;
        float total = 0.0f;
        for (std::size_t i = 0; i < 8; ++i)
        {
            const float weight = 1.0f / std::pow (static_cast<float> (i + 1), c.tiltExponent);
            sum += weight * sineOfCycles (startPhase (i));
            total += weight;
        }
        if (c.brightness == 0.5f)
        {
            EXPECT_NEAR (total, 4.3714f, 1e-4f);
        }
        EXPECT_NEAR (additive.process(), sum / total, 2e-5f) << c.brightness;
    }
}

TEST (AdditiveTransient, InharmonicityStretchesPartialFrequencies)
{
    AdditiveTransient additive (44100.0);
    additive.setNumHarmonics (1);
    additive.setInharmonicity (1.0f);
    additive.trigger();
    additive.process();
    additive.process();
    EXPECT_NEAR (additive.getPhases()[0], 0.8541020f + 2.0f * 440.0f * std::sqrt (1.01f) / 44100.0f, 1e-6f);
}

TEST (AdditiveTransient, SoundLastsItsDurationAndStaysWithinUnitRange)
{
    AdditiveTransient additive (48000.0);
    additive.setBrightness (1.0f);
    additive.setNumHarmonics (16);
    additive.setInharmonicity (1.0f);
    const auto samples = test::expectSoundLength (additive, 4800);
    for (const float sample : samples)
        ASSERT_LE (std::abs (sample), 1.0f);
}

TEST (AdditiveTransient, SilentUntilTriggeredAndRetriggerRestarts)
{
    AdditiveTransient additive (44100.0);
    test::expectSilence (render (additive, 50));
    test::expectTriggerAndResetRestart (additive, 300);
}
} // namespace
} // namespace velmora::orlune::test
