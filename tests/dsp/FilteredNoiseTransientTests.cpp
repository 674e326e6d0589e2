#include "dsp/generators/FilteredNoiseTransient.h"

#include "support/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{
using test::render;
using test::renderTriggered;

// The first noise values after the first trigger (seed 0xCAFEBABE advanced once).
constexpr float firstNoise[] = { -0.75664955f, -0.33490026f, -0.51802117f };

// Steady-state amplitude of the band-pass for a unit sine at the given frequency.
float sineGain (float centerFrequency, float bandwidth, float testFrequency)
{
    FilteredNoiseTransient air (48000.0);
    air.setCenterFrequency (centerFrequency);
    air.setBandwidth (bandwidth);
    float peak = 0.0f;
    for (int n = 0; n < 48000; ++n)
    {
        const double phase = 2.0 * 3.141592653589793 * static_cast<double> (testFrequency) * n / 48000.0;
        const float y = air.filter (static_cast<float> (std::sin (phase)));
        if (n >= 24000)
            peak = std::max (peak, std::abs (y));
    }
    return peak;
}

TEST (FilteredNoiseTransient, DefaultsAndDuration)
{
    const FilteredNoiseTransient air (48000.0);
    EXPECT_FLOAT_EQ (air.getCenterFrequency(), 2000.0f);
    EXPECT_FLOAT_EQ (air.getBandwidth(), 0.5f);
    EXPECT_FLOAT_EQ (air.getDurationMs(), 100.0f);
    EXPECT_FLOAT_EQ (air.getDecayRate(), 0.5f);
    EXPECT_EQ (air.getDurationSamples(), 4800u);
    EXPECT_DOUBLE_EQ (FilteredNoiseTransient (0.0).getSampleRate(), 44100.0);
}

TEST (FilteredNoiseTransient, SettersClamp)
{
    using F = FilteredNoiseTransient;
    test::expectClamps<F> ({
        { &F::setCenterFrequency, &F::getCenterFrequency, 20000.0f, 8000.0f },
        { &F::setCenterFrequency, &F::getCenterFrequency, 50.0f, 100.0f },
        { &F::setBandwidth, &F::getBandwidth, -1.0f, 0.0f },
        { &F::setBandwidth, &F::getBandwidth, 3.0f, 1.0f },
        { &F::setDuration, &F::getDurationMs, 5.0f, 10.0f },
        { &F::setDuration, &F::getDurationMs, 900.0f, 500.0f },
        { &F::setDecayRate, &F::getDecayRate, -1.0f, 0.0f },
        { &F::setDecayRate, &F::getDecayRate, 2.0f, 1.0f },
    });
}

TEST (FilteredNoiseTransient, BandPassHasUnityGainAtTheCentreForAnyBandwidth)
{
    for (const float bandwidth : { 0.0f, 0.5f, 1.0f })
        EXPECT_NEAR (sineGain (2000.0f, bandwidth, 2000.0f), 1.0f, 0.01f) << bandwidth;

    // Narrow (Q 8) rejects an octave away far more than wide (Q 0.5).
    const float narrow = sineGain (2000.0f, 0.0f, 4000.0f);
    const float wide = sineGain (2000.0f, 1.0f, 4000.0f);
    EXPECT_LT (narrow, 0.15f);
    EXPECT_GT (wide, 0.5f);
}

TEST (FilteredNoiseTransient, NoiseSequenceAndFirstSample)
{
    FilteredNoiseTransient noise (44100.0);
    noise.trigger();
    for (const float expected : firstNoise)
        EXPECT_FLOAT_EQ (noise.generateNoise(), expected);

    // The first output is b0 × the first noise value (the envelope starts at 1).
    const float w0 = 6.2831855f * 2000.0f / 44100.0f;
    const float alpha = std::sin (w0) / (2.0f * 4.25f);
    FilteredNoiseTransient air (44100.0);
    air.trigger();
    EXPECT_FLOAT_EQ (air.process(), alpha / (1.0f + alpha) * firstNoise[0]);
}

TEST (FilteredNoiseTransient, SoundLastsItsDuration)
{
    FilteredNoiseTransient air (48000.0);
    test::expectSoundLength (air, 4800);
}

TEST (FilteredNoiseTransient, FreshInstancesMatchAndRetriggersDiffer)
{
    FilteredNoiseTransient a (48000.0);
    FilteredNoiseTransient b (48000.0);
    const auto first = renderTriggered (a);
    EXPECT_EQ (first, renderTriggered (b));

    const auto second = renderTriggered (a);
    EXPECT_EQ (second.size(), first.size());
    EXPECT_NE (second, first);
}

TEST (FilteredNoiseTransient, RetriggerClearsTheFilterAndResetKeepsTheSeed)
{
    FilteredNoiseTransient fresh (44100.0);
    fresh.trigger();
    const float freshFirst = fresh.process();
    const float b0 = freshFirst / firstNoise[0];

    // A retrigger mid-sound starts from a cleared filter: its first sample is b0 × noise.
    FilteredNoiseTransient air (44100.0);
    air.trigger();
    render (air, 100);
    air.trigger();
    FilteredNoiseTransient noiseProbe = air;
    EXPECT_FLOAT_EQ (air.process(), b0 * noiseProbe.generateNoise());

    air.reset();
    EXPECT_FALSE (air.isActive());
    EXPECT_EQ (air.process(), 0.0f);
    air.trigger();
    EXPECT_NE (air.process(), freshFirst);
}

TEST (FilteredNoiseTransient, SilentUntilTriggered)
{
    FilteredNoiseTransient air (44100.0);
    test::expectSilence (render (air, 100));
}
} // namespace
} // namespace velmora::orlune::test
