#include "dsp/TransientCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmora::orlune::test
{

using velmora::orlune::dsp::TransientCore;

namespace
{

// A deterministic test signal with silence, a step, a burst and a decay, so
// both the attack and the sustain amounts become non-zero somewhere.
std::vector<float> mixedSignal()
{
    std::vector<float> signal;
    for (int n = 0; n < 200; ++n)
        signal.push_back (0.0f);
    for (int n = 0; n < 3000; ++n)
        signal.push_back (0.8f * std::sin (0.05f * static_cast<float> (n)));
    for (int n = 0; n < 6000; ++n)
        signal.push_back (0.3f * std::exp (-0.001f * static_cast<float> (n)) * (n % 2 == 0 ? 1.0f : -1.0f));
    return signal;
}

std::vector<bool> flagsForStep (TransientCore& core, int samples)
{
    std::vector<bool> flags;
    for (int n = 0; n < samples; ++n)
    {
        core.process (1.0f);
        flags.push_back (core.isTransientDetected());
    }
    return flags;
}

struct CoefficientCase
{
    double sampleRate;
    float fastAttack;
    float slowAttack;
    float release;
    float sustainFastRelease;
    float sustainSlowRelease;
};

class TransientCoreCoefficients : public ::testing::TestWithParam<CoefficientCase>
{
};

struct ClampCase
{
    const char* name;
    std::function<void (TransientCore&, float)> set;
    std::function<float (const TransientCore&)> get;
    float input;
    float stored;
};

} // namespace

TEST_P (TransientCoreCoefficients, DefaultTimesGiveReferenceCoefficients)
{
    const CoefficientCase c = GetParam();
    const TransientCore core (c.sampleRate);

    EXPECT_NEAR (core.getFastAttackCoeff(), c.fastAttack, 1e-6f);
    EXPECT_NEAR (core.getSlowAttackCoeff(), c.slowAttack, 1e-6f);
    EXPECT_NEAR (core.getReleaseCoeff(), c.release, 1e-6f);
    EXPECT_NEAR (core.getSustainAttackCoeff(), c.fastAttack, 1e-6f);
    EXPECT_NEAR (core.getSustainFastReleaseCoeff(), c.sustainFastRelease, 1e-6f);
    EXPECT_NEAR (core.getSustainSlowReleaseCoeff(), c.sustainSlowRelease, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P (
    SampleRates, TransientCoreCoefficients,
    ::testing::Values (CoefficientCase { 48000.0, 0.8119364f, 0.9986120f, 0.9989589f, 0.9995834f, 0.9999306f },
                       CoefficientCase { 44100.0, 0.7971142f, 0.9984894f, 0.9988669f, 0.9995466f, 0.9999244f },
                       // A rate not above 0 falls back to 44.1 kHz.
                       CoefficientCase { 0.0, 0.7971142f, 0.9984894f, 0.9988669f, 0.9995466f, 0.9999244f },
                       CoefficientCase { -96000.0, 0.7971142f, 0.9984894f, 0.9988669f, 0.9995466f, 0.9999244f }));

TEST (TransientCore, SetSampleRateRecomputesCoefficientsWithFallback)
{
    TransientCore core (44100.0);
    core.setSampleRate (48000.0);
    EXPECT_NEAR (core.getSlowAttackCoeff(), 0.9986120f, 1e-6f);
    core.setSampleRate (-1.0);
    EXPECT_NEAR (core.getSlowAttackCoeff(), 0.9984894f, 1e-6f);
}

TEST (TransientCore, SettersClampToTheirRanges)
{
    const auto attack = [] (TransientCore& c, float v) { c.setAttackGain (v); };
    const auto sustain = [] (TransientCore& c, float v) { c.setSustainGain (v); };
    const auto fast = [] (TransientCore& c, float v) { c.setFastAttack (v); };
    const auto slow = [] (TransientCore& c, float v) { c.setSlowAttack (v); };
    const auto attackDb = [] (const TransientCore& c) { return c.getAttackGainDb(); };
    const auto sustainDb = [] (const TransientCore& c) { return c.getSustainGainDb(); };
    const auto fastMs = [] (const TransientCore& c) { return c.getFastAttackMs(); };
    const auto slowMs = [] (const TransientCore& c) { return c.getSlowAttackMs(); };

    const std::vector<ClampCase> cases = {
        { "attack above", attack, attackDb, 20.0f, 15.0f },    { "attack below", attack, attackDb, -20.0f, -15.0f },
        { "attack inside", attack, attackDb, -7.5f, -7.5f },   { "sustain below", sustain, sustainDb, -30.0f, -24.0f },
        { "sustain above", sustain, sustainDb, 30.0f, 24.0f }, { "sustain inside", sustain, sustainDb, 3.0f, 3.0f },
        { "fast attack zero", fast, fastMs, 0.0f, 0.1f },      { "fast attack above", fast, fastMs, 9.0f, 5.0f },
        { "fast attack inside", fast, fastMs, 2.0f, 2.0f },    { "slow attack above", slow, slowMs, 80.0f, 50.0f },
        { "slow attack below", slow, slowMs, 1.0f, 5.0f },     { "slow attack inside", slow, slowMs, 25.0f, 25.0f },
    };

    for (const ClampCase& c : cases)
    {
        TransientCore core (48000.0);
        c.set (core, c.input);
        EXPECT_FLOAT_EQ (c.get (core), c.stored) << c.name;
    }
}

TEST (TransientCore, AttackTimeSettersRecomputeOnlyTheirCoefficient)
{
    TransientCore core (48000.0);
    core.setFastAttack (5.0f);
    core.setSlowAttack (50.0f);

    EXPECT_NEAR (core.getFastAttackCoeff(), std::exp (-1.0f / 240.0f), 1e-6f);
    EXPECT_NEAR (core.getSlowAttackCoeff(), std::exp (-1.0f / 2400.0f), 1e-6f);
    EXPECT_NEAR (core.getReleaseCoeff(), 0.9989589f, 1e-6f);
    EXPECT_NEAR (core.getSustainAttackCoeff(), 0.8119364f, 1e-6f);
}

TEST (TransientCore, GainsAtOrNearZeroDbAreBitExactBypass)
{
    const std::vector<float> signal = mixedSignal();

    for (const float gainDb : { 0.0f, 0.005f, -0.005f, 0.01f, -0.01f })
    {
        TransientCore core (48000.0);
        core.setAttackGain (gainDb);
        core.setSustainGain (-gainDb);
        for (std::size_t n = 0; n < signal.size(); ++n)
            ASSERT_EQ (core.process (signal[n]), signal[n]) << "gain " << gainDb << " at sample " << n;
    }
}

TEST (TransientCore, SilenceStaysSilentWithoutTransients)
{
    TransientCore core (48000.0);
    core.setAttackGain (15.0f);
    core.setSustainGain (24.0f);

    for (int n = 0; n < 1000; ++n)
    {
        ASSERT_EQ (core.process (0.0f), 0.0f);
        ASSERT_FALSE (core.isTransientDetected());
        ASSERT_EQ (core.getAttackEnvelope(), 0.0f);
        ASSERT_EQ (core.getSustainEnvelope(), 0.0f);
    }
}

TEST (TransientCore, UnitStepRaisesFlagOnFirstTwoSamplesOnly)
{
    TransientCore core (48000.0);
    const std::vector<bool> flags = flagsForStep (core, 48000);

    EXPECT_TRUE (flags[0]);
    EXPECT_TRUE (flags[1]);
    for (std::size_t n = 2; n < flags.size(); ++n)
        ASSERT_FALSE (flags[n]) << "sample " << n;
}

TEST (TransientCore, ResetClearsFollowersSoTheNextStepTriggersAgain)
{
    TransientCore core (48000.0);
    flagsForStep (core, 5000);

    core.reset();
    EXPECT_FALSE (core.isTransientDetected());
    EXPECT_EQ (core.getAttackEnvelope(), 0.0f);
    EXPECT_EQ (core.getSustainEnvelope(), 0.0f);

    const std::vector<bool> flags = flagsForStep (core, 3);
    EXPECT_TRUE (flags[0]);
    EXPECT_TRUE (flags[1]);
    EXPECT_FALSE (flags[2]);
}

TEST (TransientCore, NewRiseAfterDecayTriggersAgain)
{
    TransientCore core (48000.0);
    for (int n = 0; n < 4800; ++n)
        core.process (1.0f);
    for (int n = 0; n < 24000; ++n)
    {
        core.process (0.0f);
        ASSERT_FALSE (core.isTransientDetected()) << "decay sample " << n;
    }

    core.process (1.0f);
    EXPECT_TRUE (core.isTransientDetected());
}

TEST (TransientCore, SlowRiseDoesNotTrigger)
{
    TransientCore core (48000.0);
    int detections = 0;
    // A one-second linear fade-in from silence.
    for (int n = 1; n <= 48000; ++n)
    {
        core.process (static_cast<float> (n) / 48000.0f);
        detections += core.isTransientDetected() ? 1 : 0;
    }
    EXPECT_EQ (detections, 0);
}

TEST (TransientCore, AttackBoostScalesTheStepOnsetThenFallsBack)
{
    TransientCore core (48000.0);
    core.setAttackGain (15.0f);

    for (int n = 0; n < 4; ++n)
    {
        EXPECT_NEAR (core.process (1.0f), 5.623413f, 1e-5f) << "sample " << n;
        EXPECT_EQ (core.getAttackEnvelope(), 1.0f);
    }

    float previous = 5.7f;
    float y = 0.0f;
    for (int n = 4; n < 48000; ++n)
    {
        y = core.process (1.0f);
        ASSERT_LE (y, previous + 1e-6f) << "sample " << n;
        previous = y;
    }
    EXPECT_NEAR (y, 1.0f, 1e-3f);
}

TEST (TransientCore, AttackCutAttenuatesTheOnset)
{
    TransientCore core (48000.0);
    core.setAttackGain (-15.0f);
    EXPECT_NEAR (core.process (1.0f), 0.1778279f, 1e-6f);
}

TEST (TransientCore, SustainCutActsOnlyWhileTheLevelDecays)
{
    TransientCore core (48000.0);
    core.setSustainGain (-24.0f);

    float y = 0.0f;
    for (int n = 0; n < 5 * 48000; ++n)
        y = core.process (0.5f);
    EXPECT_NEAR (y, 0.5f, 1e-5f);
    EXPECT_NEAR (core.getSustainEnvelope(), 0.0f, 1e-5f);

    // 100 ms after the drop the fast-release follower is well below the slow one.
    for (int n = 0; n < 4800; ++n)
        y = core.process (0.125f);
    EXPECT_GT (core.getSustainEnvelope(), 0.4f);
    EXPECT_LT (y, 0.125f * 0.6f);

    // Once the slow follower has settled on the new level the gain is back at
    // unity (within the resolution a single-precision follower settles to).
    for (int n = 0; n < 5 * 48000; ++n)
        y = core.process (0.125f);
    EXPECT_NEAR (y, 0.125f, 0.125f * 0.005f);
}

TEST (TransientCore, DetectorAloneDrivesFollowersAndFlag)
{
    TransientCore reference (48000.0);
    TransientCore scaled (48000.0);
    for (TransientCore* core : { &reference, &scaled })
    {
        core->setAttackGain (9.0f);
        core->setSustainGain (-12.0f);
    }

    const std::vector<float> detector = mixedSignal();
    for (std::size_t n = 0; n < detector.size(); ++n)
    {
        const float gainOfUnit = reference.processWithDetector (1.0f, detector[n]);
        const float y = scaled.processWithDetector (0.25f, -detector[n]);

        ASSERT_EQ (reference.isTransientDetected(), scaled.isTransientDetected()) << "sample " << n;
        ASSERT_EQ (reference.getAttackEnvelope(), scaled.getAttackEnvelope()) << "sample " << n;
        ASSERT_EQ (reference.getSustainEnvelope(), scaled.getSustainEnvelope()) << "sample " << n;
        ASSERT_FLOAT_EQ (y, 0.25f * gainOfUnit) << "sample " << n;
    }
}

TEST (TransientCore, ProcessUsesTheInputAsDetector)
{
    TransientCore viaProcess (44100.0);
    TransientCore viaDetector (44100.0);
    viaProcess.setAttackGain (6.0f);
    viaDetector.setAttackGain (6.0f);

    for (const float x : mixedSignal())
    {
        ASSERT_EQ (viaProcess.process (x), viaDetector.processWithDetector (x, x));
        ASSERT_EQ (viaProcess.isTransientDetected(), viaDetector.isTransientDetected());
    }
}

TEST (TransientCore, RunningPeakOfTheRiseMatchesTheDividedEnvelope)
{
    TransientCore core (48000.0);
    std::uint32_t state = 3;
    const auto next = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float> (state >> 8) / 16777216.0f;
    };

    // Hits of random height on noise, so the rise sweeps the whole range and comes back to 0.
    for (int n = 0; n < 48000; ++n)
    {
        const float hit = n % 997 < 5 ? next() : 0.0f;
        core.process (hit + 0.05f * (next() - 0.5f));

        const float rise = core.getAttackEnvelope();
        for (const float level : { 0.0f, rise, std::nextafter (rise, 0.0f), std::nextafter (rise, 2.0f), next(), 1.0f })
            ASSERT_EQ (core.maxWithAttackEnvelope (level), std::max (level, rise)) << n << " " << level;
    }
}

} // namespace velmora::orlune::test
