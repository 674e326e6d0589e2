#include "plugin/PluginProcessor.h"
#include "support/DrumSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace velmora::orlune::test
{

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int hitPeriod = 12000; // a hit every 250 ms
constexpr int numHits = 8;

/** What the editor could read after each block. */
struct FeedTrace
{
    std::vector<int> engines;
    std::vector<float> activity;
    std::vector<float> gainChange;
    float inputWaveformPeak = 0.0f;
    float outputWaveformPeak = 0.0f;
};

float peakOf (const velmora::orlune::plugin::EditorFeed::Waveform& points)
{
    float peak = 0.0f;
    for (const auto point : points)
        peak = std::max (peak, std::abs (point));
    return peak;
}

float peakOf (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        peak = std::max (peak, buffer.getMagnitude (ch, start, length));
    return peak;
}

float rmsOf (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    double sum = 0.0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float rms = buffer.getRMSLevel (ch, start, length);
        sum += static_cast<double> (rms * rms);
    }
    return static_cast<float> (std::sqrt (sum / buffer.getNumChannels()));
}

/** The peak of each hit's first 10 ms over the level of its decay 60 to 200 ms later, averaged over
    the hits: larger when the attack stands out more from the sustain. */
float punchOf (const juce::AudioBuffer<float>& buffer)
{
    float sum = 0.0f;
    for (int hit = 0; hit < numHits; ++hit)
    {
        const int start = hit * hitPeriod;
        sum += peakOf (buffer, start, 480) / rmsOf (buffer, start + 2880, 6720);
    }
    return sum / static_cast<float> (numHits);
}

class ProcessorSound : public ::testing::Test
{
protected:
    OrluneAudioProcessor processor;

    void SetUp() override
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    void setParameter (const char* id, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    /** Plays two seconds of drums through the processor block by block, noting the feed after each. */
    juce::AudioBuffer<float> playDrums (FeedTrace* feed = nullptr)
    {
        auto buffer = velmora::orlune::test::drumHits<juce::AudioBuffer<float>> (2, numHits * hitPeriod, hitPeriod);
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            const int length = std::min (blockSize, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start, length);
            processor.processBlock (block, midi);

            if (feed != nullptr)
            {
                const auto shown = processor.editorFeed.snapshot();
                feed->engines.push_back (shown.readings.activeEngine);
                feed->activity.push_back (shown.readings.transientActivity);
                feed->gainChange.push_back (shown.readings.gainChange);
                feed->inputWaveformPeak = std::max (feed->inputWaveformPeak, peakOf (shown.input));
                feed->outputWaveformPeak = std::max (feed->outputWaveformPeak, peakOf (shown.output));
            }
        }
        return buffer;
    }
};

} // namespace

TEST_F (ProcessorSound, EveryFactoryPresetKeepsDrumsFiniteAudibleAndRhythmic)
{
    const auto input = velmora::orlune::test::drumHits<juce::AudioBuffer<float>> (2, numHits * hitPeriod, hitPeriod);
    const float inputRms = rmsOf (input, 0, input.getNumSamples());

    for (int program = 0; program < processor.getNumPrograms(); ++program)
    {
        SCOPED_TRACE (processor.getProgramName (program));
        OrluneAudioProcessor fresh;
        fresh.setRateAndBufferSizeDetails (sampleRate, blockSize);
        fresh.prepareToPlay (sampleRate, blockSize);
        fresh.setCurrentProgram (program);
        ASSERT_EQ (fresh.getCurrentProgram(), program);

        auto buffer = input;
        juce::MidiBuffer midi;
        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start,
                                            std::min (blockSize, buffer.getNumSamples() - start));
            fresh.processBlock (block, midi);
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, n))) << "channel " << ch << " sample " << n;

        // The soft limiter never lets a sample past 1.5 times its -1 dB threshold.
        EXPECT_LE (peakOf (buffer, 0, buffer.getNumSamples()), 1.34f);
        EXPECT_GT (rmsOf (buffer, 0, buffer.getNumSamples()), 0.5f * inputRms);

        // Each hit still stands out from the tail of the one before.
        for (int hit = 1; hit < numHits; ++hit)
        {
            const int start = hit * hitPeriod;
            EXPECT_GT (peakOf (buffer, start, 1200), 5.0f * rmsOf (buffer, start - 2400, 2400)) << "hit " << hit;
        }
    }
}

