#include "support/HostedPlugin.h"

namespace velmora::orlune::test
{

namespace
{

/** The built bundle, or the one ORLUNE_VST3_BUNDLE names in the environment (an installed copy). */
juce::String vst3BundlePath()
{
    return juce::SystemStats::getEnvironmentVariable ("ORLUNE_VST3_BUNDLE", ORLUNE_VST3_BUNDLE);
}

} // namespace

std::unique_ptr<juce::PluginDescription> describeBuiltVst3()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, vst3BundlePath());

    if (types.size() != 1)
        return nullptr;

    return std::make_unique<juce::PluginDescription> (*types[0]);
}

std::unique_ptr<juce::AudioPluginInstance> loadBuiltVst3 (juce::String& error, double sampleRate, int blockSize)
{
    const auto description = describeBuiltVst3();
    if (description == nullptr)
    {
        error = "no plug-in found in " + vst3BundlePath();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    return format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
}

} // namespace velmora::orlune::test
