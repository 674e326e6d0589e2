#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OrluneAudioProcessor;

class OrluneAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit OrluneAudioProcessorEditor (OrluneAudioProcessor& processor);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneAudioProcessorEditor)
};
