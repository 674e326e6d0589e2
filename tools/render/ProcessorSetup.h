#pragma once

#include "plugin/PluginProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace velmora::orlune::render
{

/** Applies a preset given as a factory preset name (any letter case), a factory index 0-8, or a
    preset file (a path to an existing file, or any argument ending in ".orlune"). An empty text
    leaves the processor as it is. A failed result says what was not found and lists the factory
    presets. */
juce::Result applyPresetArgument (OrluneAudioProcessor& processor, const juce::String& preset,
                                  const juce::File& workingDirectory);

/** Sets one parameter from the text of --set: a number in the parameter's plain units (dB, linear
    gain factor, ms, Hz or fraction), an option index, or 0/1 for a switch. Unknown identifiers,
    non-numbers and values outside the parameter's range fail with a message that says why (and
    for a range, which range). */
juce::Result applyParameterSetting (OrluneAudioProcessor& processor, const juce::String& id,
                                    const juce::String& valueText);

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
