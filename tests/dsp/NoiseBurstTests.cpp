#include "dsp/generators/NoiseBurst.h"

#include "support/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{
using test::render;
using test::renderTriggered;
using test::renderUntilIdle;

// The first four draws of the generator seeded with 12345.
constexpr float firstDraws[] = { -0.34484595f, -0.69518566f, -0.32503936f, 0.10676848f };

TEST (NoiseBurst, DefaultsAndSampleRateFallback)
{
    const NoiseBurst burst (44100.0);
    EXPECT_EQ (burst.getColor(), NoiseColor::White);
    EXPECT_EQ (burst.getEnvelopeShape(), NoiseEnvelopeShape::Exponential);
    EXPECT_FLOAT_EQ (burst.getDurationMs(), 50.0f);
    EXPECT_FLOAT_EQ (burst.getDecayRate(), 0.5f);
    EXPECT_EQ (burst.getDurationSamples(), 2205u);
    EXPECT_FALSE (burst.isActive());

    for (const double rate : { 0.0, -48000.0 })
    {
        const NoiseBurst fallback (rate);
        EXPECT_DOUBLE_EQ (fallback.getSampleRate(), 44100.0);
        EXPECT_EQ (fallback.getDurationSamples(), 2205u);
    }

    NoiseBurst resampled (44100.0);
    resampled.setSampleRate (48000.0);
    EXPECT_EQ (resampled.getDurationSamples(), 2400u);
}

TEST (NoiseBurst, DurationClampsAndConvertsToSamples)
{
    struct Case
    {
        float requestedMs;
        float storedMs;
        std::size_t samplesAt44k;
    };
    const Case cases[] = {
        { 0.2f, 1.0f, 44 },    { -5.0f, 1.0f, 44 },       { 1.0f, 1.0f, 44 },
        { 10.0f, 10.0f, 441 }, { 500.0f, 500.0f, 22050 }, { 900.0f, 500.0f, 22050 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requestedMs);
        NoiseBurst burst (44100.0);
        burst.setDuration (c.requestedMs);
        EXPECT_FLOAT_EQ (burst.getDurationMs(), c.storedMs);
        EXPECT_EQ (burst.getDurationSamples(), c.samplesAt44k);
    }
}

TEST (NoiseBurst, DecayRateClampsToTenthAndOne)
{
    using N = NoiseBurst;
    test::expectClamps<N> ({
        { &N::setDecayRate, &N::getDecayRate, -1.0f, 0.1f },
        { &N::setDecayRate, &N::getDecayRate, 0.05f, 0.1f },
        { &N::setDecayRate, &N::getDecayRate, 0.1f, 0.1f },
        { &N::setDecayRate, &N::getDecayRate, 0.7f, 0.7f },
        { &N::setDecayRate, &N::getDecayRate, 1.0f, 1.0f },
        { &N::setDecayRate, &N::getDecayRate, 3.0f, 1.0f },
    });
}

TEST (NoiseBurst, SilentUntilTriggered)
{
    NoiseBurst burst (44100.0);
    test::expectSilence (render (burst, 100));
    EXPECT_FALSE (burst.isActive());
}

TEST (NoiseBurst, RandomSequenceIsFixedPerInstance)
{
    NoiseBurst burst (44100.0);
    for (const float expected : firstDraws)
        EXPECT_FLOAT_EQ (burst.nextRandom(), expected);
}

TEST (NoiseBurst, BurstLastsExactlyItsDurationAndStartsAtFullLevel)
{
    NoiseBurst burst (44100.0);
    burst.trigger();
    const auto samples = render (burst, 2205);
    EXPECT_TRUE (burst.isActive());
    EXPECT_FLOAT_EQ (samples.front(), firstDraws[0]);
    EXPECT_NE (samples.back(), 0.0f);

    EXPECT_EQ (burst.process(), 0.0f);
    EXPECT_FALSE (burst.isActive());
    EXPECT_EQ (burst.process(), 0.0f);
}

