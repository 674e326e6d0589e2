#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace velmora::orlune::test
{

/** Loads the built bundle as a host would, through JUCE's plug-in hosting. Returns null and fills
    error when it cannot be loaded. The environment variable ORLUNE_VST3_BUNDLE points the hosted
    tests at another copy of the bundle, such as an installed one. */
std::unique_ptr<juce::AudioPluginInstance> loadBuiltVst3 (juce::String& error, double sampleRate = 48000.0,
                                                          int blockSize = 512);

/** The description the host reads from the built VST3 bundle. */
std::unique_ptr<juce::PluginDescription> describeBuiltVst3();

} // namespace velmora::orlune::test
