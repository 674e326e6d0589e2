// The whole processor, as a host runs it, for each factory preset on a stereo drum groove; and the
// processing engine alone with each preset's values, beside the same engine compiled over the
// literal DSP classes (tests/support/reference), for a before-and-after under the same conditions.

#include "BenchSupport.h"

#include "DrumPattern.h"
#include "plugin/EngineParameterReader.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "support/reference/LiteralEngine.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <string>

namespace velmora::orlune::bench
{
namespace
{

/** Feeds four seconds of the groove, block after block in a loop, to processBlock. */
void runBlocks (benchmark::State& state, const std::function<void (juce::AudioBuffer<float>&)>& processBlock)
{
    const auto signal = render::synthesiseDrumPattern (sampleRate, 4.0);
    const int length = static_cast<int> (signal.size()) - static_cast<int> (signal.size()) % blockSize;
    juce::AudioBuffer<float> buffer (2, blockSize);
    int position = 0;

    for (auto _ : state)
    {
        buffer.copyFrom (0, 0, signal.left.data() + position, blockSize);
        buffer.copyFrom (1, 0, signal.right.data() + position, blockSize);
        processBlock (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        position = (position + blockSize) % length;
    }
    reportFrames (state, blockSize, "frame");
}

void processorWithPreset (benchmark::State& state, int presetIndex)
{
    const auto processor = std::make_unique<OrluneAudioProcessor>();
    processor->setCurrentProgram (presetIndex);
    processor->prepareToPlay (sampleRate, blockSize);
    juce::MidiBuffer midi;
    runBlocks (state, [&] (juce::AudioBuffer<float>& buffer) { processor->processBlock (buffer, midi); });
}

/** The engine's values for a preset, as the processor reads them. */
struct PresetValues
{
    dsp::EngineParameters parameters;
    dsp::MotionSettings motion;
};

PresetValues presetValues (int presetIndex)
{
    const auto processor = std::make_unique<OrluneAudioProcessor>();
    processor->setCurrentProgram (presetIndex);
    const plugin::EngineParameterReader reader (processor->apvts);
    return { reader.engineParameters(), reader.motionSettings() };
}

template <typename Engine>
void engineWithPreset (benchmark::State& state, int presetIndex)
{
    const auto values = presetValues (presetIndex);
    Engine engine;
    engine.prepare (sampleRate, blockSize, 2);
    runBlocks (state,
               [&] (juce::AudioBuffer<float>& buffer)
               {
                   const juce::ScopedNoDenormals noDenormals;
                   engine.process (buffer, values.parameters, &values.motion);
               });
}

void registerProcessorBenchmarks()
{
    for (int i = 0; i < presets::factoryPresetCount(); ++i)
    {
        const auto& name = presets::factoryPresetAt (i)->name;
        benchmark::RegisterBenchmark (("Processor/" + std::string (name)).c_str(), processorWithPreset, i);
        benchmark::RegisterBenchmark (("Engine/" + std::string (name)).c_str(), engineWithPreset<dsp::ProcessingEngine>,
                                      i);
        benchmark::RegisterBenchmark (("Literal/Engine/" + std::string (name)).c_str(),
                                      engineWithPreset<test::LiteralEngine>, i);
    }
}

} // namespace
} // namespace velmora::orlune::bench

// The processor needs the JUCE runtime (message manager) for its whole life.
int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    velmora::orlune::bench::registerProcessorBenchmarks();
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
