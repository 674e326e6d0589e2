#include "dsp/Lfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace velmora::orlune::test
{

using namespace velmora::orlune::dsp;

namespace
{
// 1000 Hz at 8000 Hz gives an increment of exactly 1/8, so one cycle is eight
// calls at the phases 0, 1/8, ..., 7/8 with no rounding drift.
Lfo makeEighthStepLfo (LfoShape shape)
{
    Lfo lfo (8000.0);
    lfo.setFrequency (1000.0f);
    lfo.setShape (shape);
    return lfo;
}

// Runs the oscillator until its phase wraps and returns how many calls that
// took, or -1 when it does not wrap within the call limit.
int runUntilWrap (Lfo& lfo)
{
    constexpr int callLimit = 1000000;
    for (int calls = 1; calls <= callLimit; ++calls)
    {
        const float before = lfo.getPhase();
        lfo.process();
        if (lfo.getPhase() < before)
            return calls;
    }
    return -1;
}
} // namespace

TEST (LfoShapeFromIndex, MapsValidIndicesAndFallsBackToSine)
{
    const std::vector<std::pair<int, LfoShape>> cases {
        { 0, LfoShape::Sine },       { 1, LfoShape::Triangle }, { 2, LfoShape::Saw },   { 3, LfoShape::Square },
        { 4, LfoShape::SampleHold }, { 5, LfoShape::Sine },     { -2, LfoShape::Sine }, { 1000, LfoShape::Sine },
    };
    for (const auto& [index, expected] : cases)
        EXPECT_EQ (lfoShapeFromIndex (index), expected) << "index " << index;
}

TEST (Lfo, ShapesOverOneCycleStartAtPhaseZero)
{
    const float h = std::sqrt (0.5f);
    const std::vector<std::pair<LfoShape, std::array<float, 8>>> cases {
        { LfoShape::Sine, { 0.0f, h, 1.0f, h, 0.0f, -h, -1.0f, -h } },
        { LfoShape::Triangle, { -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.0f, -0.5f } },
        { LfoShape::Saw, { -1.0f, -0.75f, -0.5f, -0.25f, 0.0f, 0.25f, 0.5f, 0.75f } },
        { LfoShape::Square, { 1.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f, -1.0f } },
    };

    for (const auto& [shape, expected] : cases)
    {
        Lfo lfo = makeEighthStepLfo (shape);
        for (int cycle = 0; cycle < 2; ++cycle)
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_NEAR (lfo.process(), expected[i], 1.0e-6f)
                    << "shape " << static_cast<int> (shape) << " cycle " << cycle << " step " << i;
    }
}

TEST (Lfo, FirstOutputOfANewOscillatorPerShape)
{
    const std::vector<std::pair<LfoShape, float>> cases {
        { LfoShape::Sine, 0.0f },   { LfoShape::Triangle, -1.0f },  { LfoShape::Saw, -1.0f },
        { LfoShape::Square, 1.0f }, { LfoShape::SampleHold, 0.0f },
    };
    for (const auto& [shape, expected] : cases)
    {
        Lfo lfo (44100.0);
        lfo.setShape (shape);
        EXPECT_FLOAT_EQ (lfo.process(), expected) << "shape " << static_cast<int> (shape);
    }
}

TEST (Lfo, UnknownShapeOutputsZeroButStillAdvances)
{
    Lfo lfo = makeEighthStepLfo (static_cast<LfoShape> (7));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (lfo.process(), 0.0f);
    EXPECT_EQ (lfo.getPhase(), 0.0f);
    lfo.process();
    EXPECT_EQ (lfo.getPhase(), 0.125f);
}

TEST (Lfo, ClampsFrequencyAndSampleRate)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<std::pair<float, float>> frequencies {
        { 0.5f, 0.5f }, { 0.001f, 0.001f }, { 0.0005f, 0.001f }, { 0.0f, 0.001f }, { -5.0f, 0.001f }, { nan, 0.001f },
    };
    for (const auto& [requested, stored] : frequencies)
    {
        Lfo lfo (1000.0);
        lfo.setFrequency (requested);
        EXPECT_FLOAT_EQ (lfo.getFrequency(), stored) << "requested " << requested;
        EXPECT_FLOAT_EQ (lfo.getPhaseIncrement(), stored / 1000.0f) << "requested " << requested;
    }

    for (const double rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN() })
    {
        Lfo lfo (rate);
        EXPECT_EQ (lfo.getSampleRate(), 44100.0) << "rate " << rate;
        EXPECT_FLOAT_EQ (lfo.getPhaseIncrement(), 1.0f / 44100.0f) << "rate " << rate;
    }
}

