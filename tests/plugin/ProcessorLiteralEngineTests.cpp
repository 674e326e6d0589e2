// The whole processor, optimised, against the engine compiled over the literal DSP classes: every
// factory preset over several seconds of a drum-like stereo input must agree within 1e-5.

#include "support/reference/LiteralEngine.h"

#include "plugin/EngineParameterReader.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{

constexpr int blockSize = 512;

/** A stereo groove of kick-like sine drops, noise snares and hats at 120 BPM. */
juce::AudioBuffer<float> drumLikeInput (double sampleRate, double seconds)
{
    const int length = static_cast<int> (sampleRate * seconds);
    const int sixteenth = static_cast<int> (sampleRate * 0.125);
    juce::AudioBuffer<float> buffer (2, length);
    std::uint32_t state = 7;
    double phase = 0.0;

    for (int n = 0; n < length; ++n)
    {
        const int step = (n / sixteenth) % 16;
        const double t = static_cast<double> (n % sixteenth) / sampleRate;
        state = state * 1103515245u + 12345u;
        const float noise = static_cast<float> (static_cast<std::int32_t> (state)) * 4.656613e-10f;

        phase += (50.0 + 110.0 * std::exp (-t / 0.03)) / sampleRate;
        const float kick = (step % 8 == 0 || step == 11) ? static_cast<float> (std::sin (6.283185307 * phase) * std::exp (-t / 0.15)) : 0.0f;
        const float snare = (step == 4 || step == 12) ? noise * static_cast<float> (0.6 * std::exp (-t / 0.08)) : 0.0f;
        const float hat = (step % 2 == 0) ? noise * static_cast<float> (0.2 * std::exp (-t / 0.02)) : 0.0f;

        buffer.setSample (0, n, 0.8f * kick + snare + hat);
        buffer.setSample (1, n, 0.8f * kick + snare - hat);
    }
    return buffer;
}

/** Largest difference between the processor and the literal engine over the input. */
double worstDeviation (int presetIndex, double sampleRate, double seconds)
{
    OrluneAudioProcessor processor;
    processor.setCurrentProgram (presetIndex);
    processor.prepareToPlay (sampleRate, blockSize);
    LiteralEngine literal;
    literal.prepare (sampleRate, blockSize, 2);
    const plugin::EngineParameterReader reader (processor.apvts);
    const auto motion = reader.motionSettings();

    const auto input = drumLikeInput (sampleRate, seconds);
    juce::AudioBuffer<float> fast (2, blockSize);
    juce::AudioBuffer<float> reference (2, blockSize);
    juce::MidiBuffer midi;
    double worst = 0.0;

    for (int start = 0; start + blockSize <= input.getNumSamples(); start += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            fast.copyFrom (ch, 0, input, ch, start, blockSize);
            reference.copyFrom (ch, 0, input, ch, start, blockSize);
        }
        processor.processBlock (fast, midi);
        {
            const juce::ScopedNoDenormals noDenormals;
            processWith (literal, reference, reader.engineParameters(), &motion);
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < blockSize; ++n)
                worst = std::max (worst, std::abs (static_cast<double> (fast.getSample (ch, n)) - reference.getSample (ch, n)));
    }
    return worst;
}

TEST (ProcessingEngineReferenceTests, EveryFactoryPresetSoundsAsWithTheLiteralClasses)
{
    for (int preset = 0; preset < presets::factoryPresetCount(); ++preset)
    {
        const auto name = std::string (presets::factoryPresetAt (preset)->name);
        EXPECT_LE (worstDeviation (preset, 48000.0, 6.0), 1e-5) << name;
    }
}

TEST (ProcessingEngineReferenceTests, HoldsAtOtherSampleRates)
{
    for (const double rate : { 44100.0, 96000.0 })
        for (const int preset : { 1, 5, 7 }) // Punchy Drums, FM Knock, Cycle Sketch
            EXPECT_LE (worstDeviation (preset, rate, 4.0), 1e-5) << rate << " Hz, preset " << preset;
}

} // namespace
} // namespace velmora::orlune::test
