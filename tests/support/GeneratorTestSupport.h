#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace velmora::orlune::test
{
// Calls process() until the generator reports idle (or the limit is reached)
// and returns every sample produced, including the one in which it finished.
template <typename Generator>
std::vector<float> renderUntilIdle (Generator& generator, std::size_t limit = 2000000)
{
    std::vector<float> samples;
    while (generator.isActive() && samples.size() < limit)
        samples.push_back (generator.process());
    return samples;
}

// Calls process() a fixed number of times.
template <typename Generator>
std::vector<float> render (Generator& generator, std::size_t count)
{
    std::vector<float> samples (count);
    for (auto& sample : samples)
        sample = generator.process();
    return samples;
}

// Triggers the generator and renders its whole sound.
template <typename Generator>
std::vector<float> renderTriggered (Generator& generator)
{
    generator.trigger();
    return renderUntilIdle (generator);
}
// Triggers the generator and checks that exactly `length` samples sound: the
// last of them is not 0, and the call after it returns 0 and ends the sound.
template <typename Generator>
std::vector<float> expectSoundLength (Generator& generator, std::size_t length)
{
    const auto samples = renderTriggered (generator);
    EXPECT_EQ (samples.size(), length + 1);
    if (samples.size() == length + 1)
    {
        EXPECT_NE (samples[length - 1], 0.0f);
        EXPECT_EQ (samples[length], 0.0f);
    }
    EXPECT_FALSE (generator.isActive());
    return samples;
}

// Every sample is exactly 0.
inline void expectSilence (const std::vector<float>& samples)
{
    for (std::size_t n = 0; n < samples.size(); ++n)
        ASSERT_EQ (samples[n], 0.0f) << "sample " << n;
}

// For generators without noise: a trigger during a sound restarts it from its
// first sample, reset silences it, and a trigger after reset plays it afresh.
template <typename Generator>
void expectTriggerAndResetRestart (Generator& generator, std::size_t count)
{
    generator.trigger();
    const auto first = render (generator, count);
    generator.trigger();
    EXPECT_EQ (render (generator, count), first);

    generator.reset();
    EXPECT_FALSE (generator.isActive());
    EXPECT_EQ (generator.process(), 0.0f);
    generator.trigger();
    EXPECT_EQ (render (generator, count), first);
}

// One clamping setter call and the value its getter must then report.
template <typename Generator>
struct ClampCase
{
    void (Generator::*set) (float);
    float (Generator::*get)() const;
    float requested;
    float stored;
};

// Applies each case to a fresh generator and checks the stored value.
template <typename Generator>
void expectClamps (std::initializer_list<ClampCase<Generator>> cases)
{
    int row = 0;
    for (const auto& c : cases)
    {
        Generator generator (48000.0);
        (generator.*c.set) (c.requested);
        EXPECT_FLOAT_EQ ((generator.*c.get)(), c.stored) << "row " << row << ", requested " << c.requested;
        ++row;
    }
}
} // namespace velmora::orlune::test
