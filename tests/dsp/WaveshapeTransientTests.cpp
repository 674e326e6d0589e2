#include "dsp/generators/WaveshapeTransient.h"

#include "support/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{
using test::render;
using test::renderTriggered;
using test::renderUntilIdle;

// The first noise values after the first trigger (seed 0x12345678 advanced once).
constexpr float firstNoise[] = { -0.85796899f, 0.72164011f, -0.38470685f };

float envelopeAt (std::size_t n, std::size_t length, float decayRate)
{
    return std::exp (-static_cast<float> (n) / static_cast<float> (length) * (8.0f - 6.0f * decayRate));
}

TEST (WaveshapeTransient, DefaultsAndDuration)
{
    const WaveshapeTransient shaper (48000.0);
    EXPECT_FLOAT_EQ (shaper.getDrive(), 4.0f);
    EXPECT_FLOAT_EQ (shaper.getTone(), 0.5f);
    EXPECT_EQ (shaper.getMode(), WaveshapeMode::Tanh);
    EXPECT_FLOAT_EQ (shaper.getDurationMs(), 30.0f);
    EXPECT_FLOAT_EQ (shaper.getDecayRate(), 0.5f);
    EXPECT_FLOAT_EQ (shaper.getFrequency(), 200.0f);
    EXPECT_EQ (shaper.getDurationSamples(), 1440u);
    EXPECT_DOUBLE_EQ (WaveshapeTransient (-3.0).getSampleRate(), 44100.0);
}

TEST (WaveshapeTransient, SettersClamp)
{
    using W = WaveshapeTransient;
    test::expectClamps<W> ({
        { &W::setDrive, &W::getDrive, 0.5f, 1.0f },
        { &W::setDrive, &W::getDrive, 25.0f, 20.0f },
        { &W::setTone, &W::getTone, -1.0f, 0.0f },
        { &W::setTone, &W::getTone, 1.5f, 1.0f },
        { &W::setFrequency, &W::getFrequency, 20.0f, 50.0f },
        { &W::setFrequency, &W::getFrequency, 5000.0f, 2000.0f },
        { &W::setDuration, &W::getDurationMs, 1.0f, 5.0f },
        { &W::setDuration, &W::getDurationMs, 250.0f, 200.0f },
        { &W::setDecayRate, &W::getDecayRate, -1.0f, 0.0f },
        { &W::setDecayRate, &W::getDecayRate, 2.0f, 1.0f },
    });
}

TEST (WaveshapeTransient, SoftClipValues)
{
    const std::pair<float, float> cases[] = {
        { 2.0f, 0.6666667f }, { -2.0f, -0.6666667f }, { -0.5f, -0.4583333f }, { 1.0f, 0.6666667f }, { 0.0f, 0.0f }
    };
    for (const auto& [input, expected] : cases)
        EXPECT_FLOAT_EQ (WaveshapeTransient::softClip (input), expected) << input;
}

TEST (WaveshapeTransient, WaveFoldValues)
{
    const std::pair<float, float> cases[] = {
        { 0.3f, 0.3f },  { 1.0f, 1.0f }, { 1.5f, 0.5f },   { 3.5f, -0.5f }, { -2.5f, 0.5f },   { 5.5f, 0.5f },
        { 7.5f, -0.5f }, { 9.0f, 1.0f }, { -9.0f, -1.0f }, { 20.0f, 1.0f }, { -20.0f, -1.0f },
    };
    for (const auto& [input, expected] : cases)
        EXPECT_FLOAT_EQ (WaveshapeTransient::waveFold (input), expected) << input;
}

TEST (WaveshapeTransient, NoiseSequenceAfterTrigger)
{
    WaveshapeTransient shaper (44100.0);
    shaper.trigger();
    for (const float expected : firstNoise)
        EXPECT_FLOAT_EQ (shaper.generateNoise(), expected);
}

