#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::orlune::parameters
{

enum class ParameterKind : std::int32_t
{
    Float = 0,
    Bool = 1,
    Choice = 2
};

enum class DisplayKind : std::int32_t
{
    Number = 0,
    Decibels = 1,
    GainDecibels = 2,
    Hertz = 3,
    Milliseconds = 4,
    Percent = 5
};

struct ParameterDefinition
{
    std::string id;
    std::string name;
    ParameterKind kind = ParameterKind::Float;
    float defaultValue = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    DisplayKind displayKind = DisplayKind::Number;
    std::vector<std::string> choices;
    std::int32_t defaultIndex = 0;
};

/** Every parameter of the plug-in, in the order the host sees them. Built once, never changed. */
const std::vector<ParameterDefinition>& allParameters();

/** The entry with exactly this identifier, or nullptr. */
const ParameterDefinition* findParameter (std::string_view id);

/** The text shown for a plain value of a continuous parameter with this display kind. */
juce::String formatValue (DisplayKind displayKind, float value);

/** Reads a typed text in the units formatValue shows and returns the plain value, clamped to
    [minValue, maxValue]. */
float parseValue (DisplayKind displayKind, const juce::String& text, float minValue, float maxValue);

std::unique_ptr<juce::RangedAudioParameter> createJuceParameter (const ParameterDefinition& definition);

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace velmora::orlune::parameters
