// The whole processor, as a host runs it, for each factory preset on a stereo drum groove.

#include "BenchSupport.h"

#include "DrumPattern.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace velmora::orlune::bench
{
namespace
{

void processorWithPreset (benchmark::State& state, int presetIndex)
{
    const auto processor = std::make_unique<OrluneAudioProcessor>();
    processor->setCurrentProgram (presetIndex);
    processor->prepareToPlay (sampleRate, blockSize);

    const auto signal = render::synthesiseDrumPattern (sampleRate, 4.0);
    const int length = static_cast<int> (signal.size()) - static_cast<int> (signal.size()) % blockSize;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        buffer.copyFrom (0, 0, signal.left.data() + position, blockSize);
        buffer.copyFrom (1, 0, signal.right.data() + position, blockSize);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        position = (position + blockSize) % length;
    }
    reportFrames (state, blockSize, "frame");
}

void registerProcessorBenchmarks()
{
    for (int i = 0; i < presets::factoryPresetCount(); ++i)
    {
        const auto& name = presets::factoryPresetAt (i)->name;
        benchmark::RegisterBenchmark (("Processor/" + std::string (name)).c_str(), processorWithPreset, i);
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
