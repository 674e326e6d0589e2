#include "plugin/PluginProcessor.h"

#include "parameters/ParameterDefinitions.h"

#include <gtest/gtest.h>

namespace velmora::orlune::test
{

namespace
{

float valueOf (OrluneAudioProcessor& processor, const std::string& id)
{
    return processor.apvts.getRawParameterValue (juce::String (id))->load();
}

void set (OrluneAudioProcessor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** The processor's state with the named parameters left out, as a version without them wrote it. */
juce::MemoryBlock stateWithout (OrluneAudioProcessor& processor, const juce::StringArray& ids)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
    for (auto* child = xml->getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (ids.contains (child->getStringAttribute ("id")))
            xml->removeChildElement (child, true);
        child = next;
    }

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*xml, result);
    return result;
}

} // namespace

TEST (PluginState, AStateSavedBeforeTheHitControlsLoadsWithTheirDefaults)
{
    const juce::StringArray newer { "syn_dynamics", "det_sens", "det_focus" };

    OrluneAudioProcessor saver;
    set (saver, "attack", 7.0f);
    set (saver, "syn_engine", 4.0f);
    const auto oldState = stateWithout (saver, newer);

    OrluneAudioProcessor restored;
    set (restored, "syn_dynamics", 0.2f);
    set (restored, "det_sens", 0.9f);
    set (restored, "det_focus", 3.0f);
    set (restored, "attack", -3.0f);
    restored.setStateInformation (oldState.getData(), static_cast<int> (oldState.getSize()));

    for (const auto& definition : parameters::allParameters())
    {
        SCOPED_TRACE (definition.id);
        const float expected =
            newer.contains (juce::String (definition.id)) ? definition.defaultValue : valueOf (saver, definition.id);
        EXPECT_FLOAT_EQ (valueOf (restored, definition.id), expected);
        EXPECT_FLOAT_EQ (restored.apvts.getParameter (juce::String (definition.id))->getValue(),
                         restored.apvts.getParameter (juce::String (definition.id))->convertTo0to1 (expected));
    }
}

TEST (PluginState, AStateNamingNoParameterChangesNothing)
{
    OrluneAudioProcessor saver;
    const auto empty = stateWithout (saver,
                                     []
                                     {
                                         juce::StringArray all;
                                         for (const auto& definition : parameters::allParameters())
                                             all.add (juce::String (definition.id));
                                         return all;
                                     }());

    OrluneAudioProcessor restored;
    set (restored, "attack", 9.0f);
    restored.setStateInformation (empty.getData(), static_cast<int> (empty.getSize()));
    EXPECT_FLOAT_EQ (valueOf (restored, "attack"), 9.0f);
}

} // namespace velmora::orlune::test
