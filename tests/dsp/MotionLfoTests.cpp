#include "dsp/MotionLfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace velmora::orlune::test
{

using namespace velmora::orlune::dsp;

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

MotionLfo makeEnabledLfo (double sampleRate, LfoShape shape, float depth)
{
    MotionLfo lfo (sampleRate);
    lfo.setEnabled (true);
    lfo.setShape (shape);
    lfo.setDepth (depth);
    return lfo;
}

// Calls between the first and the second phase wrap, i.e. one full cycle, or -1
// when the phase does not wrap twice within the call limit.
long measureCycleLength (MotionLfo& lfo)
{
    constexpr long callLimit = 10000000;
    long firstWrapCall = 0;
    for (long call = 1; call <= callLimit; ++call)
    {
        const float before = lfo.getLfo().getPhase();
        lfo.process();
        if (lfo.getLfo().getPhase() >= before)
            continue;
        if (firstWrapCall > 0)
            return call - firstWrapCall;
        firstWrapCall = call;
    }
    return -1;
}
} // namespace

TEST (TempoSyncDivisionFromIndex, MapsValidIndicesAndFallsBackToEighth)
{
    for (int index = 0; index <= 12; ++index)
        EXPECT_EQ (static_cast<int> (tempoSyncDivisionFromIndex (index)), index);
    for (const int index : { 13, -1, 100, std::numeric_limits<int>::min() })
        EXPECT_EQ (tempoSyncDivisionFromIndex (index), TempoSyncDivision::Eighth) << "index " << index;
}

TEST (MotionLfo, BeatsPerDivision)
{
    const std::vector<float> beats { 16.0f,  8.0f,        4.0f,        2.0f,        1.0f, 0.5f, 0.25f,
                                     0.125f, 2.0f / 3.0f, 1.0f / 3.0f, 1.0f / 6.0f, 1.5f, 0.75f };
    for (size_t i = 0; i < beats.size(); ++i)
        EXPECT_FLOAT_EQ (MotionLfo::beatsForDivision (static_cast<TempoSyncDivision> (i)), beats[i])
            << "division " << i;
    EXPECT_FLOAT_EQ (MotionLfo::beatsForDivision (static_cast<TempoSyncDivision> (13)), 0.5f);
}

TEST (MotionLfo, NewInstanceIsOffAtFourHertz)
{
    const MotionLfo lfo (48000.0);
    EXPECT_FALSE (lfo.isEnabled());
    EXPECT_FLOAT_EQ (lfo.getDepth(), 0.5f);
    EXPECT_EQ (lfo.getTempoDivision(), TempoSyncDivision::Eighth);
    EXPECT_FLOAT_EQ (lfo.getBpm(), 120.0f);
    EXPECT_FLOAT_EQ (lfo.getLfo().getFrequency(), 4.0f);
    EXPECT_EQ (lfo.getLfo().getShape(), LfoShape::Sine);
}

TEST (MotionLfo, TempoSyncedFrequencies)
{
    struct Case
    {
        float bpm;
        TempoSyncDivision division;
        float hz;
    };
    const std::vector<Case> cases {
        { 120.0f, TempoSyncDivision::Quarter, 2.0f },
        { 120.0f, TempoSyncDivision::Eighth, 4.0f },
        { 120.0f, TempoSyncDivision::OneBar, 0.5f },
        { 120.0f, TempoSyncDivision::FourBars, 0.125f },
        { 120.0f, TempoSyncDivision::EighthTriplet, 6.0f },
        { 120.0f, TempoSyncDivision::DottedQuarter, 4.0f / 3.0f },
        { 150.0f, TempoSyncDivision::Quarter, 2.5f },
        { 300.0f, TempoSyncDivision::ThirtySecond, 40.0f },
        { 20.0f, TempoSyncDivision::FourBars, 20.0f / 60.0f / 16.0f },
        { 97.5f, TempoSyncDivision::DottedEighth, 97.5f / 60.0f / 0.75f },
    };
    for (const auto& c : cases)
    {
        MotionLfo lfo (48000.0);
        lfo.setBpm (c.bpm);
        lfo.setTempoDivision (c.division);
        EXPECT_FLOAT_EQ (lfo.getLfo().getFrequency(), c.hz)
            << c.bpm << " bpm, division " << static_cast<int> (c.division);
    }
}

