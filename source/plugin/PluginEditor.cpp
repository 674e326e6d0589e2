#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"

OrluneAudioProcessorEditor::OrluneAudioProcessorEditor (OrluneAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor)
{
    setResizable (false, false);
    setSize (960, 640);
}

void OrluneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.drawFittedText ("Orlune", getLocalBounds(), juce::Justification::centred, 1);
}
