#include "dsp/GainChangeTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace velmora::orlune::test
{

namespace
{

using velmora::orlune::dsp::GainChangeTracker;

// The literal rule: every ratio's gain change is worked out and replaces the kept one when it is
// larger in magnitude.
float literalGainChange (const std::vector<float>& ratios)
{
    float kept = 0.0f;
    for (const float ratio : ratios)
    {
        const float g = ratio <= 0.001f ? -1.0f : std::clamp (20.0f * std::log10 (ratio) / 12.0f, -1.0f, 1.0f);
        if (std::abs (g) > std::abs (kept))
            kept = g;
    }
    return kept;
}

float trackedGainChange (const std::vector<float>& ratios)
{
    GainChangeTracker tracker;
    for (const float ratio : ratios)
        tracker.add (ratio);
    return tracker.get();
}

TEST (GainChangeTracker, HandPickedSequences)
{
    const std::vector<std::vector<float>> cases = {
        {},
        { 1.0f, 1.0f },
        { 2.0f },
        { 0.5f },
        { 0.0f, 5.0f },
        { 1.5f, 1.2f, 0.7f, 1.4f },
        // Equal magnitudes of either sign: the first one reached stays.
        { 0.1f, 5.0f, 0.05f },
        { 5.0f, 0.1f, 8.0f },
        { 2.0f, 0.5f },
        { 0.5f, 2.0f },
        // A rising run on one side, then the other side.
        { 1.01f, 1.02f, 1.05f, 1.1f, 0.95f, 0.9f, 0.85f, 1.12f },
        // Ratios a hair apart around the kept one.
        { 1.25f, std::nextafter (1.25f, 2.0f), 0.8f, std::nextafter (0.8f, 0.0f) },
    };

    for (const auto& ratios : cases)
        EXPECT_EQ (trackedGainChange (ratios), literalGainChange (ratios)) << ratios.size();
}

TEST (GainChangeTracker, MatchesTheLiteralRuleOnRandomBlocks)
{
    std::uint32_t state = 1;
    const auto next = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float> (state >> 8) / 16777216.0f;
    };

    for (int block = 0; block < 20000; ++block)
    {
        // Smooth wanderings around 1 of random size and speed, with occasional jumps and values
        // from a small set so that ties happen.
        const float spread = 0.01f + 4.0f * next() * next();
        const bool fromSet = block % 3 == 0;
        std::vector<float> ratios;
        float ratio = 1.0f;
        for (int n = 0; n < 64; ++n)
        {
            if (fromSet)
                ratio = std::pow (2.0f, std::round (8.0f * (next() - 0.5f)));
            else
                ratio = std::max (0.0f, ratio + spread * (next() - 0.5f) * (next() < 0.05f ? 20.0f : 0.2f));
            ratios.push_back (ratio);
        }

        ASSERT_EQ (trackedGainChange (ratios), literalGainChange (ratios)) << "block " << block;
    }
}

} // namespace

} // namespace velmora::orlune::test
