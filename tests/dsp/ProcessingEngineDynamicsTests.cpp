// The layer follows the strength of the hits it reinforces: measured as a user hears it, as the
// engine's output with the layer minus its output without, around each hit.

#include "support/ProcessingEngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::orlune::test
{
namespace
{

constexpr int spacing = 24000; // 0.5 s between hits

/** Drum hits 0.5 s apart at the given levels in dB, all scaled by inputDb. */
SignalBuffer hitsAt (const std::vector<float>& levelsDb, float inputDb)
{
    const auto one = drumHits (2, spacing, spacing);
    SignalBuffer buffer (2, spacing * static_cast<int> (levelsDb.size()));
    for (std::size_t h = 0; h < levelsDb.size(); ++h)
    {
        const float gain = std::pow (10.0f, (levelsDb[h] + inputDb) / 20.0f);
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < spacing; ++n)
                buffer.setSample (ch, static_cast<int> (h) * spacing + n, gain * one.getSample (ch, n));
    }
    return buffer;
}

/** The layer's peak in dB around each hit. */
std::vector<float> layerPeaksDb (const SignalBuffer& input, float dynamics)
{
    EngineSettings withLayer;
    withLayer.synthEngine = static_cast<int> (dsp::SynthType::Click);
    withLayer.layerDynamics = dynamics;
    auto without = withLayer;
    without.synthLevel = dsp::ranges::synthLevel.minimum;

    const auto render = [&input] (const EngineSettings& s)
    {
        auto engine = preparedEngine (2);
        auto buffer = copyOf (input);
        processInBlocks (engine, buffer, s, nullptr, { 256 });
        return buffer;
    };
    const auto a = render (withLayer);
    const auto b = render (without);

    std::vector<float> peaks;
    for (int start = 0; start < input.getNumSamples(); start += spacing)
    {
        float peak = 0.0f;
        for (int n = start; n < start + spacing; ++n)
            peak = std::max (peak, std::abs (a.getSample (0, n) - b.getSample (0, n)));
        peaks.push_back (20.0f * std::log10 (peak));
    }
    return peaks;
}

// Each hit's layer lies as far below the loudest hit's as the hit itself, at any input level; with
// the dynamics off every hit gets the same layer.
TEST (ProcessingEngineDynamics, TheLayerFollowsTheHitsAtAnyInputLevel)
{
    const std::vector<float> levels { 0.0f, -6.0f, -12.0f, -20.0f, -30.0f, 0.0f };
    for (const float inputDb : { 0.0f, -24.0f })
    {
        SCOPED_TRACE (testing::Message() << "input at " << inputDb << " dB");
        const auto input = hitsAt (levels, inputDb);

        const auto following = layerPeaksDb (input, 1.0f);
        const auto flat = layerPeaksDb (input, 0.0f);
        for (std::size_t h = 0; h < levels.size(); ++h)
        {
            EXPECT_NEAR (following[h] - following[0], levels[h], 1.5f) << "hit " << h;
            EXPECT_NEAR (flat[h], flat[0], 0.1f) << "hit " << h;
        }
    }
}

// The engine lists each trigger in its block, and each hit once its strength is known, with the
// strength the layer used.
TEST (ProcessingEngineDynamics, ListsTheTriggersAndTheHitsWithTheirStrength)
{
    const std::vector<float> levels { 0.0f, -12.0f, -20.0f };
    const auto input = hitsAt (levels, -6.0f);
    auto engine = preparedEngine (2);
    EngineSettings s;

    std::vector<long long> triggers;
    std::vector<dsp::HitRecord> hits;
    forEachBlock (input.getNumSamples() + 4096, { 512 },
                  [&] (int start, int length)
                  {
                      SignalBuffer block (2, length);
                      block.clear();
                      for (int ch = 0; ch < 2; ++ch)
                          for (int n = 0; n < length && start + n < input.getNumSamples(); ++n)
                              block.setSample (ch, n, input.getSample (ch, start + n));
                      engine.process (block, s, nullptr);
                      // Where the input stops, the last hit's tail (near -100 dBFS) steps to silence:
                      // a rise of its own, heard as a hit. Only the hits of the input count here.
                      for (std::size_t i = 0; i < engine.getBlockTriggerCount(); ++i)
                          if (start + engine.getBlockTriggerFrame (i) < input.getNumSamples())
                              triggers.push_back (start + engine.getBlockTriggerFrame (i));
                      for (std::size_t i = 0; i < engine.getCompletedHitCount(); ++i)
                          if (engine.getCompletedHit (i).frame < input.getNumSamples())
                              hits.push_back (engine.getCompletedHit (i));
                  });

    ASSERT_EQ (triggers.size(), levels.size());
    ASSERT_EQ (hits.size(), levels.size());
    for (std::size_t h = 0; h < levels.size(); ++h)
    {
        EXPECT_EQ (hits[h].frame, triggers[h]);
        EXPECT_NEAR (triggers[h], static_cast<long long> (h) * spacing, 48) << "within 1 ms of the hit";
        EXPECT_NEAR (hits[h].levelDb, levels[h], 0.5f);
        EXPECT_EQ (hits[h].band, hits[0].band) << "the same hit, played softer";
    }
}

} // namespace
} // namespace velmora::orlune::test
