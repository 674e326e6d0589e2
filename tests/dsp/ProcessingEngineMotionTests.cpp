#include "support/ProcessingEngineTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace velmora::orlune::test
{

using dsp::MotionLane;

namespace
{

constexpr float bodyGainMin = 0.063095734f;
constexpr float bodyGainMax = 3.9810717f;
constexpr int fourBars = 0;
constexpr int square = 3;

/** Motion with a single lane on. With the follower's sensitivity at 0 the envelope scale is exactly
    0.25; at "4 bars" a square lane stays at +1 for the first four seconds. */
dsp::MotionSettings singleLane (MotionLane lane, float depth, int rateIndex = fourBars, int shapeIndex = square,
                                float sensitivity = 0.0f)
{
    dsp::MotionSettings motion;
    motion.lanes[static_cast<std::size_t> (lane)] = { true, rateIndex, depth, shapeIndex };
    motion.envSensitivity = sensitivity;
    return motion;
}

/** Runs constant levels (one per channel) through the engine with the synth silent and every stage
    transparent except the body gain, and returns the body gain each sample of channel 0 was given. */
std::vector<float> bodyGainTrace (dsp::ProcessingEngine& engine, const dsp::MotionSettings* motion,
                                  const std::vector<float>& levels, int numSamples, const std::vector<int>& blockSizes,
                                  float baseGain)
{
    SignalBuffer buffer (static_cast<int> (levels.size()), numSamples);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        std::fill_n (buffer.getWritePointer (ch), numSamples, levels[static_cast<std::size_t> (ch)]);

    EngineSettings settings;
    settings.synthLevel = 0.0f;
    settings.bodyGain = baseGain;
    processInBlocks (engine, buffer, settings, motion, blockSizes);

    std::vector<float> gains (static_cast<std::size_t> (numSamples));
    for (int n = 0; n < numSamples; ++n)
        gains[static_cast<std::size_t> (n)] = buffer.getSample (0, n) / levels.front();
    return gains;
}

/** The envelope scale that turned a square lane at +1 with this depth into the measured body gain. */
float envelopeScaleOf (float gain, float baseGain, float depth)
{
    return (gain - baseGain) / (depth * (bodyGainMax - bodyGainMin));
}

} // namespace

TEST (ProcessingEngineMotion, EachLaneMovesItsOwnTargetWithinItsRange)
{
    auto base = settingsAwayFromDefaults();
    base.additiveBrightness = 0.95f; // room for the lanes to reach the top of these two ranges
    base.clickSweep = 0.95f;

    struct Case
    {
        MotionLane lane;
        int synthEngine;
        float EngineSettings::*target; // null: the lane moves nothing for this generator
        float minimum;
        float maximum;
        float depth;
        std::optional<float> baseOverride;
    };
    using S = EngineSettings;
    const Case cases[] = {
        { MotionLane::Attack, 1, &S::attack, -15.0f, 15.0f, 0.4f, {} },
        { MotionLane::Attack, 1, &S::attack, -15.0f, 15.0f, 0.8f, 12.0f }, // clips at +15 dB
        { MotionLane::Sustain, 1, &S::sustain, -24.0f, 24.0f, 0.4f, {} },
        { MotionLane::BodyGain, 1, &S::bodyGain, bodyGainMin, bodyGainMax, 0.4f, {} },
        { MotionLane::BodyGain, 1, &S::bodyGain, bodyGainMin, bodyGainMax, 0.0f, 5.0f }, // depth 0 still clips
        { MotionLane::BodyTilt, 1, &S::bodyTilt, -12.0f, 12.0f, 0.4f, {} },
        { MotionLane::BodyDamp, 1, &S::bodyDamp, 0.0f, 1.0f, 0.4f, {} },
        { MotionLane::SynthLevel, 1, &S::synthLevel, 0.001f, 3.9810717f, 0.4f, {} },
        { MotionLane::SynthDecay, 1, &S::synthDecay, 0.1f, 1.0f, 0.4f, {} },
        { MotionLane::SynthParamA, 0, &S::noiseDuration, 5.0f, 500.0f, 0.4f, {} },
        { MotionLane::SynthParamA, 1, &S::impulseFrequency, 100.0f, 10000.0f, 0.4f, {} },
        { MotionLane::SynthParamA, 1, &S::impulseFrequency, 100.0f, 10000.0f, 0.0f, 20000.0f },
        { MotionLane::SynthParamA, 2, &S::fmRatio, 0.5f, 16.0f, 0.4f, {} },
        { MotionLane::SynthParamA, 3, &S::waveshapeDrive, 1.0f, 20.0f, 0.4f, {} },
        { MotionLane::SynthParamA, 4, &S::additiveBrightness, 0.0f, 1.0f, 0.4f, {} }, // clips at 1
        { MotionLane::SynthParamA, 5, &S::airFrequency, 100.0f, 8000.0f, 0.4f, {} },
        { MotionLane::SynthParamA, 6, &S::clickPitch, 50.0f, 500.0f, 0.4f, {} },
        { MotionLane::SynthParamB, 0, nullptr, 0.0f, 0.0f, 0.4f, {} },
        { MotionLane::SynthParamB, 1, &S::impulseResonance, 0.0f, 0.995f, 0.4f, {} }, // clips at 0.995
        { MotionLane::SynthParamB, 2, &S::fmIndex, 0.0f, 10.0f, 0.4f, {} },
        { MotionLane::SynthParamB, 3, &S::waveshapeTone, 0.0f, 1.0f, 0.4f, {} },
        { MotionLane::SynthParamB, 4, &S::additiveInharmonicity, 0.0f, 1.0f, 0.4f, {} },
        { MotionLane::SynthParamB, 5, &S::airBandwidth, 0.0f, 1.0f, 0.4f, {} },
        { MotionLane::SynthParamB, 6, &S::clickSweep, 0.0f, 1.0f, 0.4f, {} }, // clips at 1
    };

    const auto input = drumHits (2, 24000, 6000);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "lane " << static_cast<int> (c.lane) << ", engine " << c.synthEngine
                                         << ", depth " << c.depth);
        auto settings = base;
        settings.synthEngine = c.synthEngine;
        auto expected = settings;
        if (c.target != nullptr)
        {
            settings.*c.target = c.baseOverride.value_or (settings.*c.target);
            const float swing = 1.0f * c.depth * 0.25f;
            expected.*c.target =
                std::clamp (settings.*c.target + swing * (c.maximum - c.minimum), c.minimum, c.maximum);
        }

        auto engine = preparedEngine (2);
        auto buffer = copyOf (input);
        const auto motion = singleLane (c.lane, c.depth);
        processInBlocks (engine, buffer, settings, &motion, { 333 });

        EXPECT_TRUE (samplesEqual (buffer, referenceOutput (input, expected, 333).first, 2));
    }
}

