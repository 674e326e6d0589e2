// The whole processor, optimised, against the engine compiled over the literal DSP classes: every
// factory preset over several seconds of the renderer's stereo drum groove must agree within 1e-5.

#include "support/reference/LiteralEngine.h"

#include "DrumPattern.h"
#include "plugin/EngineParameterReader.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{

constexpr int blockSize = 512;

/** The renderer's drum groove, as a stereo buffer. */
juce::AudioBuffer<float> drumGroove (double sampleRate, double seconds)
{
    const auto groove = render::synthesiseDrumPattern (sampleRate, seconds);
    juce::AudioBuffer<float> buffer (2, static_cast<int> (groove.size()));
    std::copy (groove.left.begin(), groove.left.end(), buffer.getWritePointer (0));
    std::copy (groove.right.begin(), groove.right.end(), buffer.getWritePointer (1));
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

    const auto input = drumGroove (sampleRate, seconds);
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
            literal.process (reference, reader.engineParameters(), &motion);
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int n = 0; n < blockSize; ++n)
                worst = std::max (
                    worst, std::abs (static_cast<double> (fast.getSample (ch, n)) - reference.getSample (ch, n)));
    }
    return worst;
}

TEST (ProcessingEngineReference, EveryFactoryPresetSoundsAsWithTheLiteralClasses)
{
    for (int preset = 0; preset < presets::factoryPresetCount(); ++preset)
    {
        const auto name = std::string (presets::factoryPresetAt (preset)->name);
        EXPECT_LE (worstDeviation (preset, 48000.0, 6.0), 1e-5) << name;
    }
}

TEST (ProcessingEngineReference, HoldsAtOtherSampleRates)
{
    for (const double rate : { 44100.0, 96000.0 })
        for (const int preset : { 1, 5, 7 }) // Punchy Drums, FM Knock, Cycle Sketch
            EXPECT_LE (worstDeviation (preset, rate, 4.0), 1e-5) << rate << " Hz, preset " << preset;
}

} // namespace
} // namespace velmora::orlune::test
