#include "support/HostedPlugin.h"

namespace orlune::test
{

std::unique_ptr<juce::PluginDescription> describeBuiltVst3()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, ORLUNE_VST3_BUNDLE);

    if (types.size() != 1)
        return nullptr;

    return std::make_unique<juce::PluginDescription> (*types[0]);
}

std::unique_ptr<juce::AudioPluginInstance> loadBuiltVst3 (juce::String& error, double sampleRate, int blockSize)
{
    const auto description = describeBuiltVst3();
    if (description == nullptr)
    {
        error = "no plug-in found in " ORLUNE_VST3_BUNDLE;
        return nullptr;
    }

    juce::VST3PluginFormat format;
    return format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
}

} // namespace orlune::test
