#include "plugin/PluginProcessor.h"

#include "parameters/ParameterDefinitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace velmora::orlune::test
{

namespace
{

using Layout = juce::AudioProcessor::BusesLayout;

Layout makeLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    Layout layout;
    if (! input.isDisabled())
        layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

class FixedPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedPlayHead (std::optional<double> tempo) : bpm (tempo) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm)
            info.setBpm (*bpm);
        return info;
    }

private:
    std::optional<double> bpm;
};

struct ProcessorFixture : public ::testing::Test
{
    OrluneAudioProcessor processor;
    juce::MidiBuffer midi;

    void prepare (double rate = 48000.0, int block = 512)
    {
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
    }

    void setParameter (const char* id, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }
};

} // namespace

TEST_F (ProcessorFixture, IdentityAndCapabilities)
{
    EXPECT_EQ (processor.getName(), "Orlune");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.05) << "the default noise burst";
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getParameters().size(), static_cast<int> (parameters::allParameters().size()));
    EXPECT_EQ (processor.presetSession.currentName(), "Init");
    EXPECT_EQ (processor.presetSession.currentProgram(), 0);
    EXPECT_EQ (processor.editorFeed.snapshot().readings.bpm, 120.0f);
    EXPECT_FALSE (processor.editorFeed.snapshot().readings.hostTempo);
}

TEST_F (ProcessorFixture, AcceptsOnlyStereoInToStereoOut)
{
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    const auto none = juce::AudioChannelSet::disabled();

    EXPECT_TRUE (processor.checkBusesLayoutSupported (makeLayout (stereo, stereo)));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (makeLayout (mono, stereo)));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (makeLayout (stereo, mono)));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (makeLayout (mono, mono)));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (makeLayout (none, stereo)));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (makeLayout (juce::AudioChannelSet::create5point1(), stereo)));
}

TEST_F (ProcessorFixture, WaveformOfATenSampleBlockRepeatsSamples)
{
    prepare();
    setParameter ("dry_wet", 0.0f); // the output then carries the dry input
    juce::AudioBuffer<float> buffer (2, 10);
    buffer.clear();
    for (int n = 0; n < 10; ++n)
        buffer.setSample (0, n, 0.05f * static_cast<float> (n + 1));

    processor.processBlock (buffer, midi);

    const int expectedSamples[16] = { 0, 0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 6, 7, 8, 8, 9 };
    const auto input = processor.editorFeed.snapshot().input;
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (input[static_cast<size_t> (i)], 0.05f * static_cast<float> (expectedSamples[i] + 1)) << i;
}

TEST_F (ProcessorFixture, WaveformKeepsTheLargestMagnitudeAndClamps)
{
    prepare();
    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    buffer.setSample (0, 0, 0.5f); // point 0: 0.5 then -0.5 keeps the first
    buffer.setSample (1, 1, -0.5f);
    buffer.setSample (1, 2, -1.3f); // point 1: clamped to -1
    buffer.setSample (0, 5, 0.2f);  // point 2: the other channel is larger
    buffer.setSample (1, 4, -0.3f);

    processor.processBlock (buffer, midi);

    const auto input = processor.editorFeed.snapshot().input;
    EXPECT_EQ (input[0], 0.5f);
    EXPECT_EQ (input[1], -1.0f);
    EXPECT_EQ (input[2], -0.3f);
    EXPECT_EQ (input[3], 0.0f);
}

namespace
{

// The waveform points as a sample-by-sample search finds them, with denormals off as in a block:
// the first sample, channel by channel, whose magnitude beats every one before it.
std::array<float, 16> searchWaveform (const juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    std::array<float, 16> points {};
    for (int i = 0; i < 16; ++i)
    {
        const int start = std::min (i * numSamples / 16, numSamples - 1);
        const int end = std::min (std::max (start + 1, (i + 1) * numSamples / 16), numSamples);
        float kept = 0.0f;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int n = start; n < end; ++n)
                if (std::abs (buffer.getSample (ch, n)) > std::abs (kept))
                    kept = buffer.getSample (ch, n);
        points[static_cast<size_t> (i)] = juce::jlimit (-1.0f, 1.0f, kept);
    }
    return points;
}

} // namespace