TEST (MotionLfo, CycleLengthInSamples)
{
    struct Case
    {
        float bpm;
        TempoSyncDivision division;
        double sampleRate;
        double expectedSamples;
        double tolerance;
    };
    // Single-precision phase accumulation drifts a little; the drift grows as
    // the increment shrinks, so the slowest rate gets the widest tolerance.
    const std::vector<Case> cases {
        { 120.0f, TempoSyncDivision::Quarter, 48000.0, 24000.0, 2.0 },
        { 120.0f, TempoSyncDivision::Eighth, 44100.0, 11025.0, 2.0 },
        { 150.0f, TempoSyncDivision::Quarter, 44100.0, 17640.0, 3.0 },
        { 90.0f, TempoSyncDivision::EighthTriplet, 48000.0, 10666.67, 2.0 },
        { 120.0f, TempoSyncDivision::SixteenthTriplet, 44100.0, 3675.0, 2.0 },
        { 300.0f, TempoSyncDivision::ThirtySecond, 48000.0, 1200.0, 1.0 },
        { 120.0f, TempoSyncDivision::OneBar, 48000.0, 96000.0, 200.0 },
        { 20.0f, TempoSyncDivision::FourBars, 48000.0, 2304000.0, 2304000.0 * 0.02 },
    };
    for (const auto& c : cases)
    {
        MotionLfo lfo = makeEnabledLfo (c.sampleRate, LfoShape::Saw, 1.0f);
        lfo.setBpm (c.bpm);
        lfo.setTempoDivision (c.division);
        EXPECT_NEAR (static_cast<double> (measureCycleLength (lfo)), c.expectedSamples, c.tolerance)
            << c.bpm << " bpm, division " << static_cast<int> (c.division) << ", " << c.sampleRate << " Hz";
    }
}

TEST (MotionLfo, QuarterAt120BpmSquareFlipsEveryTwelveThousandCalls)
{
    MotionLfo lfo = makeEnabledLfo (48000.0, LfoShape::Square, 1.0f);
    lfo.setTempoDivision (TempoSyncDivision::Quarter);
    EXPECT_FLOAT_EQ (lfo.getLfo().getPhaseIncrement(), 2.0f / 48000.0f);

    float previous = lfo.process();
    EXPECT_EQ (previous, 1.0f);
    long lastFlip = 0;
    int flips = 0;
    for (long call = 1; flips < 4; ++call)
    {
        const float output = lfo.process();
        if (output != previous)
        {
            EXPECT_NEAR (static_cast<double> (call - lastFlip), 12000.0, 2.0) << "flip " << flips;
            EXPECT_EQ (output, -previous);
            lastFlip = call;
            ++flips;
        }
        previous = output;
    }
}

TEST (MotionLfo, ClampsTempoAndDepth)
{
    const std::vector<std::pair<float, float>> tempos {
        { 97.5f, 97.5f }, { 20.0f, 20.0f },   { 300.0f, 300.0f },   { 10.0f, 20.0f },     { 1000.0f, 300.0f },
        { 0.0f, 20.0f },  { -120.0f, 20.0f }, { infinity, 300.0f }, { -infinity, 20.0f }, { notANumber, 120.0f },
    };
    for (const auto& [requested, stored] : tempos)
    {
        MotionLfo lfo (48000.0);
        lfo.setBpm (requested);
        EXPECT_FLOAT_EQ (lfo.getBpm(), stored) << "requested " << requested;
        EXPECT_FLOAT_EQ (lfo.getLfo().getFrequency(), stored / 60.0f / 0.5f) << "requested " << requested;
    }

    const std::vector<std::pair<float, float>> depths {
        { 0.3f, 0.3f }, { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 1.5f, 1.0f }, { -0.2f, 0.0f }, { notANumber, 0.0f },
    };
    for (const auto& [requested, stored] : depths)
    {
        MotionLfo lfo (48000.0);
        lfo.setDepth (requested);
        EXPECT_FLOAT_EQ (lfo.getDepth(), stored) << "requested " << requested;
    }
}

TEST (MotionLfo, NanTempoDoesNotPoisonARunningOscillator)
{
    MotionLfo lfo = makeEnabledLfo (48000.0, LfoShape::Sine, 1.0f);
    lfo.setBpm (90.0f);
    for (int i = 0; i < 1000; ++i)
        lfo.process();
    const float phaseBefore = lfo.getLfo().getPhase();

    lfo.setBpm (notANumber);
    EXPECT_FLOAT_EQ (lfo.getBpm(), 120.0f);
    EXPECT_EQ (lfo.getLfo().getPhase(), phaseBefore);

    for (int i = 0; i < 48000; ++i)
        ASSERT_TRUE (std::isfinite (lfo.modulateWithEnvelope (0.0f, -1.0f, 1.0f, 1.0f))) << "call " << i;
    EXPECT_NEAR (static_cast<double> (measureCycleLength (lfo)), 12000.0, 2.0);
}

