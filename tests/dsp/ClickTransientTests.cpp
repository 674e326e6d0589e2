#include "dsp/generators/ClickTransient.h"

#include "support/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{
using test::render;

float levelAt (std::size_t n, std::size_t length, float decayRate)
{
    const float t = static_cast<float> (n) / static_cast<float> (length);
    return std::exp (-t * ((1.0f - decayRate) * 8.0f + 4.0f));
}

TEST (ClickTransient, DefaultsAndDuration)
{
    const ClickTransient click (48000.0);
    EXPECT_FLOAT_EQ (click.getPitch(), 150.0f);
    EXPECT_FLOAT_EQ (click.getSweep(), 0.5f);
    EXPECT_FLOAT_EQ (click.getDurationMs(), 30.0f);
    EXPECT_FLOAT_EQ (click.getDecayRate(), 0.3f);
    EXPECT_EQ (click.getDurationSamples(), 1440u);
    EXPECT_DOUBLE_EQ (ClickTransient (-1.0).getSampleRate(), 44100.0);
}

TEST (ClickTransient, SettersClamp)
{
    using C = ClickTransient;
    test::expectClamps<C> ({
        { &C::setPitch, &C::getPitch, 20.0f, 50.0f },
        { &C::setPitch, &C::getPitch, 800.0f, 500.0f },
        { &C::setSweep, &C::getSweep, -1.0f, 0.0f },
        { &C::setSweep, &C::getSweep, 2.0f, 1.0f },
        { &C::setDuration, &C::getDurationMs, 1.0f, 5.0f },
        { &C::setDuration, &C::getDurationMs, 200.0f, 100.0f },
        { &C::setDecayRate, &C::getDecayRate, -1.0f, 0.0f },
        { &C::setDecayRate, &C::getDecayRate, 2.0f, 1.0f },
    });
}

TEST (ClickTransient, SoundLastsItsDurationAndStartsAtZero)
{
    ClickTransient click (48000.0);
    const auto samples = test::expectSoundLength (click, 1440);
    EXPECT_EQ (samples.front(), 0.0f);
}

TEST (ClickTransient, ZeroSweepIsADecayingSineAtThePitch)
{
    ClickTransient click (48000.0);
    click.setSweep (0.0f);
    click.trigger();
    const auto samples = render (click, 1440);
    for (std::size_t n = 0; n < samples.size(); ++n)
    {
        const double phase = 2.0 * 3.141592653589793 * 150.0 * static_cast<double> (n) / 48000.0;
        ASSERT_NEAR (samples[n], std::sin (phase) * levelAt (n, 1440, 0.3f), 1e-4) << n;
    }
}

TEST (ClickTransient, FullSweepStartsAtFiveTimesThePitch)
{
    ClickTransient click (48000.0);
    click.setSweep (1.0f);
    click.setDecayRate (1.0f);
    click.trigger();
    const auto samples = render (click, 2);
    EXPECT_NEAR (samples[1], std::sin (750.0f / 48000.0f * 2.0f * 3.1415927f) * levelAt (1, 1440, 1.0f), 1e-6f);
}

TEST (ClickTransient, SilentUntilTriggeredAndRetriggerRestarts)
{
    ClickTransient click (44100.0);
    test::expectSilence (render (click, 50));
    test::expectTriggerAndResetRestart (click, 400);
}
} // namespace
} // namespace velmora::orlune::test