TEST (NoiseBurst, ExponentialEnvelopeFollowsDecayRate)
{
    // k runs from 8 at decay rate 0.1 to 1.5 at decay rate 1.
    const std::pair<float, float> cases[] = { { 0.1f, 8.0f }, { 0.5f, 5.1111111f }, { 1.0f, 1.5f } };
    for (const auto& [rate, k] : cases)
    {
        SCOPED_TRACE (rate);
        NoiseBurst burst (44100.0);
        NoiseBurst draws (44100.0);
        burst.setDecayRate (rate);
        burst.trigger();
        const auto samples = render (burst, 2205);
        for (std::size_t n = 0; n < samples.size(); n += 245)
        {
            const float envelope = std::exp (-static_cast<float> (n) / 2205.0f * k);
            const float draw = draws.nextRandom();
            EXPECT_NEAR (samples[n], envelope * draw, 1e-6f) << n;
            for (std::size_t skip = 1; skip < 245; ++skip)
                draws.nextRandom();
        }
    }
}

TEST (NoiseBurst, LinearEnvelopeWithHalfDecaySilencesSecondHalfButKeepsLength)
{
    NoiseBurst burst (44100.0);
    burst.setEnvelopeShape (NoiseEnvelopeShape::Linear);
    burst.setDecayRate (0.5f);
    const auto samples = renderTriggered (burst);

    ASSERT_EQ (samples.size(), 2206u);
    EXPECT_FLOAT_EQ (samples[0], firstDraws[0]);
    EXPECT_NE (samples[1000], 0.0f);
    for (std::size_t n = 1103; n < samples.size(); ++n)
        EXPECT_EQ (samples[n], 0.0f) << n;
}

TEST (NoiseBurst, PinkNoiseDrawsRowsInOrder)
{
    NoiseBurst burst (44100.0);
    burst.setColor (NoiseColor::Pink);
    burst.trigger();
    const auto samples = render (burst, 2);

    // Sample 0 draws w, row 1 and row 2; sample 1 draws only w.
    const auto [w0, row1, row2, w1] = firstDraws;
    EXPECT_FLOAT_EQ (samples[0], (row2 + (w0 + row1) + w0) * 0.25f);
    const float envelope = std::exp (-(1.0f / 2205.0f) * 5.1111111f);
    EXPECT_NEAR (samples[1], (row2 + (w1 + row1) + w1) * 0.25f * envelope, 1e-6f);
}

TEST (NoiseBurst, BrownNoiseOutputStaysWithinUnitRange)
{
    NoiseBurst burst (44100.0);
    bool reachedLimit = false;
    for (int n = 0; n < 200000; ++n)
    {
        const float value = burst.generateBrown();
        ASSERT_LE (std::abs (value), 1.0f);
        reachedLimit = reachedLimit || std::abs (value) == 1.0f;
    }
    EXPECT_TRUE (reachedLimit);
}

TEST (NoiseBurst, FreshInstancesMatchAndRetriggersDiffer)
{
    for (const auto color : { NoiseColor::White, NoiseColor::Pink, NoiseColor::Brown })
    {
        NoiseBurst a (48000.0);
        NoiseBurst b (48000.0);
        a.setColor (color);
        b.setColor (color);
        const auto first = renderTriggered (a);
        EXPECT_EQ (first, renderTriggered (b));

        a.trigger();
        const auto second = renderUntilIdle (a);
        EXPECT_EQ (second.size(), first.size());
        EXPECT_NE (second, first);
    }
}

TEST (NoiseBurst, ResetStopsTheBurstAndKeepsTheRandomState)
{
    NoiseBurst burst (44100.0);
    burst.trigger();
    render (burst, 3);
    burst.reset();
    EXPECT_FALSE (burst.isActive());
    EXPECT_EQ (burst.process(), 0.0f);

    burst.trigger();
    EXPECT_FLOAT_EQ (burst.process(), firstDraws[3]);
}

TEST (NoiseBurst, UnknownColourOrShapeIsSilentForTheFullLength)
{
    NoiseBurst colourless (44100.0);
    colourless.setColor (static_cast<NoiseColor> (7));
    NoiseBurst shapeless (44100.0);
    shapeless.setEnvelopeShape (static_cast<NoiseEnvelopeShape> (5));

    for (NoiseBurst* burst : { &colourless, &shapeless })
    {
        const auto samples = renderTriggered (*burst);
        EXPECT_EQ (samples.size(), 2206u);
        test::expectSilence (samples);
    }

    // No random number is drawn without a colour.
    colourless.trigger();
    render (colourless, 2206);
    EXPECT_FLOAT_EQ (colourless.nextRandom(), firstDraws[0]);
}
} // namespace
} // namespace velmora::orlune::test