TEST (WaveshapeTransient, ModeSelectsTheCurve)
{
    // Tone 1 and drive 5: the first sample shapes v = 5 × 0.3 × noise.
    const float v = 5.0f * 0.3f * firstNoise[0];
    const std::pair<WaveshapeMode, float> cases[] = { { WaveshapeMode::Tanh, std::tanh (v) },
                                                      { WaveshapeMode::SoftClip, -0.6666667f },
                                                      { WaveshapeMode::HardClip, -1.0f },
                                                      { WaveshapeMode::Fold, -2.0f - v } };
    for (const auto& [mode, expected] : cases)
    {
        WaveshapeTransient shaper (44100.0);
        shaper.setTone (1.0f);
        shaper.setDrive (5.0f);
        shaper.setMode (mode);
        shaper.trigger();
        EXPECT_NEAR (shaper.process(), expected, 1e-6f) << static_cast<int> (mode);
    }
}

TEST (WaveshapeTransient, ToneOneMixesNoiseAndSineUnfiltered)
{
    WaveshapeTransient shaper (44100.0);
    shaper.setTone (1.0f);
    shaper.setDrive (1.0f);
    shaper.setMode (WaveshapeMode::HardClip);
    shaper.trigger();
    const auto samples = render (shaper, 3);

    for (std::size_t n = 0; n < 3; ++n)
    {
        const float sine = std::sin (static_cast<float> (n) * 200.0f / 44100.0f * 2.0f * 3.1415927f);
        EXPECT_NEAR (samples[n], (0.3f * firstNoise[n] + 0.5f * sine) * envelopeAt (n, 1323, 0.5f), 1e-6f) << n;
    }
}

TEST (WaveshapeTransient, ToneZeroLowPassesNoiseOnly)
{
    WaveshapeTransient shaper (44100.0);
    shaper.setTone (0.0f);
    shaper.setDrive (1.0f);
    shaper.setMode (WaveshapeMode::HardClip);
    shaper.trigger();
    const auto samples = render (shaper, 3);

    float state = 0.0f;
    for (std::size_t n = 0; n < 3; ++n)
    {
        state += 0.1f * (firstNoise[n] - state);
        EXPECT_NEAR (samples[n], state * envelopeAt (n, 1323, 0.5f), 1e-6f) << n;
    }
}

TEST (WaveshapeTransient, HardClipAtFullDriveGivesEnvelopeSteps)
{
    WaveshapeTransient shaper (48000.0);
    shaper.setDrive (20.0f);
    shaper.setMode (WaveshapeMode::HardClip);
    const auto samples = test::expectSoundLength (shaper, 1440);

    std::size_t clipped = 0;
    for (std::size_t n = 0; n < 1440; ++n)
    {
        const float envelope = envelopeAt (n, 1440, 0.5f);
        ASSERT_LE (std::abs (samples[n]), envelope * 1.000001f) << n;
        // Clipped means held at the envelope, which the generator works out with its own fast
        // exponential: equal to within its rounding.
        clipped += std::abs (samples[n]) >= envelope * 0.999999f ? 1 : 0;
    }
    EXPECT_GT (clipped, 1200u);
}

TEST (WaveshapeTransient, FreshInstancesMatchAndRetriggersDiffer)
{
    WaveshapeTransient a (48000.0);
    WaveshapeTransient b (48000.0);
    const auto first = renderTriggered (a);
    EXPECT_EQ (first, renderTriggered (b));
    EXPECT_EQ (first.back(), 0.0f);
    EXPECT_FALSE (a.isActive());

    const auto second = renderTriggered (a);
    EXPECT_EQ (second.size(), first.size());
    EXPECT_NE (second, first);
}

TEST (WaveshapeTransient, ResetStopsButKeepsTheNoiseState)
{
    WaveshapeTransient shaper (44100.0);
    shaper.trigger();
    render (shaper, 10);
    shaper.reset();
    EXPECT_FALSE (shaper.isActive());
    EXPECT_EQ (shaper.process(), 0.0f);

    WaveshapeTransient fresh (44100.0);
    shaper.trigger();
    fresh.trigger();
    EXPECT_NE (shaper.process(), fresh.process());
}

TEST (WaveshapeTransient, SilentUntilTriggeredAndForUnknownModes)
{
    WaveshapeTransient idle (44100.0);
    test::expectSilence (render (idle, 100));

    WaveshapeTransient unknown (44100.0);
    unknown.setMode (static_cast<WaveshapeMode> (4));
    unknown.trigger();
    const auto samples = renderUntilIdle (unknown);
    EXPECT_EQ (samples.size(), 1324u);
    test::expectSilence (samples);
}
} // namespace
} // namespace velmora::orlune::test