TEST (Lfo, SampleRateChangeKeepsPhaseAndResetKeepsHeldValue)
{
    Lfo lfo = makeEighthStepLfo (LfoShape::SampleHold);
    ASSERT_GT (runUntilWrap (lfo), 0);
    lfo.process();
    lfo.process();
    const float held = lfo.getHeldValue();
    ASSERT_EQ (lfo.getPhase(), 0.25f);

    lfo.setSampleRate (16000.0);
    EXPECT_EQ (lfo.getPhase(), 0.25f);
    EXPECT_FLOAT_EQ (lfo.getPhaseIncrement(), 1000.0f / 16000.0f);
    lfo.process();
    EXPECT_FLOAT_EQ (lfo.getPhase(), 0.25f + 0.0625f);

    lfo.reset();
    EXPECT_EQ (lfo.getPhase(), 0.0f);
    EXPECT_EQ (lfo.getHeldValue(), held);
    EXPECT_EQ (lfo.process(), held);
}

TEST (Lfo, SampleHoldTakesANewValueAfterEachWrapAndOutputsItOneCallLater)
{
    Lfo lfo (48000.0);
    lfo.setFrequency (4.0f);
    lfo.setShape (LfoShape::SampleHold);

    // Before the first wrap the held value is 0.
    const int firstCycle = runUntilWrap (lfo);
    EXPECT_EQ (firstCycle, 12001);
    const float firstHeld = lfo.getHeldValue();
    EXPECT_NE (firstHeld, 0.0f);
    EXPECT_FLOAT_EQ (lfo.randomValue(), firstHeld);

    // The value is held for the whole next cycle.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (lfo.process(), firstHeld) << "call " << i;
}

TEST (Lfo, SampleHoldSequenceIsFixed)
{
    // Held values after the first six wraps at 4 Hz and 48 kHz. The values hash
    // the phase after each wrap, so every instance produces the same sequence.
    const std::array<float, 6> expected { 0.896484375f,  0.1484375f,    -0.3671875f,
                                          -0.617431641f, -0.001953125f, 0.62890625f };
    for (int instance = 0; instance < 2; ++instance)
    {
        Lfo lfo (48000.0);
        lfo.setFrequency (4.0f);
        lfo.setShape (LfoShape::SampleHold);
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ASSERT_GT (runUntilWrap (lfo), 0);
            EXPECT_FLOAT_EQ (lfo.getHeldValue(), expected[i]) << "instance " << instance << " wrap " << i;
        }
    }
}

TEST (Lfo, SampleHoldRepeatsWhenTheIncrementDividesOneExactly)
{
    // Every wrap lands on phase 0, whose hash is sin(0) -> fraction 0 -> -1.
    Lfo lfo = makeEighthStepLfo (LfoShape::SampleHold);
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        EXPECT_EQ (runUntilWrap (lfo), 8);
        EXPECT_EQ (lfo.getPhase(), 0.0f);
        EXPECT_EQ (lfo.getHeldValue(), -1.0f);
    }
}

TEST (Lfo, SampleHoldValuesStayInHalfOpenUnitRange)
{
    Lfo lfo (44100.0);
    lfo.setFrequency (997.0f);
    lfo.setShape (LfoShape::SampleHold);
    for (int i = 0; i < 200000; ++i)
    {
        const float value = lfo.process();
        ASSERT_GE (value, -1.0f) << "call " << i;
        ASSERT_LT (value, 1.0f) << "call " << i;
    }
}

} // namespace velmora::orlune::test