TEST_F (ProcessorFixture, WaveformIsTheSampleBySampleSearch)
{
    prepare();
    // Few distinct values, so segments hold ties of either sign, NaN, infinities and denormals.
    const float values[] = { 0.25f,
                             -0.25f,
                             0.5f,
                             -0.5f,
                             -0.0f,
                             0.0f,
                             1.0e-40f,
                             -1.0e-40f,
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -2.0f,
                             0.125f };
    juce::Random random (7);
    for (const int blockSize : { 512, 37, 16, 3, 1000 })
    {
        for (int trial = 0; trial < 20; ++trial)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            const int distinct = 1 + random.nextInt (static_cast<int> (std::size (values)));
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < blockSize; ++n)
                    buffer.setSample (ch, n, values[random.nextInt (distinct)]);

            const auto expected = searchWaveform (buffer);
            processor.processBlock (buffer, midi);
            const auto input = processor.editorFeed.snapshot().input;
            for (size_t i = 0; i < 16; ++i)
                ASSERT_EQ (std::signbit (input[i]), std::signbit (expected[i]))
                    << blockSize << " " << trial << " " << i;
            ASSERT_EQ (input, expected) << blockSize << " " << trial;
        }
    }
}

TEST_F (ProcessorFixture, OneSampleBlockFillsEveryPoint)
{
    prepare();
    juce::AudioBuffer<float> buffer (2, 1);
    buffer.clear();
    buffer.setSample (1, 0, 0.7f);
    processor.processBlock (buffer, midi);

    for (float value : processor.editorFeed.snapshot().input)
        EXPECT_EQ (value, 0.7f);
}

TEST_F (ProcessorFixture, EmptyBlockPublishesSilentWaveforms)
{
    prepare();
    juce::AudioBuffer<float> loud (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (loud.getWritePointer (ch), 0.5f, 64);
    processor.processBlock (loud, midi);
    ASSERT_NE (processor.editorFeed.snapshot().input[0], 0.0f);

    juce::AudioBuffer<float> empty (2, 0);
    processor.processBlock (empty, midi);

    for (float value : processor.editorFeed.snapshot().input)
        EXPECT_EQ (value, 0.0f);
    for (float value : processor.editorFeed.snapshot().output)
        EXPECT_EQ (value, 0.0f);
}

TEST_F (ProcessorFixture, HostTempoIsUsedOnlyWhenValid)
{
    prepare();
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();

    struct Case
    {
        std::optional<double> tempo;
        bool hasPlayHead;
        float bpm;
        bool available;
    };
    const Case cases[] = {
        { std::nullopt, false, 120.0f, false },
        { 97.5, true, 97.5f, true },
        { std::nullopt, true, 120.0f, false },
        { 0.0, true, 120.0f, false },
        { -10.0, true, 120.0f, false },
        { std::numeric_limits<double>::quiet_NaN(), true, 120.0f, false },
        { std::numeric_limits<double>::infinity(), true, 120.0f, false },
        { 1.0e6, true, 1.0e6f, true },
    };

    for (const auto& c : cases)
    {
        FixedPlayHead playHead (c.tempo);
        processor.setPlayHead (c.hasPlayHead ? &playHead : nullptr);
        processor.processBlock (buffer, midi);
        EXPECT_EQ (processor.editorFeed.snapshot().readings.bpm, c.bpm);
        EXPECT_EQ (processor.editorFeed.snapshot().readings.hostTempo, c.available);
    }

    processor.setPlayHead (nullptr);
}

TEST_F (ProcessorFixture, UnpreparedProcessorLeavesAudioUntouched)
{
    juce::AudioBuffer<float> buffer (2, 16);
    for (int n = 0; n < 16; ++n)
    {
        buffer.setSample (0, n, 0.25f);
        buffer.setSample (1, n, -0.25f);
    }

    processor.processBlock (buffer, midi);

    for (int n = 0; n < 16; ++n)
    {
        EXPECT_EQ (buffer.getSample (0, n), 0.25f);
        EXPECT_EQ (buffer.getSample (1, n), -0.25f);
    }
    EXPECT_EQ (processor.editorFeed.snapshot().output[0], 0.25f);
}

} // namespace velmora::orlune::test
