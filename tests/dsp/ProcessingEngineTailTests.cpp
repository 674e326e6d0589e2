// How long the plug-in can sound on after its input stops.

#include "support/ProcessingEngineTestSupport.h"

namespace velmora::orlune::test
{

namespace
{

double tail (float level, int engine, bool cycling, const dsp::MotionSettings* motion = nullptr, float noiseMs = 50.0f,
             float impulseHz = 1000.0f, float resonance = 0.7f)
{
    return dsp::ProcessingEngine::tailSeconds (engineTestRate, level, engine, cycling, noiseMs, impulseHz, resonance,
                                               motion);
}

dsp::MotionSettings withLane (dsp::MotionLane lane)
{
    dsp::MotionSettings motion;
    motion.lanes[static_cast<size_t> (lane)].enabled = true;
    return motion;
}

} // namespace

TEST (ProcessingEngineTail, IsTheLongestSoundATriggerCanStart)
{
    EXPECT_DOUBLE_EQ (tail (0.5f, 0, false, nullptr, 120.0f), 0.12) << "a noise burst lasts its duration";
    EXPECT_DOUBLE_EQ (tail (0.5f, 2, false), 0.05) << "FM";
    EXPECT_DOUBLE_EQ (tail (0.5f, 6, false), 0.03) << "click";
    EXPECT_EQ (tail (0.0f, 0, false), 0.0) << "a silent layer has no tail";
    EXPECT_DOUBLE_EQ (tail (0.5f, 2, true, nullptr, 120.0f), 0.12) << "cycling may reach the longest generator";
    EXPECT_GT (tail (0.5f, 1, false, nullptr, 50.0f, 100.0f, 0.995f), 10.0 * tail (0.5f, 1, false))
        << "a low, resonant impulse rings far longer";
}

TEST (ProcessingEngineTail, CoversWhatTheMotionLanesCanReach)
{
    const auto level = withLane (dsp::MotionLane::SynthLevel);
    EXPECT_DOUBLE_EQ (tail (0.0f, 2, false, &level), 0.05) << "a moving level can make a silent layer sound";

    const auto slotA = withLane (dsp::MotionLane::SynthParamA);
    EXPECT_DOUBLE_EQ (tail (0.5f, 0, false, &slotA, 20.0f), 0.5) << "the noise duration may swing to 500 ms";

    const auto slotB = withLane (dsp::MotionLane::SynthParamB);
    EXPECT_GT (tail (0.5f, 1, false, &slotB, 50.0f, 1000.0f, 0.0f),
               tail (0.5f, 1, false, nullptr, 50.0f, 1000.0f, 0.0f))
        << "the resonance may swing up";
}

} // namespace velmora::orlune::test
