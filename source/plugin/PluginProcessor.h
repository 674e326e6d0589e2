#pragma once

#include "dsp/ProcessingEngine.h"
#include "plugin/EditorFeed.h"
#include "plugin/EngineParameterReader.h"
#include "presets/PresetSession.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <optional>

class OrluneAudioProcessor : public juce::AudioProcessor, private juce::Timer
{
public:
    OrluneAudioProcessor();
    ~OrluneAudioProcessor() override = default;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    velmora::orlune::dsp::ProcessingEngine engine;
    juce::AudioProcessorValueTreeState apvts;
    /** The current preset and the program the host sees; the one place that tells the host of a
        program change. */
    velmora::orlune::presets::PresetSession presetSession {
        apvts, [this] { updateHostDisplay (ChangeDetails().withProgramChanged (true)); }
    };

    /** What each block shows the editor. */
    velmora::orlune::plugin::EditorFeed editorFeed;

    /** The editor's size as a share of its design size (1 = 960 x 640, 0.75 to 2): set by the
        editor whenever it is resized, kept in the session state but not in presets. */
    std::atomic<float> editorScale { 1.0f };

private:
    static constexpr int tailPollMs = 250;
    velmora::orlune::plugin::EngineParameterReader parameterReader { apvts };
    double reportedTail = 0.0;

    void reportRestoredValues();
    void timerCallback() override;
    std::optional<float> readHostTempo() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneAudioProcessor)
};
