#include "support/ProcessingEngineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora::orlune::test
{

using dsp::SynthType;

namespace
{

constexpr int hitPeriod = 12000; // 250 ms

struct EngineSnapshot
{
    int cycleIndex;
    float transientActivity;
    float gainChange;
};

EngineSnapshot snapshotOf (const dsp::ProcessingEngine& engine)
{
    return { engine.getCycleIndex(), engine.getTransientActivity(), engine.getGainChange() };
}

/** An engine that has processed hits with a boosted attack and cycling on, so none of its published
    values is at its initial value. */
dsp::ProcessingEngine busyEngine()
{
    auto engine = preparedEngine (2);
    EngineSettings settings;
    settings.attack = 12.0f;
    settings.cycleEnabled = true;
    auto hits = drumHits (2, 2 * hitPeriod, hitPeriod);
    processInBlocks (engine, hits, settings, nullptr, { 512 });
    return engine;
}

} // namespace

TEST (ProcessingEngineFlow, UnpreparedEngineLeavesAudioAndValuesAlone)
{
    dsp::ProcessingEngine engine;
    const auto input = drumHits (2, 4096, 2048);
    auto buffer = copyOf (input);

    EngineSettings settings;
    settings.attack = 12.0f;
    settings.cycleEnabled = true;
    processBlock (engine, buffer, settings);

    EXPECT_TRUE (samplesEqual (buffer, input, 2));
    EXPECT_EQ (engine.getTransientActivity(), 0.0f);
    EXPECT_EQ (engine.getGainChange(), 0.0f);
    EXPECT_EQ (engine.getCycleIndex(), 0);
}

TEST (ProcessingEngineFlow, CallsWithNothingToProcessChangeNothing)
{
    struct Case
    {
        const char* name;
        int preparedChannels;
        int bufferChannels;
        int bufferSamples;
    };
    const Case cases[] = {
        { "prepared again without channels", 0, 2, 512 },
        { "prepared again with a negative channel count", -3, 2, 512 },
        { "block without samples", 2, 2, 0 },
        { "buffer without channels", 2, 0, 512 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = busyEngine();
        const auto before = snapshotOf (engine);
        ASSERT_NE (before.cycleIndex, 0);
        ASSERT_GT (before.transientActivity, 0.0f);
        ASSERT_GT (before.gainChange, 0.0f);

        engine.prepare (engineTestRate, 512, c.preparedChannels);
        const auto input = drumHits (c.bufferChannels, c.bufferSamples, 256);
        auto buffer = copyOf (input);
        EngineSettings settings;
        settings.cycleEnabled = true;
        processBlock (engine, buffer, settings);

        EXPECT_TRUE (samplesEqual (buffer, input, c.bufferChannels));
        const auto after = snapshotOf (engine);
        EXPECT_EQ (after.cycleIndex, before.cycleIndex);
        EXPECT_EQ (after.transientActivity, before.transientActivity);
        EXPECT_EQ (after.gainChange, before.gainChange);
    }
}

TEST (ProcessingEngineFlow, ProcessesOnlyChannelsThatAreBothPreparedAndPresent)
{
    struct Case
    {
        int preparedChannels;
        int bufferChannels;
    };
    const Case cases[] = { { 1, 3 }, { 2, 1 }, { 2, 2 }, { 3, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.preparedChannels << " prepared, " << c.bufferChannels
                                         << " in the buffer");
        const int processed = std::min (c.preparedChannels, c.bufferChannels);
        const auto input = drumHits (c.bufferChannels, 3 * hitPeriod / 2, hitPeriod);
        EngineSettings settings;
        settings.attack = 6.0f;
        settings.synthEngine = 3;

        auto engine = preparedEngine (c.preparedChannels);
        auto buffer = copyOf (input);
        processInBlocks (engine, buffer, settings, nullptr, { 512 });

        // An engine with exactly the processed channels, fed with only those, gives the same result.
        auto exactEngine = preparedEngine (processed);
        SignalBuffer exact (processed, input.getNumSamples());
        for (int ch = 0; ch < processed; ++ch)
            exact.copyFrom (ch, 0, input, ch, 0, input.getNumSamples());
        processInBlocks (exactEngine, exact, settings, nullptr, { 512 });

        EXPECT_TRUE (samplesEqual (buffer, exact, processed));
        for (int ch = processed; ch < c.bufferChannels; ++ch)
            for (int n = 0; n < input.getNumSamples(); ++n)
                ASSERT_EQ (buffer.getSample (ch, n), input.getSample (ch, n)) << "channel " << ch << " sample " << n;
    }
}

TEST (ProcessingEngineFlow, DigitalSilenceDecaysTheActivityValuesBlockByBlock)
{
    auto engine = busyEngine();
    EngineSettings settings;
    settings.attack = 12.0f;

    // A long silent stretch first lets the detector's envelopes die away completely.
    SignalBuffer silence (2, 48000);
    silence.clear();
    processBlock (engine, silence, settings);

    for (int block = 0; block < 5; ++block)
    {
        const auto before = snapshotOf (engine);
        ASSERT_GT (before.transientActivity, 0.0f);
        ASSERT_GT (before.gainChange, 0.0f);

        SignalBuffer quiet (2, 256);
        quiet.clear();
        processBlock (engine, quiet, settings);

        EXPECT_FLOAT_EQ (engine.getTransientActivity(), before.transientActivity * 0.95f);
        EXPECT_FLOAT_EQ (engine.getGainChange(), before.gainChange * 0.9f);
    }
}

TEST (ProcessingEngineFlow, AStreamOfHitsDrivesTheActivityValuesToTheirLimits)
{
    // Every 100 ms block starts with a 50 ms pulse out of quiet: the attack amount reaches 1 on its
    // first sample, where +-15 dB of attack gain measures beyond the +-12 dB scale, and has almost
    // vanished by its last, so only the strongest measurement of a block gives the full value.
    const std::pair<float, float> cases[] = { { 15.0f, 1.0f }, { -15.0f, -1.0f } };

    for (const auto& [attack, sign] : cases)
    {
        SCOPED_TRACE (attack);
        auto engine = preparedEngine (2);
        EngineSettings settings;
        settings.attack = attack;

        float expectedGainChange = 0.0f;
        for (int block = 0; block < 30; ++block)
        {
            auto pulse = steps (2, 4800, { { 0, 0.5f }, { 2400, 0.0f } });
            processBlock (engine, pulse, settings);
            expectedGainChange = expectedGainChange * 0.9f + sign * 0.1f;

            EXPECT_EQ (engine.getTransientActivity(), 1.0f) << "a louder block peak is taken at once";
            EXPECT_NEAR (engine.getGainChange(), expectedGainChange, 1.0e-5f) << "block " << block;
        }
    }
}

TEST (ProcessingEngineFlow, AHitOnOneChannelTriggersEveryChannelWithTheSameEngine)
{
    auto engine = preparedEngine (2);
    for (int i = 0; i < 3; ++i)
        engine.advanceEngineCycle (0, 0);
    ASSERT_EQ (engine.getCycleIndex(), 3);

    // Channel 0 steps up once; channel 1 stays silent, so everything it outputs is its synth.
    SignalBuffer buffer (2, 2048);
    buffer.clear();
    std::fill_n (buffer.getWritePointer (0, 100), 2048 - 100, 0.25f);

    EngineSettings settings;
    settings.synthLevel = 0.3f;
    settings.cycleEnabled = true;
    processBlock (engine, buffer, settings);

    EXPECT_EQ (engine.getCycleIndex(), 4) << "both channels triggered on the same sample: one trigger event";
    EXPECT_EQ (engine.getChannelSynthType (0), SynthType::Waveshape);
    EXPECT_EQ (engine.getChannelSynthType (1), SynthType::Waveshape);

    float synthPeak = 0.0f;
    for (int n = 0; n < 2048; ++n)
    {
        const float synth = buffer.getSample (1, n);
        synthPeak = std::max (synthPeak, std::abs (synth));
        const float dry = n >= 100 ? 0.25f : 0.0f;
        EXPECT_NEAR (buffer.getSample (0, n) - dry, synth, 1.0e-6f) << n;
    }
    EXPECT_GT (synthPeak, 0.01f);
}

TEST (ProcessingEngineFlow, MatchesTheSignalPathBuiltFromItsParts)
{
    auto settings = settingsAwayFromDefaults();

    const auto input = drumHits (2, 2 * hitPeriod, hitPeriod / 2);
    ASSERT_EQ (hitFrames (input).size(), 4u) << "one trigger event per hit";

    for (int engineIndex = 0; engineIndex < 7; ++engineIndex)
    {
        SCOPED_TRACE (testing::Message() << "engine " << engineIndex);
        settings.synthEngine = engineIndex;
        const auto [expected, triggers] = referenceOutput (input, settings, 300);
        ASSERT_EQ (triggers, 4);

        auto engine = preparedEngine (2);
        auto buffer = copyOf (input);
        processInBlocks (engine, buffer, settings, nullptr, { 300 });

        EXPECT_TRUE (samplesEqual (buffer, expected, 2));
    }
}

TEST (ProcessingEngineTriggers, ARiseSoonAfterAHitIsPartOfIt)
{
    // A step from silence to 0.1 at sample 100 and a second rise to 0.8 some samples later: the
    // detector hears a new hit only 15 ms (720 samples) or more after the last one, once the
    // level has settled.
    struct Case
    {
        int secondRiseOffset;
        int expectedTriggerEvents;
    };
    const Case cases[] = {
        { 3, 1 }, { triggerWindowSamples, 1 }, { 719, 1 }, { 721, 2 }, { 3000, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "second rise after " << c.secondRiseOffset << " samples");
        const int secondRise = 100 + c.secondRiseOffset;
        const auto input = steps (2, 4000, { { 100, 0.1f }, { secondRise, 0.8f } });

        auto engine = preparedEngine (2);
        auto buffer = copyOf (input);
        EngineSettings settings;
        settings.cycleEnabled = true;
        processBlock (engine, buffer, settings);

        EXPECT_EQ (engine.getCycleIndex(), c.expectedTriggerEvents);
        EXPECT_EQ (referenceOutput (input, settings, 4000).second, c.expectedTriggerEvents);
    }
}

TEST (ProcessingEngineTriggers, AKickUnderAHeldBassTriggers)
{
    // A 55 Hz note at 0.4 held from the start (faded in over 300 ms) and a kick at 0.2 with a 2 ms
    // beater click at 0.5 s: the transient core never flags here, but the hit detector hears it.
    const int kickStart = 24000;
    SignalBuffer input (2, 48000);
    for (int n = 0; n < input.getNumSamples(); ++n)
    {
        const float t = static_cast<float> (n) / 48000.0f;
        const float bass = std::min (t / 0.3f, 1.0f) * 0.4f * std::sin (6.2831853f * 55.0f * t);
        const float k = n >= kickStart ? static_cast<float> (n - kickStart) / 48000.0f : -1.0f;
        const float body =
            0.2f * std::exp (-k / 0.1f) * std::sin (6.2831853f * (50.0f * k + 3.0f * (1.0f - std::exp (-k / 0.03f))));
        const float click = k < 0.002f ? 0.1f * std::sin (6.2831853f * 3000.0f * k) : 0.0f;
        const float kick = k >= 0.0f ? body + click : 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            input.setSample (ch, n, bass + kick);
    }

    auto engine = preparedEngine (2);
    auto buffer = copyOf (input);
    EngineSettings settings;
    settings.cycleEnabled = true;
    processInBlocks (engine, buffer, settings, nullptr, { 512 });

    const auto frames = hitFrames (input);
    ASSERT_FALSE (frames.empty());
    EXPECT_GE (frames.back(), kickStart);
    EXPECT_LT (frames.back(), kickStart + 240);
    EXPECT_EQ (engine.getCycleIndex(), static_cast<int> (frames.size()));
}

TEST (ProcessingEngineFlow, NonFiniteInputIsProcessedAsSilence)
{
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };
    // (channel, sample): inside a hit, on one channel only, on both channels at once, at a block start.
    const std::pair<int, int> badSamples[] = {
        { 0, 30 }, { 1, 30 }, { 0, 2000 }, { 1, 2000 }, { 1, 5000 }, { 0, 6144 }
    };

    dsp::MotionSettings motion;
    for (auto& lane : motion.lanes)
        lane = { true, 7, 0.6f, 2 };

    EngineSettings settings;
    settings.attack = 9.0f;
    settings.sustain = -6.0f;
    settings.cycleEnabled = true;

    for (const float bad : badValues)
    {
        SCOPED_TRACE (bad);
        auto poisoned = drumHits (2, hitPeriod, 3000);
        auto zeroed = copyOf (poisoned);
        for (const auto& [ch, n] : badSamples)
        {
            poisoned.setSample (ch, n, bad);
            zeroed.setSample (ch, n, 0.0f);
        }

        auto engine = preparedEngine (2);
        auto cleanEngine = preparedEngine (2);
        processInBlocks (engine, poisoned, settings, &motion, { 512 });
        processInBlocks (cleanEngine, zeroed, settings, &motion, { 512 });

        EXPECT_TRUE (samplesEqual (poisoned, zeroed, 2));
        EXPECT_EQ (engine.getTransientActivity(), cleanEngine.getTransientActivity());
        EXPECT_EQ (engine.getGainChange(), cleanEngine.getGainChange());
        EXPECT_EQ (engine.getCycleIndex(), cleanEngine.getCycleIndex());
    }
}

// The call that takes the block's values one by one fills the same record the processor hands over.
TEST (ProcessingEngineFlow, TheCallWithValuesOneByOneMatchesTheRecord)
{
    auto s = settingsAwayFromDefaults();
    s.synthEngine = 3;
    s.cycleEnabled = true;
    s.cycleMode = 2;
    s.cycleHold = 1;
    const auto input = drumHits (2, 2 * hitPeriod, hitPeriod / 2);

    auto viaRecord = preparedEngine (2);
    auto expected = copyOf (input);
    viaRecord.process (expected, s, nullptr);

    auto oneByOne = preparedEngine (2);
    auto buffer = copyOf (input);
    oneByOne.process (buffer, s.attack, s.sustain, s.bodyGain, s.bodyTilt, s.bodyDamp, s.synthLevel, s.synthDecay,
                      s.synthEngine, s.noiseDuration, s.impulseFrequency, s.impulseResonance, s.fmRatio, s.fmIndex,
                      s.waveshapeDrive, s.waveshapeTone, s.additiveBrightness, s.additiveInharmonicity, s.airFrequency,
                      s.airBandwidth, s.clickPitch, s.clickSweep, s.dryWet, s.outputGain, s.cycleEnabled, s.cycleMode,
                      s.cycleHold, nullptr);

    EXPECT_TRUE (samplesEqual (buffer, expected, 2));
    EXPECT_EQ (oneByOne.getCycleIndex(), viaRecord.getCycleIndex());
}

} // namespace velmora::orlune::test
