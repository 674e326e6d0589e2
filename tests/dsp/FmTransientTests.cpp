#include "dsp/generators/FmTransient.h"

#include "support/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{
using test::render;
using test::renderTriggered;

constexpr float twoPi = 6.2831855f;

TEST (FmTransient, DefaultsAndDurations)
{
    const FmTransient fm (48000.0);
    EXPECT_FLOAT_EQ (fm.getCarrierFrequency(), 440.0f);
    EXPECT_FLOAT_EQ (fm.getRatio(), 2.0f);
    EXPECT_FLOAT_EQ (fm.getIndex(), 3.0f);
    EXPECT_FLOAT_EQ (fm.getDurationMs(), 50.0f);
    EXPECT_FLOAT_EQ (fm.getDecayRate(), 0.5f);
    EXPECT_EQ (fm.getDurationSamples(), 2400u);
    EXPECT_EQ (FmTransient (44100.0).getDurationSamples(), 2205u);
    EXPECT_DOUBLE_EQ (FmTransient (0.0).getSampleRate(), 44100.0);
}

TEST (FmTransient, SettersClamp)
{
    using F = FmTransient;
    test::expectClamps<F> ({
        { &F::setRatio, &F::getRatio, 0.2f, 0.5f },
        { &F::setRatio, &F::getRatio, 20.0f, 16.0f },
        { &F::setIndex, &F::getIndex, 12.0f, 10.0f },
        { &F::setIndex, &F::getIndex, -1.0f, 0.0f },
        { &F::setCarrierFrequency, &F::getCarrierFrequency, 10.0f, 50.0f },
        { &F::setCarrierFrequency, &F::getCarrierFrequency, 3000.0f, 2000.0f },
        { &F::setDuration, &F::getDurationMs, 5.0f, 10.0f },
        { &F::setDuration, &F::getDurationMs, 300.0f, 200.0f },
        { &F::setDecayRate, &F::getDecayRate, -0.5f, 0.0f },
        { &F::setDecayRate, &F::getDecayRate, 1.5f, 1.0f },
        { &F::setDecayRate, &F::getDecayRate, 0.25f, 0.25f },
    });

    FmTransient fm (48000.0);
    fm.setDuration (5.0f);
    EXPECT_EQ (fm.getDurationSamples(), 480u);
}

TEST (FmTransient, SilentUntilTriggered)
{
    FmTransient fm (44100.0);
    test::expectSilence (render (fm, 100));
}

TEST (FmTransient, SoundLastsItsDurationAndStartsAtZero)
{
    FmTransient fm (48000.0);
    const auto samples = test::expectSoundLength (fm, 2400);
    EXPECT_EQ (samples.front(), 0.0f);
}

TEST (FmTransient, SecondSampleIsPhaseModulatedCarrier)
{
    FmTransient fm (44100.0);
    fm.trigger();
    const auto samples = render (fm, 3);

    // At sample 1 the modulator has advanced by one increment; k = 5 at decay rate 0.5.
    const float t = 1.0f / 2205.0f;
    const float carrierIncrement = twoPi * 440.0f / 44100.0f;
    const float modulatorIncrement = twoPi * 880.0f / 44100.0f;
    const float expected = std::sin (carrierIncrement + 3.0f * std::exp (-t * 8.0f) * std::sin (modulatorIncrement))
        * std::exp (-t * 5.0f);
    EXPECT_NEAR (samples[1], expected, 1e-6f);
}

TEST (FmTransient, ZeroIndexGivesADecayingSineAtTheCarrier)
{
    FmTransient fm (48000.0);
    fm.setIndex (0.0f);
    fm.setDecayRate (1.0f);
    const auto samples = renderTriggered (fm);
    for (std::size_t n = 0; n < 2400; ++n)
    {
        const double phase = 2.0 * 3.141592653589793 * 440.0 * static_cast<double> (n) / 48000.0;
        const double envelope = std::exp (-static_cast<double> (n) / 2400.0 * 2.0);
        ASSERT_NEAR (samples[n], std::sin (phase) * envelope, 2e-3) << n;
    }
}

TEST (FmTransient, RetriggerRestartsAndResetSilences)
{
    FmTransient fm (44100.0);
    fm.setRatio (3.5f);
    test::expectTriggerAndResetRestart (fm, 500);
}
} // namespace
} // namespace velmora::orlune::test
