#include "dsp/HitDynamics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velmora::orlune::test
{
namespace
{

constexpr double rate = 48000.0;

float decibels (float gain) { return 20.0f * std::log10 (gain); }
float fromDecibels (float dB) { return std::pow (10.0f, dB / 20.0f); }

/** One hit's level at each frame, peaking at `peak`: a 1 ms rise, then a 30 ms fall. */
std::vector<float> hitLevels (float peak, int frames = 4800)
{
    std::vector<float> levels (static_cast<std::size_t> (frames));
    for (int n = 0; n < frames; ++n)
    {
        const float t = static_cast<float> (n) / static_cast<float> (rate);
        levels[static_cast<std::size_t> (n)] = peak * (1.0f - std::exp (-t / 0.0003f)) * std::exp (-t / 0.03f);
    }
    return levels;
}

/** Plays one hit and returns the layer gain at each of its frames. */
std::vector<float> playHit (dsp::HitDynamics& dynamics, float peak)
{
    dynamics.startHit();
    std::vector<float> gains;
    for (float level : hitLevels (peak))
        gains.push_back (dynamics.follow (level));
    return gains;
}

// A hit N dB below the loudest gets a layer N dB (times the amount) below theirs from its first
// frame on, and its strength is reported as -N dB, whatever the overall level of the input.
TEST (HitDynamics, AQuieterHitGetsAQuieterLayerFromItsFirstFrame)
{
    for (const float inputLevel : { 1.0f, fromDecibels (-24.0f) })
        for (const float amount : { 0.0f, 0.5f, 1.0f })
            for (const float below : { 0.0f, 6.0f, 12.0f, 20.0f, 30.0f })
            {
                SCOPED_TRACE (testing::Message()
                              << "input " << inputLevel << ", amount " << amount << ", " << below << " dB below");
                dsp::HitDynamics dynamics (rate);
                dynamics.setAmount (amount);

                for (float gain : playHit (dynamics, inputLevel))
                    ASSERT_EQ (gain, 1.0f) << "the first hit is the loudest so far";
                ASSERT_EQ (dynamics.takeCompletedStrength(), 0.0f);

                const auto gains = playHit (dynamics, inputLevel * fromDecibels (-below));
                const float expected = -below * amount;
                for (std::size_t n = 1; n < gains.size(); ++n)
                    ASSERT_NEAR (decibels (gains[n]), expected, 0.01f) << "frame " << n;

                const auto strength = dynamics.takeCompletedStrength();
                ASSERT_TRUE (strength.has_value());
                EXPECT_NEAR (*strength, -below, 0.01f);
                EXPECT_FALSE (dynamics.takeCompletedStrength().has_value()) << "reported once";
            }
}

TEST (HitDynamics, ALouderHitGetsTheFullLayerAndBecomesTheReference)
{
    dsp::HitDynamics dynamics (rate);
    playHit (dynamics, 0.1f);
    for (float gain : playHit (dynamics, 0.8f))
        ASSERT_EQ (gain, 1.0f);

    const auto gains = playHit (dynamics, 0.1f);
    EXPECT_NEAR (decibels (gains.back()), decibels (0.1f / 0.8f), 0.01f);
}

// The loudest hits are remembered for 4 s after the last hit near them, then fade by 3 dB a second.
TEST (HitDynamics, TheMemoryOfTheLoudestHitsHoldsThenFades)
{
    const struct
    {
        double silenceSeconds;
        float expectedDb;
    } cases[] = { { 0.5, -20.0f }, { 3.5, -20.0f }, { 6.1, -13.4f }, { 20.0, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.silenceSeconds << " s of silence");
        dsp::HitDynamics dynamics (rate);
        playHit (dynamics, 1.0f);
        dynamics.pass (static_cast<std::size_t> (c.silenceSeconds * rate));
        const auto gains = playHit (dynamics, 0.1f);
        EXPECT_NEAR (decibels (gains.back()), c.expectedDb, 0.2f);
    }
}

// A hit that the next one cuts short counts as staying at the peak it reached.
TEST (HitDynamics, AHitCutShortIsCompletedByTheNext)
{
    dsp::HitDynamics dynamics (rate);
    dynamics.startHit();
    for (int n = 0; n < 480; ++n)
        dynamics.follow (1.0f);

    dynamics.startHit();
    for (int n = 0; n < 240; ++n)
        dynamics.follow (0.25f);
    EXPECT_TRUE (dynamics.isMeasuring());
    dynamics.startHit();
    const auto strength = dynamics.takeCompletedStrength();
    ASSERT_TRUE (strength.has_value());
    EXPECT_NEAR (*strength, decibels (0.25f), 0.01f);
}

TEST (HitDynamics, AmountsOutsideTheRangeAreHeldInIt)
{
    dsp::HitDynamics dynamics (rate);
    for (const auto& [set, held] : { std::pair { -1.0f, 0.0f }, { 2.0f, 1.0f }, { NAN, 1.0f }, { 0.3f, 0.3f } })
    {
        dynamics.setAmount (set);
        EXPECT_EQ (dynamics.getAmount(), held) << set;
    }
}

} // namespace
} // namespace velmora::orlune::test