TEST (ProcessingEngineMotion, TheInputEnvelopeScalesEveryLane)
{
    struct Case
    {
        const char* name;
        std::vector<float> levels;
        float sensitivity;
        float expectedScale;
    };
    const Case cases[] = {
        { "insensitive follower: a quarter of the depth", { 0.125f }, 0.0f, 0.25f },
        { "quiet input", { 0.125f }, 1.0f, 0.4375f },
        { "half sensitivity", { 0.5f }, 0.5f, 0.625f },
        { "full-scale envelope: the whole depth", { 0.5f }, 1.0f, 1.0f },
        { "channels are averaged: opposite signs cancel", { 0.5f, -0.5f }, 1.0f, 0.25f },
        { "channels are averaged", { 0.5f, 0.25f }, 1.0f, 0.8125f },
    };

    const float depth = 0.15f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = preparedEngine (static_cast<int> (c.levels.size()));
        const auto motion = singleLane (MotionLane::BodyGain, depth, fourBars, square, c.sensitivity);
        const auto gains = bodyGainTrace (engine, &motion, c.levels, 24000, { 512 }, 1.0f);

        EXPECT_NEAR (envelopeScaleOf (gains.back(), 1.0f, depth), c.expectedScale, 1.0e-4f);
    }
}

TEST (ProcessingEngineMotion, ModulatedValuesArriveEvery32SamplesCountedFromEachBlockStart)
{
    enum class Prelude
    {
        none,
        noMotion,
        otherLaneOnly
    };
    struct Case
    {
        const char* name;
        Prelude prelude;
        std::vector<int> blockSizes;
    };
    const Case cases[] = {
        { "blocks of 32", Prelude::none, { 32 } },
        { "blocks of 45", Prelude::none, { 45 } },
        { "mixed odd blocks", Prelude::none, { 13, 77, 100, 1, 31, 33 } },
        { "one large block", Prelude::none, { 700 } },
        { "after blocks without motion", Prelude::noMotion, { 45 } },
        { "after blocks with only another lane on", Prelude::otherLaneOnly, { 13, 77, 100 } },
    };

    const float baseGain = 1.5f;
    const float depth = 0.5f;
    const int thirtySecond = 7;
    const int saw = 2;
    const int numSamples = 700;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = preparedEngine (1);

        if (c.prelude != Prelude::none)
        {
            const auto otherLane = singleLane (MotionLane::Attack, 0.0f);
            bodyGainTrace (engine, c.prelude == Prelude::noMotion ? nullptr : &otherLane, { 0.125f }, 1000, { 100 },
                           baseGain);
        }

        const auto motion = singleLane (MotionLane::BodyGain, depth, thirtySecond, saw);
        const auto gains = bodyGainTrace (engine, &motion, { 0.125f }, numSamples, c.blockSizes, baseGain);

        // A lane that was off has not moved: its oscillator starts from phase 0 here.
        dsp::MotionLfo mirror (engineTestRate);
        mirror.setEnabled (true);
        mirror.setDepth (depth);
        mirror.setShape (dsp::LfoShape::Saw);
        mirror.setTempoDivision (dsp::TempoSyncDivision::ThirtySecond);
        mirror.setBpm (120.0f);
        std::vector<float> computed;
        for (int n = 0; n < numSamples; ++n)
            computed.push_back (mirror.modulateWithEnvelope (baseGain, bodyGainMin, bodyGainMax, 0.25f));

        forEachBlock (numSamples, c.blockSizes,
                      [&] (int start, int length)
                      {
                          for (int n = start; n < start + length; ++n)
                          {
                              const int lastUpdate = start + (n - start) / 32 * 32;
                              ASSERT_FLOAT_EQ (gains[static_cast<std::size_t> (n)],
                                               computed[static_cast<std::size_t> (lastUpdate)])
                                  << "sample " << n << " in the block starting at " << start;
                          }
                      });
    }
}

