// Factory programs and session state through the built VST3, as a host uses them.

#include "parameters/ParameterDefinitions.h"
#include "presets/FactoryPresets.h"
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>
#include <vector>

namespace velmora::orlune::test
{

namespace
{

std::unique_ptr<juce::AudioPluginInstance> load()
{
    juce::String error;
    auto plugin = velmora::orlune::test::loadBuiltVst3 (error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

/** The parameter document inside the host's state of the instance (the plug-in's own blob, base64
    in the host's document): what the plug-in itself holds.
    (The host's own parameter objects learn of changes made inside the plug-in only on later
    message-loop turns, which these tests do not run.) */
std::unique_ptr<juce::XmlElement> pluginState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto hostXml =
        juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    if (hostXml == nullptr || hostXml->getChildByName ("IComponent") == nullptr)
        return nullptr;

    juce::MemoryBlock componentState;
    componentState.fromBase64Encoding (hostXml->getChildByName ("IComponent")->getAllSubText());
    // The blob holds binary length words, so it is searched as bytes rather than as text.
    const std::string bytes (static_cast<const char*> (componentState.getData()), componentState.getSize());
    const std::string endTag = "</PARAMETERS>";
    const auto start = bytes.find ("<?xml");
    const auto end = bytes.find (endTag, start == std::string::npos ? 0 : start);
    if (start == std::string::npos || end == std::string::npos)
        return nullptr;

    return juce::parseXML (
        juce::String::fromUTF8 (bytes.data() + start, static_cast<int> (end + endTag.size() - start)));
}

juce::String valueOf (const juce::XmlElement& state, const juce::String& id)
{
    for (auto* param : state.getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            return param->getStringAttribute ("value");

    return {};
}

} // namespace

TEST (HostedPrograms, AreTheNineFactoryPresets)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getNumPrograms(), presets::factoryPresetCount());

    for (int i = 0; i < presets::factoryPresetCount(); ++i)
    {
        const auto name = presets::factoryPresetAt (i)->name;
        EXPECT_EQ (plugin->getProgramName (i), juce::String::fromUTF8 (name.data(), static_cast<int> (name.size())));
    }
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
}

TEST (HostedPrograms, ChangingTheProgramAppliesItsPreset)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    plugin->setCurrentProgram (2); // "Snap Gate"
    EXPECT_EQ (plugin->getCurrentProgram(), 2);
    auto state = pluginState (*plugin);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getStringAttribute ("currentPresetName"), "Snap Gate");
    EXPECT_EQ (valueOf (*state, "attack").getFloatValue(), 12.0f);
    EXPECT_EQ (valueOf (*state, "mot_sus_en").getFloatValue(), 1.0f);

    plugin->setCurrentProgram (5); // "FM Knock" plays the FM engine
    state = pluginState (*plugin);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (valueOf (*state, "syn_engine").getFloatValue(), 2.0f);
    EXPECT_EQ (valueOf (*state, "mot_sus_en").getFloatValue(), 0.0f) << "what Snap Gate set is reset first";
}

TEST (HostedPrograms, AStateRestoresEveryParameterAndTheProgramInAFreshInstance)
{
    auto original = load();
    ASSERT_NE (original, nullptr);
    original->setCurrentProgram (7); // "Cycle Sketch"

    juce::MemoryBlock saved;
    original->getStateInformation (saved);

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    const auto expected = pluginState (*original);
    const auto actual = pluginState (*restored);
    ASSERT_NE (expected, nullptr);
    ASSERT_NE (actual, nullptr);
    EXPECT_TRUE (actual->isEquivalentTo (expected.get(), false));
    EXPECT_EQ (actual->getStringAttribute ("currentPresetName"), "Cycle Sketch");
    EXPECT_EQ (valueOf (*actual, "eng_cycle_en").getFloatValue(), 1.0f);
    EXPECT_EQ (restored->getCurrentProgram(), 7);
}

TEST (HostedPrograms, ARestoreMakesEveryParameterReportTheValueTheStateHolds)
{
    // A host may set a switch to any normalised value; 0.437 reads as "off" and is saved as 0.
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    const auto& catalogue = velmora::orlune::parameters::allParameters();
    const auto parameter = [&plugin] (size_t index) { return plugin->getParameters()[static_cast<int> (index)]; };
    const auto isSwitch = [&catalogue] (size_t index)
    { return catalogue[index].kind == velmora::orlune::parameters::ParameterKind::Bool; };

    for (size_t i = 0; i < catalogue.size(); ++i)
        parameter (i)->setValue (0.437f);

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    const auto state = pluginState (*plugin);
    ASSERT_NE (state, nullptr);

    // What the state holds, normalised: a switch's plain value is its normalised value, an option
    // index counts steps between the first and the last option, and a continuous value is the
    // one the host set.
    std::vector<float> held;
    for (size_t i = 0; i < catalogue.size(); ++i)
    {
        const float plain = valueOf (*state, juce::String (catalogue[i].id)).getFloatValue();
        const auto& choices = catalogue[i].choices;
        held.push_back (isSwitch (i)            ? plain
                            : ! choices.empty() ? plain / static_cast<float> (choices.size() - 1)
                                                : parameter (i)->getValue());
    }

    for (size_t i = 0; i < catalogue.size(); ++i)
        parameter (i)->setValue (isSwitch (i) ? 0.437f : 0.9f);

    plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    for (size_t i = 0; i < catalogue.size(); ++i)
    {
        SCOPED_TRACE (catalogue[i].id);
        EXPECT_FLOAT_EQ (parameter (i)->getValue(), held[i]);
        if (isSwitch (i))
        {
            EXPECT_EQ (parameter (i)->getValue(), 0.0f);
        }
    }
}

} // namespace velmora::orlune::test
