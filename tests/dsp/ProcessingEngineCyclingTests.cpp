#include "support/ProcessingEngineTestSupport.h"

#include <gtest/gtest.h>

namespace velmora::orlune::test
{

using dsp::SynthType;

namespace
{

/** One block of 100 ms holding a single 5 ms pulse at its start: one trigger event per block. */
SignalBuffer pulseBlock() { return steps (2, 4800, { { 0, 0.5f }, { 240, 0.0f } }); }

/** Plays one pulse and returns the engine both channels played it with. */
SynthType playPulse (dsp::ProcessingEngine& engine, const EngineSettings& settings)
{
    auto block = pulseBlock();
    processBlock (engine, block, settings);
    EXPECT_EQ (engine.getChannelSynthType (0), engine.getChannelSynthType (1));
    return engine.getChannelSynthType (0);
}

} // namespace

TEST (ProcessingEngineCycling, TriggerEventsPlayTheCycleInOrder)
{
    struct Case
    {
        const char* name;
        int mode;
        int holdIndex;
        std::vector<int> played;
    };
    const Case cases[] = {
        { "sequential, hold 1", 0, 0, { 0, 1, 2, 3, 4, 5, 6, 0, 1 } },
        { "sequential, hold 2", 0, 1, { 0, 0, 1, 1, 2, 2, 3 } },
        { "sequential, hold 4", 0, 2, { 0, 0, 0, 0, 1, 1, 1, 1, 2 } },
        { "sequential, hold 8", 0, 3, { 0, 0, 0, 0, 0, 0, 0, 0, 1 } },
        { "ping-pong, hold 1", 2, 0, { 0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0, 1, 2 } },
        { "ping-pong, hold 2", 2, 1, { 0, 0, 1, 1, 2 } },
        { "random, hold 1", 1, 0, { 0, 3, 4, 3, 5, 3, 5, 1, 3, 0, 5, 6, 4 } },
        { "random, hold 2", 1, 1, { 0, 0, 3, 3, 4, 4, 3 } },
        { "unknown mode 3 runs sequentially", 3, 0, { 0, 1, 2, 3 } },
        { "unknown mode -1 runs sequentially", -1, 0, { 0, 1, 2 } },
        { "unknown hold index 4 holds for one", 0, 4, { 0, 1, 2 } },
        { "unknown hold index -1 holds for one", 2, -1, { 0, 1, 2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = preparedEngine (2);
        EngineSettings settings;
        settings.cycleEnabled = true;
        settings.cycleMode = c.mode;
        settings.cycleHold = c.holdIndex;
        settings.synthEngine = 4; // the manual choice plays no part while cycling

        for (std::size_t i = 0; i < c.played.size(); ++i)
        {
            const int position = engine.getCycleIndex();
            EXPECT_EQ (position, c.played[i]) << "before trigger event " << i;
            EXPECT_EQ (static_cast<int> (playPulse (engine, settings)), position) << "trigger event " << i;
        }
    }
}

TEST (ProcessingEngineCycling, ATriggerSoundsLikeTheManualChoiceOfTheEngineAtThePosition)
{
    // With the slot lanes on, the new engine gets its modulated values at the trigger itself,
    // although the block's first update went to the channel's previous engine.
    dsp::MotionSettings slotMotion;
    slotMotion.envSensitivity = 0.0f; // envelope scale 0.25
    slotMotion.lanes[7] = { true, 0, 0.6f, 3 };
    slotMotion.lanes[8] = { true, 0, 0.6f, 3 };

    struct Slot
    {
        float EngineSettings::*member;
        float span;
    };
    const std::pair<Slot, Slot> slots[] = {
        { { &EngineSettings::noiseDuration, 495.0f }, { nullptr, 0.0f } },
        { { &EngineSettings::impulseFrequency, 9900.0f }, { &EngineSettings::impulseResonance, 0.995f } },
        { { &EngineSettings::fmRatio, 15.5f }, { &EngineSettings::fmIndex, 10.0f } },
        { { &EngineSettings::waveshapeDrive, 19.0f }, { &EngineSettings::waveshapeTone, 1.0f } },
        { { &EngineSettings::additiveBrightness, 1.0f }, { &EngineSettings::additiveInharmonicity, 1.0f } },
        { { &EngineSettings::airFrequency, 7900.0f }, { &EngineSettings::airBandwidth, 1.0f } },
        { { &EngineSettings::clickPitch, 450.0f }, { &EngineSettings::clickSweep, 1.0f } },
    };

    const auto input = steps (2, 4800, { { 100, 0.3f } });

    for (const bool withMotion : { false, true })
    {
        for (int position = 0; position < 7; ++position)
        {
            SCOPED_TRACE (testing::Message()
                          << "position " << position << (withMotion ? " with" : " without") << " slot lanes");
            auto engine = preparedEngine (2);
            for (int i = 0; i < position; ++i)
                engine.advanceEngineCycle (0, 0);

            EngineSettings settings;
            settings.waveshapeTone = 0.1f; // room for the lanes to move every second slot
            settings.additiveInharmonicity = 0.2f;
            settings.airBandwidth = 0.1f;
            settings.clickSweep = 0.1f;
            settings.impulseResonance = 0.3f;
            settings.cycleEnabled = true;
            auto buffer = copyOf (input);
            processBlock (engine, buffer, settings, withMotion ? &slotMotion : nullptr);

            auto manual = settings;
            manual.cycleEnabled = false;
            manual.synthEngine = position;
            if (withMotion)
                for (const auto& slot : { slots[static_cast<std::size_t> (position)].first,
                                          slots[static_cast<std::size_t> (position)].second })
                    if (slot.member != nullptr)
                        manual.*slot.member += 0.15f * slot.span;

            EXPECT_TRUE (samplesEqual (buffer, referenceOutput (input, manual, 4800).first, 2));
        }
    }
}

TEST (ProcessingEngineCycling, ModeAndHoldChangesContinueFromTheStoredState)
{
    struct Step
    {
        int mode;
        int holdIndex;
        int positionAfter;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        { "sequential up to 6, then ping-pong turns back",
          { { 0, 0, 1 }, { 0, 0, 2 }, { 0, 0, 3 }, { 0, 0, 4 }, { 0, 0, 5 }, { 0, 0, 6 }, { 2, 0, 5 }, { 2, 0, 4 } } },
        { "hold 8 with five events counted, then hold 2 moves at the next event",
          { { 0, 3, 0 }, { 0, 3, 0 }, { 0, 3, 0 }, { 0, 3, 0 }, { 0, 3, 0 }, { 0, 1, 1 }, { 0, 1, 1 }, { 0, 1, 2 } } },
        { "the ping-pong direction survives a sequential stretch",
          { { 2, 0, 1 },
            { 2, 0, 2 },
            { 2, 0, 3 },
            { 2, 0, 4 },
            { 2, 0, 5 },
            { 2, 0, 6 },
            { 2, 0, 5 },
            { 0, 0, 6 },
            { 2, 0, 5 },
            { 2, 0, 4 } } },
        { "the random state survives other modes",
          { { 1, 0, 3 }, { 0, 0, 4 }, { 1, 0, 4 }, { 1, 0, 3 }, { 2, 0, 4 }, { 1, 0, 5 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = preparedEngine (2);
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            engine.advanceEngineCycle (c.steps[i].mode, c.steps[i].holdIndex);
            EXPECT_EQ (engine.getCycleIndex(), c.steps[i].positionAfter) << "step " << i;
        }
    }
}

TEST (ProcessingEngineCycling, SwitchingCyclingOffAndOnKeepsThePosition)
{
    struct Step
    {
        bool cycling;
        int manualEngine;
        SynthType played;
        int positionAfter;
    };
    const Step script[] = {
        { true, 5, SynthType::Noise, 1 },   { true, 5, SynthType::Impulse, 2 },   { true, 0, SynthType::Fm, 3 },
        { false, 9, SynthType::Fm, 3 },     // manual engine 9 wraps to FM; the position stands still
        { false, -1, SynthType::Click, 3 }, // -1 wraps to Click
        { false, 5, SynthType::Air, 3 },    { true, 5, SynthType::Waveshape, 4 }, { true, 5, SynthType::Additive, 5 },
    };

    auto engine = preparedEngine (2);
    for (std::size_t i = 0; i < std::size (script); ++i)
    {
        EngineSettings settings;
        settings.cycleEnabled = script[i].cycling;
        settings.synthEngine = script[i].manualEngine;
        EXPECT_EQ (playPulse (engine, settings), script[i].played) << "step " << i;
        EXPECT_EQ (engine.getCycleIndex(), script[i].positionAfter) << "step " << i;
    }
}

TEST (ProcessingEngineCycling, TheManualEngineIsInaudibleWhileCycling)
{
    const auto input = drumHits (2, 24000, 3000);
    EngineSettings settings;
    settings.cycleEnabled = true;
    settings.cycleMode = 2;

    auto firstEngine = preparedEngine (2);
    auto first = copyOf (input);
    settings.synthEngine = 0;
    processInBlocks (firstEngine, first, settings, nullptr, { 512 });

    auto secondEngine = preparedEngine (2);
    auto second = copyOf (input);
    settings.synthEngine = 6;
    processInBlocks (secondEngine, second, settings, nullptr, { 512 });

    ASSERT_GE (firstEngine.getCycleIndex(), 3);
    EXPECT_TRUE (samplesEqual (first, second, 2));
}

TEST (ProcessingEngineCycling, IndicesWrapOntoTheSevenEngines)
{
    const std::pair<int, SynthType> cases[] = {
        { 0, SynthType::Noise },  { 6, SynthType::Click },  { 7, SynthType::Noise },  { 9, SynthType::Fm },
        { -1, SynthType::Click }, { -7, SynthType::Noise }, { -8, SynthType::Click },
    };
    for (const auto& [index, type] : cases)
        EXPECT_EQ (dsp::ProcessingEngine::synthTypeFromIndex (index), type) << index;

    const std::pair<int, int> holds[] = { { 0, 1 }, { 1, 2 }, { 2, 4 }, { 3, 8 }, { 4, 1 }, { -1, 1 } };
    for (const auto& [index, count] : holds)
        EXPECT_EQ (dsp::ProcessingEngine::holdCountFromIndex (index), count) << index;
}

} // namespace velmora::orlune::test
