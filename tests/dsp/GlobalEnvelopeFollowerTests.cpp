#include "dsp/GlobalEnvelopeFollower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velmora::orlune::test
{

using namespace velmora::orlune::dsp;

namespace
{
float feed (GlobalEnvelopeFollower& follower, float x, int samples)
{
    float out = 0.0f;
    for (int i = 0; i < samples; ++i)
        out = follower.process (x);
    return out;
}
} // namespace

TEST (GlobalEnvelopeFollower, DefaultCoefficientsAt48k)
{
    const GlobalEnvelopeFollower follower (48000.0);
    EXPECT_NEAR (follower.getAttackCoeff(), 0.9979188f, 1.0e-6f);
    EXPECT_NEAR (follower.getReleaseCoeff(), 0.9997917f, 1.0e-6f);
    EXPECT_FLOAT_EQ (follower.getSensitivity(), 0.5f);
    EXPECT_EQ (follower.getOutput(), 0.0f);
}

TEST (GlobalEnvelopeFollower, InvalidSampleRateFallsBackTo44100)
{
    const GlobalEnvelopeFollower reference (44100.0);
    for (const double rate : { 0.0, -1.0, std::numeric_limits<double>::quiet_NaN() })
    {
        const GlobalEnvelopeFollower follower (rate);
        EXPECT_EQ (follower.getSampleRate(), 44100.0) << "rate " << rate;
        EXPECT_EQ (follower.getAttackCoeff(), reference.getAttackCoeff()) << "rate " << rate;
        EXPECT_EQ (follower.getReleaseCoeff(), reference.getReleaseCoeff()) << "rate " << rate;
    }
}

TEST (GlobalEnvelopeFollower, ConstantInputConvergesToScaledLevel)
{
    struct Case
    {
        float input;
        float sensitivity;
        float expected;
    };
    const std::vector<Case> cases {
        { 0.25f, 0.5f, 0.25f }, { 0.25f, 1.0f, 0.5f },  { 0.8f, 1.0f, 1.0f },  { -0.25f, 0.5f, 0.25f },
        { 0.25f, 0.0f, 0.0f },  { 0.25f, -3.0f, 0.0f }, { 0.25f, 2.0f, 0.5f }, { 3.0f, 0.5f, 1.0f },
    };
    for (const auto& c : cases)
    {
        GlobalEnvelopeFollower follower (48000.0);
        follower.setSensitivity (c.sensitivity);
        EXPECT_NEAR (feed (follower, c.input, 20000), c.expected, 1.0e-4f)
            << "input " << c.input << " sensitivity " << c.sensitivity;
    }
}

TEST (GlobalEnvelopeFollower, AttackAndReleaseFollowTheirTimeConstants)
{
    GlobalEnvelopeFollower follower (48000.0);
    follower.setAttackMs (10.0f);
    follower.setReleaseMs (100.0f);

    // One attack time constant (480 samples) brings a step to 1 - 1/e of its height.
    EXPECT_NEAR (feed (follower, 1.0f, 480), 1.0f - std::exp (-1.0f), 1.0e-3f);
    feed (follower, 1.0f, 20000);
    ASSERT_NEAR (follower.getEnvelope(), 1.0f, 1.0e-4f);

    // One release time constant (4800 samples) leaves 1/e.
    EXPECT_NEAR (feed (follower, 0.0f, 4800), std::exp (-1.0f), 1.0e-3f);
}

TEST (GlobalEnvelopeFollower, ZeroOrNegativeTimesRespondInstantly)
{
    for (const float ms : { 0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        GlobalEnvelopeFollower follower (48000.0);
        follower.setAttackMs (ms);
        follower.setReleaseMs (ms);
        EXPECT_EQ (follower.getAttackMs(), 0.0f);
        EXPECT_EQ (follower.getReleaseMs(), 0.0f);
        EXPECT_EQ (follower.getAttackCoeff(), 0.0f);
        EXPECT_EQ (follower.getReleaseCoeff(), 0.0f);

        EXPECT_EQ (follower.process (0.4f), 0.4f) << "ms " << ms;
        EXPECT_EQ (follower.process (-0.1f), 0.1f) << "ms " << ms;
    }
}

TEST (GlobalEnvelopeFollower, SettingsChangeWithoutDisturbingTheEnvelope)
{
    GlobalEnvelopeFollower follower (48000.0);
    feed (follower, 0.3f, 2000);
    const float envelope = follower.getEnvelope();

    follower.setAttackMs (50.0f);
    follower.setReleaseMs (500.0f);
    follower.setSensitivity (1.0f);
    follower.setSampleRate (96000.0);
    EXPECT_EQ (follower.getEnvelope(), envelope);
    EXPECT_FLOAT_EQ (follower.getAttackCoeff(), std::exp (-1.0f / (50.0f * 0.001f * 96000.0f)));
    EXPECT_FLOAT_EQ (follower.getReleaseCoeff(), std::exp (-1.0f / (500.0f * 0.001f * 96000.0f)));

    follower.reset();
    EXPECT_EQ (follower.getEnvelope(), 0.0f);
    EXPECT_EQ (follower.getOutput(), 0.0f);
    EXPECT_FLOAT_EQ (follower.getSensitivity(), 1.0f);
    EXPECT_FLOAT_EQ (follower.getAttackMs(), 50.0f);
}

TEST (GlobalEnvelopeFollower, ClampsSensitivity)
{
    const std::vector<std::pair<float, float>> cases {
        { 0.3f, 0.3f }, { 0.0f, 0.0f },  { 1.0f, 1.0f },
        { 1.5f, 1.0f }, { -3.0f, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f },
    };
    for (const auto& [requested, stored] : cases)
    {
        GlobalEnvelopeFollower follower (48000.0);
        follower.setSensitivity (requested);
        EXPECT_FLOAT_EQ (follower.getSensitivity(), stored) << "requested " << requested;
    }
}

TEST (GlobalEnvelopeFollower, NonFiniteInputCountsAsSilence)
{
    GlobalEnvelopeFollower follower (48000.0);
    feed (follower, 0.5f, 20000);
    const float before = follower.getEnvelope();

    for (const float x : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity() })
    {
        const float out = follower.process (x);
        EXPECT_TRUE (std::isfinite (out)) << "input " << x;
        EXPECT_LT (follower.getEnvelope(), before) << "input " << x;
    }
    EXPECT_NEAR (feed (follower, 0.5f, 20000), 0.5f, 1.0e-4f);
}

} // namespace velmora::orlune::test