TEST (MotionLfo, DisabledLaneStandsStillAndResumesFromItsPhase)
{
    MotionLfo lfo = makeEnabledLfo (8000.0, LfoShape::Saw, 1.0f);
    lfo.setBpm (240.0f); // 8 Hz at 8 kHz: increment 1/1000
    for (int i = 0; i < 10; ++i)
        lfo.process();
    const float phase = lfo.getLfo().getPhase();

    lfo.setEnabled (false);
    EXPECT_EQ (lfo.process(), 0.0f);
    EXPECT_EQ (lfo.modulationWithEnvelope (1.0f), 0.0f);
    EXPECT_EQ (lfo.modulateWithEnvelope (5.0f, 0.0f, 1.0f, 1.0f), 5.0f);
    EXPECT_EQ (lfo.modulateWithEnvelope (-5.0f, 0.0f, 1.0f, 1.0f), -5.0f);
    EXPECT_EQ (lfo.getLfo().getPhase(), phase);

    lfo.setEnabled (true);
    EXPECT_FLOAT_EQ (lfo.process(), 2.0f * phase - 1.0f);
}

TEST (MotionLfo, EnvelopeScalesTheModulation)
{
    struct Case
    {
        float envelope;
        float expected;
    };
    // Square output +1 on the first call, depth 0.8.
    const std::vector<Case> cases {
        { -1.0f, 0.0f }, { 0.0f, 0.0f }, { 0.25f, 0.2f }, { 1.0f, 0.8f }, { 2.0f, 0.8f },
    };
    for (const auto& c : cases)
    {
        MotionLfo lfo = makeEnabledLfo (48000.0, LfoShape::Square, 0.8f);
        EXPECT_FLOAT_EQ (lfo.modulationWithEnvelope (c.envelope), c.expected) << "envelope " << c.envelope;
        EXPECT_GT (lfo.getLfo().getPhase(), 0.0f) << "envelope " << c.envelope;
    }
}

TEST (MotionLfo, ModulatedValueIsClampedToTheRange)
{
    struct Case
    {
        LfoShape shape; // Square gives +1 on the first call, Triangle -1.
        float depth;
        float base;
        float min;
        float max;
        float envelope;
        float expected;
    };
    const std::vector<Case> cases {
        { LfoShape::Square, 1.0f, 0.5f, 0.0f, 1.0f, 2.0f, 1.0f },
        { LfoShape::Square, 1.0f, 0.5f, 0.0f, 1.0f, -1.0f, 0.5f },
        { LfoShape::Square, 0.25f, 0.0f, -15.0f, 15.0f, 1.0f, 7.5f },
        { LfoShape::Square, 0.25f, 0.0f, -15.0f, 15.0f, 0.25f, 1.875f },
        { LfoShape::Triangle, 0.5f, 100.0f, 100.0f, 10000.0f, 1.0f, 100.0f },
        { LfoShape::Triangle, 0.1f, 5000.0f, 100.0f, 10000.0f, 1.0f, 4010.0f },
        { LfoShape::Square, 0.0f, 30.0f, -24.0f, 24.0f, 1.0f, 24.0f },
    };
    for (const auto& c : cases)
    {
        MotionLfo lfo = makeEnabledLfo (48000.0, c.shape, c.depth);
        EXPECT_FLOAT_EQ (lfo.modulateWithEnvelope (c.base, c.min, c.max, c.envelope), c.expected)
            << "base " << c.base << " range " << c.min << ".." << c.max << " envelope " << c.envelope;
        EXPECT_GT (lfo.getLfo().getPhase(), 0.0f);
    }
}

TEST (MotionLfo, PhaseSurvivesTempoAndSampleRateChangesButNotReset)
{
    MotionLfo lfo = makeEnabledLfo (48000.0, LfoShape::Saw, 1.0f);
    for (int i = 0; i < 3000; ++i)
        lfo.process();
    const float phase = lfo.getLfo().getPhase();
    ASSERT_GT (phase, 0.0f);

    lfo.setBpm (140.0f);
    lfo.setTempoDivision (TempoSyncDivision::DottedEighth);
    lfo.setSampleRate (96000.0);
    lfo.setShape (LfoShape::Triangle);
    EXPECT_EQ (lfo.getLfo().getPhase(), phase);
    EXPECT_FLOAT_EQ (lfo.getLfo().getPhaseIncrement(), 140.0f / 60.0f / 0.75f / 96000.0f);

    lfo.reset();
    EXPECT_EQ (lfo.getLfo().getPhase(), 0.0f);
    EXPECT_FLOAT_EQ (lfo.process(), -1.0f);
}

} // namespace velmora::orlune::test
