#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmora::orlune::parameters
{

/** Writes a plain value to the parameter with this identifier through the host parameter (so the
    host is notified); the parameter limits it to its range and snaps option indices. Returns false
    when the state has no such parameter. */
bool setPlainParameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float value);

/** Writes every catalogue parameter's default, in catalogue order. Returns false at the first
    parameter missing from the state; the ones before it keep their new values. */
bool resetParametersToDefaults (juce::AudioProcessorValueTreeState& state);

} // namespace velmora::orlune::parameters