TEST (ProcessingEngineMotion, LanesFollowTheTempoWithinItsLimits)
{
    struct Case
    {
        float bpm;
        int rateIndex;
        int halfCycleSamples;
    };
    const Case cases[] = {
        { 150.0f, 4, 9600 },  // 1/4 at 150 BPM: 2.5 Hz
        { 120.0f, 9, 4000 },  // 1/8T: 6 Hz
        { 97.5f, 2, 59077 },  // 1 bar: 0.40625 Hz
        { 300.0f, 7, 600 },   // 1/32 at the fastest tempo: 40 Hz
        { 1000.0f, 4, 4800 }, // clamped to 300 BPM: 5 Hz
        { 5.0f, 6, 18000 },   // clamped to 20 BPM, 1/16: 1.33 Hz
    };

    const float baseGain = 1.5f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bpm << " BPM, rate " << c.rateIndex);
        auto engine = preparedEngine (1);
        auto motion = singleLane (MotionLane::BodyGain, 0.5f, c.rateIndex);
        motion.bpm = c.bpm;
        const auto gains = bodyGainTrace (engine, &motion, { 0.125f }, c.halfCycleSamples + 200, { 64 }, baseGain);

        ASSERT_GT (gains.front(), baseGain);
        const auto firstLow = std::find_if (gains.begin(), gains.end(), [&] (float g) { return g < baseGain; });
        ASSERT_NE (firstLow, gains.end());
        const auto flip = static_cast<int> (firstLow - gains.begin());
        EXPECT_GE (flip, c.halfCycleSamples - 1);
        EXPECT_LE (flip, c.halfCycleSamples + 32);
    }
}

TEST (ProcessingEngineMotion, WithoutAnEnabledLaneTheFollowerRests)
{
    const dsp::MotionSettings allLanesOff;
    const dsp::MotionSettings* const preludes[] = { nullptr, &allLanesOff };

    for (const auto* prelude : preludes)
    {
        SCOPED_TRACE (prelude == nullptr ? "no motion record" : "every lane off");
        auto engine = preparedEngine (1);
        bodyGainTrace (engine, prelude, { 0.5f }, 48000, { 512 }, 1.0f);

        // Had the follower run on the loud second before, the lane would start at the whole depth.
        const float depth = 0.15f;
        const auto motion = singleLane (MotionLane::BodyGain, depth, fourBars, square, 1.0f);
        const auto gains = bodyGainTrace (engine, &motion, { 0.5f }, 512, { 512 }, 1.0f);
        EXPECT_LT (envelopeScaleOf (gains.front(), 1.0f, depth), 0.26f);
    }
}

} // namespace velmora::orlune::test