TEST_F (ProcessorSound, TransientSettingsMoveThePunchTheRightWay)
{
    const float initPunch = punchOf (playDrums());

    struct Case
    {
        const char* name;
        int program;
        std::vector<std::pair<const char*, float>> overrides;
        float minimumRatio; // punch over the Init punch
        float maximumRatio;
    };
    const Case cases[] = {
        { "attack +12 dB", 0, { { "attack", 12.0f } }, 1.3f, 100.0f },
        { "sustain -18 dB", 0, { { "sustain", -18.0f } }, 1.3f, 100.0f },
        { "attack -12 dB", 0, { { "attack", -12.0f } }, 0.0f, 0.8f },
        { "sustain +12 dB", 0, { { "sustain", 12.0f } }, 0.0f, 0.8f },
        { "Punchy Drums", 1, {}, 1.2f, 100.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.setCurrentProgram (c.program);
        for (const auto& [id, value] : c.overrides)
            setParameter (id, value);

        const float ratio = punchOf (playDrums()) / initPunch;
        EXPECT_GE (ratio, c.minimumRatio);
        EXPECT_LE (ratio, c.maximumRatio);
    }
}

TEST_F (ProcessorSound, TheEditorFeedFollowsThePlayingDrums)
{
    struct Case
    {
        const char* name;
        int program;
        bool enginesMove;
    };
    const Case cases[] = { { "Init", 0, false }, { "Cycle Sketch", 7, true }, { "Punchy Drums", 1, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.setCurrentProgram (c.program);
        FeedTrace feed;
        playDrums (&feed);

        const std::set<int> engines (feed.engines.begin(), feed.engines.end());
        if (c.enginesMove)
            EXPECT_GE (engines.size(), 3u);
        else
            EXPECT_EQ (engines.size(), 1u);
        EXPECT_EQ (feed.engines.back(), processor.engine.getCycleIndex());

        // The activity rises with each hit and falls back before the next one.
        const float activityPeak = *std::max_element (feed.activity.begin(), feed.activity.end());
        EXPECT_GT (activityPeak, 0.3f);
        EXPECT_LE (activityPeak, 1.0f);
        const auto lastBlockBeforeSecondHit = static_cast<std::size_t> (2 * hitPeriod / blockSize - 1);
        EXPECT_LT (feed.activity[lastBlockBeforeSecondHit], 0.6f * activityPeak);
        EXPECT_EQ (feed.activity[lastBlockBeforeSecondHit + 1], activityPeak);

        EXPECT_GT (feed.inputWaveformPeak, 0.3f);
        EXPECT_GT (feed.outputWaveformPeak, 0.3f);
    }
}

TEST_F (ProcessorSound, GainChangeReportsTheDirectionOfTheShaping)
{
    struct Case
    {
        const char* id;
        float value;
        float sign;
    };
    const Case cases[] = { { "attack", 12.0f, 1.0f }, { "attack", -12.0f, -1.0f }, { "sustain", -18.0f, -1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.id << " " << c.value);
        processor.setCurrentProgram (0);
        setParameter (c.id, c.value);
        FeedTrace feed;
        playDrums (&feed);

        const auto strongest = std::max_element (feed.gainChange.begin(), feed.gainChange.end(),
                                                 [] (float a, float b) { return std::abs (a) < std::abs (b); });
        EXPECT_GT (*strongest * c.sign, 0.05f);
        EXPECT_LE (std::abs (*strongest), 1.0f);
    }
}

} // namespace velmora::orlune::test
