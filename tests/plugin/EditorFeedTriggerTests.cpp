#include "plugin/EditorFeed.h"
#include "plugin/PluginProcessor.h"

#include "support/DrumSignal.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace velmora::orlune::test
{
namespace
{

using plugin::EditorFeed;

std::vector<float> positionsOf (const EditorFeed::Triggers& triggers)
{
    return { triggers.positions.begin(), triggers.positions.begin() + triggers.count };
}

TEST (EditorFeedTriggers, EachReaderSeesTheTriggersAfterItsCountOldestFirst)
{
    EditorFeed feed;
    EXPECT_EQ (feed.triggersSince (0).count, 0);

    feed.publishTrigger (0, 512);
    feed.publishTrigger (128, 512);
    const auto first = feed.triggersSince (0);
    EXPECT_EQ (first.total, 2u);
    EXPECT_EQ (positionsOf (first), (std::vector<float> { 0.0f, 0.25f }));

    feed.publishTrigger (511, 512);
    EXPECT_EQ (positionsOf (feed.triggersSince (first.total)), (std::vector<float> { 511.0f / 512.0f }));
    EXPECT_EQ (feed.triggersSince (3).count, 0);

    // A frame outside the block is held to its ends; an empty block puts it at the start.
    feed.publishTrigger (900, 512);
    feed.publishTrigger (-5, 512);
    feed.publishTrigger (3, 0);
    EXPECT_EQ (positionsOf (feed.triggersSince (3)), (std::vector<float> { 1.0f, 0.0f, 0.0f }));
}

TEST (EditorFeedTriggers, AReaderThatFellBehindGetsTheLatestEight)
{
    EditorFeed feed;
    for (int frame = 0; frame < 20; ++frame)
        feed.publishTrigger (frame, 100);

    const auto triggers = feed.triggersSince (0);
    EXPECT_EQ (triggers.total, 20u);
    ASSERT_EQ (triggers.count, EditorFeed::Triggers::capacity);
    for (int i = 0; i < triggers.count; ++i)
        EXPECT_FLOAT_EQ (triggers.positions[static_cast<size_t> (i)], static_cast<float> (12 + i) / 100.0f);

    // A count from before the counter wrapped still measures the distance.
    EXPECT_EQ (feed.triggersSince (std::numeric_limits<std::uint32_t>::max()).count, 8);
}

TEST (EditorFeedTriggers, TheProcessorPublishesWhereInEachBlockTheEngineTriggered)
{
    OrluneAudioProcessor processor;
    constexpr int blockSize = 480;
    processor.setRateAndBufferSizeDetails (48000.0, blockSize);
    processor.prepareToPlay (48000.0, blockSize);

    const auto hits = drumHits<juce::AudioBuffer<float>> (2, 48000, 12000);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    std::uint32_t seen = 0;
    int triggered = 0;

    for (int start = 0; start + blockSize <= hits.getNumSamples(); start += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, hits, ch, start, blockSize);
        processor.processBlock (block, midi);

        const auto published = processor.editorFeed.triggersSince (seen);
        seen = published.total;
        ASSERT_EQ (static_cast<std::size_t> (published.count), processor.engine.getBlockTriggerCount());
        for (int i = 0; i < published.count; ++i)
            EXPECT_FLOAT_EQ (published.positions[static_cast<size_t> (i)],
                             static_cast<float> (processor.engine.getBlockTriggerFrame (static_cast<size_t> (i)))
                                 / blockSize);
        triggered += published.count;
    }

    EXPECT_EQ (triggered, 4) << "one trigger for each of the four hits";
}

} // namespace
} // namespace velmora::orlune::test
