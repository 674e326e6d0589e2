// The built VST3 bundle under a host's hands: its state survives a save-load-save cycle byte for
// byte, and automating every parameter between small blocks keeps the output finite and bounded.

#include "parameters/ParameterDefinitions.h"
#include "support/HostedPlugin.h"
#include "support/ProcessingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace velmora::orlune::test
{

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int maximumBlockSize = 512;

std::unique_ptr<juce::AudioPluginInstance> loadPlugin()
{
    juce::String error;
    auto plugin = velmora::orlune::test::loadBuiltVst3 (error, sampleRate, maximumBlockSize);
    EXPECT_NE (plugin, nullptr) << error;
    if (plugin != nullptr)
        plugin->prepareToPlay (sampleRate, maximumBlockSize);

    return plugin;
}

int numCatalogueParameters() { return static_cast<int> (parameters::allParameters().size()); }

/** Processes one block of drum hits so parameter changes queued by the host reach the plug-in. */
void processOneBlock (juce::AudioPluginInstance& plugin, velmora::orlune::test::DrumHits& hits, int numSamples = 64)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::MidiBuffer midi;
    hits.fill (buffer);
    plugin.processBlock (buffer, midi);
}

juce::MemoryBlock savedState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

} // namespace

TEST (HostedReliability, StateRoundTripsByteForByte)
{
    const auto original = loadPlugin();
    ASSERT_NE (original, nullptr);

    // A factory program, then every parameter moved to a value of its own. Each change reaches the
    // plug-in with the next block, the program change after the parameters, so one block apiece.
    velmora::orlune::test::DrumHits hits;
    original->setCurrentProgram (6);
    processOneBlock (*original, hits);

    juce::Random random (1234);
    const auto parameters = original->getParameters();
    for (int i = 0; i < numCatalogueParameters(); ++i)
        parameters[i]->setValueNotifyingHost (random.nextFloat());
    processOneBlock (*original, hits);
    const auto first = savedState (*original);
    ASSERT_GT (first.getSize(), 0u);

    const auto restored = loadPlugin();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (first.getData(), static_cast<int> (first.getSize()));
    processOneBlock (*restored, hits);
    const auto second = savedState (*restored);

    EXPECT_EQ (first, second) << "saved " << first.getSize() << " bytes, saved again " << second.getSize() << " bytes";

    // The changes did reach the plug-in: its state is not that of a fresh instance.
    const auto fresh = loadPlugin();
    ASSERT_NE (fresh, nullptr);
    EXPECT_NE (savedState (*fresh), first);
}

TEST (HostedReliability, AutomatingEveryParameterInSmallBlocksKeepsTheOutputFiniteAndBounded)
{
    const auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);

    const float ceiling = 1.5f * std::pow (10.0f, -1.0f / 20.0f);
    const auto parameters = plugin->getParameters();
    juce::Random random (98765);
    velmora::orlune::test::DrumHits hits (1500);
    juce::AudioBuffer<float> buffer (2, maximumBlockSize);
    juce::MidiBuffer midi;
    int blocksChecked = 0;
    float outputPeak = 0.0f;

    // Every parameter in turn, plus a few chosen at random, gets a random value before each block.
    for (int round = 0; round < 40; ++round)
        for (int index = 0; index < numCatalogueParameters(); ++index)
        {
            parameters[index]->setValueNotifyingHost (random.nextFloat());
            for (int extra = 0; extra < 3; ++extra)
                parameters[random.nextInt (numCatalogueParameters())]->setValueNotifyingHost (random.nextFloat());

            const int blockSize = 1 + random.nextInt (48);
            buffer.setSize (2, blockSize, false, false, true);
            hits.fill (buffer);
            plugin->processBlock (buffer, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < blockSize; ++n)
                {
                    const float y = buffer.getSample (ch, n);
                    ASSERT_TRUE (std::isfinite (y) && std::abs (y) <= ceiling)
                        << "round " << round << ", after setting "
                        << parameters::allParameters()[static_cast<size_t> (index)].id << ": " << y;
                }
            outputPeak = std::max (outputPeak, buffer.getMagnitude (0, blockSize));
            ++blocksChecked;
        }

    EXPECT_EQ (blocksChecked, 40 * numCatalogueParameters());
    EXPECT_GT (outputPeak, 0.01f) << "the plug-in was heard";
    plugin->releaseResources();
}

} // namespace velmora::orlune::test
