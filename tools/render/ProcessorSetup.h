#pragma once

#include "plugin/PluginProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace velmora::orlune::render
{

/** What applying a preset argument did, for the summary. */
struct AppliedPreset
{
    juce::String description;   // "\"Punchy Drums\"", or the preset file and the name stored in it
    juce::StringArray warnings; // values of a preset file outside their ranges, and how they were loaded
};

/** Applies a preset given as a factory preset name (any letter case), a factory index, or a preset
    file (a path to an existing file, or any argument ending in ".orlune"); an empty text applies
    none, which leaves "Init". A failed result says what was not found and where the factory
    presets are listed. A preset file loads as the plug-in loads it (values outside their ranges
    held at the nearer limit), and each such value is reported in applied.warnings. */
juce::Result applyPresetArgument (OrluneAudioProcessor& processor, const juce::String& preset,
                                  const juce::File& workingDirectory, AppliedPreset& applied);

/** Sets one parameter from the text of --set (see readParameterValue). Unknown identifiers,
    non-numbers and values outside the parameter's range fail with a message that says why and
    where the parameters are listed. */
juce::Result applyParameterSetting (OrluneAudioProcessor& processor, const juce::String& id,
                                    const juce::String& valueText);

/** The factory presets with their indices, as --list-presets prints them. */
juce::String presetListing();

/** A play head that reports a fixed tempo, as a host's transport would. */
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead (double bpmToReport) : bpm (bpmToReport) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }

private:
    double bpm;
};

} // namespace velmora::orlune::render
