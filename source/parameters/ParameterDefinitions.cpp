#include "parameters/ParameterDefinitions.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace velmora::orlune::parameters
{
namespace
{

constexpr std::size_t parameterCount = 65;

ParameterDefinition floatParam (std::string id, std::string name, float defaultValue,
                                float minValue, float maxValue, DisplayKind displayKind)
{
    ParameterDefinition definition;
    definition.id = std::move (id);
    definition.name = std::move (name);
    definition.kind = ParameterKind::Float;
    definition.defaultValue = defaultValue;
    definition.minValue = minValue;
    definition.maxValue = maxValue;
    definition.displayKind = displayKind;
    return definition;
}

ParameterDefinition choiceParam (std::string id, std::string name,
                                 std::vector<std::string> choices, std::int32_t defaultIndex)
{
    ParameterDefinition definition;
    definition.id = std::move (id);
    definition.name = std::move (name);
    definition.kind = ParameterKind::Choice;
    definition.defaultValue = static_cast<float> (defaultIndex);
    definition.minValue = 0.0f;
    definition.maxValue = static_cast<float> (choices.size()) - 1.0f;
    definition.displayKind = DisplayKind::Number;
    definition.choices = std::move (choices);
    definition.defaultIndex = defaultIndex;
    return definition;
}

ParameterDefinition boolParam (std::string id, std::string name)
{
    ParameterDefinition definition;
    definition.id = std::move (id);
    definition.name = std::move (name);
    definition.kind = ParameterKind::Bool;
    definition.defaultValue = 0.0f;
    definition.minValue = 0.0f;
    definition.maxValue = 1.0f;
    definition.displayKind = DisplayKind::Number;
    return definition;
}

void addMotionParameterGroup (std::vector<ParameterDefinition>& list, const std::string& prefix,
                              const std::string& label)
{
    list.push_back (boolParam (prefix + "_en", label + " Motion"));
    list.push_back (choiceParam (prefix + "_rate", label + " Rate",
                                 { "4 bars", "2 bars", "1 bar", "1/2", "1/4", "1/8", "1/16",
                                   "1/32", "1/4T", "1/8T", "1/16T", "1/4D", "1/8D" },
                                 5));
    list.push_back (floatParam (prefix + "_depth", label + " Depth", 0.5f, 0.0f, 1.0f,
                                DisplayKind::Percent));
    list.push_back (choiceParam (prefix + "_shape", label + " Shape",
                                 { "Sine", "Triangle", "Saw", "Square", "S&H" }, 0));
}

std::vector<ParameterDefinition> buildCatalogue()
{
    constexpr float minus24Db = 0.063095734f;
    constexpr float plus12Db = 3.9810717f;
    constexpr float minus12Db = 0.25118864f;
    constexpr float minus60Db = 0.001f;

    std::vector<ParameterDefinition> list;
    list.reserve (parameterCount);

    list.push_back (floatParam ("attack", "Attack", 0.0f, -15.0f, 15.0f, DisplayKind::Decibels));
    list.push_back (floatParam ("sustain", "Sustain", 0.0f, -24.0f, 24.0f, DisplayKind::Decibels));
    list.push_back (floatParam ("body_gain", "Body Gain", 1.0f, minus24Db, plus12Db, DisplayKind::GainDecibels));
    list.push_back (floatParam ("body_tilt", "Body Tilt", 0.0f, -12.0f, 12.0f, DisplayKind::Decibels));
    list.push_back (floatParam ("body_damp", "Damping", 0.0f, 0.0f, 1.0f, DisplayKind::Percent));
    list.push_back (choiceParam ("syn_engine", "Engine",
                                 { "Noise", "Impulse", "FM", "Waveshape", "Additive", "Air", "Click" }, 0));
    list.push_back (boolParam ("eng_cycle_en", "Engine Cycle"));
    list.push_back (choiceParam ("eng_cycle_mode", "Cycle Mode", { "Sequential", "Random", "Ping-Pong" }, 0));
    list.push_back (choiceParam ("eng_cycle_hold", "Cycle Hold", { "1", "2", "4", "8" }, 0));
    list.push_back (floatParam ("syn_level", "Synth Level", minus60Db, minus60Db, plus12Db, DisplayKind::GainDecibels));
    list.push_back (floatParam ("syn_decay", "Synth Decay", 0.5f, 0.1f, 1.0f, DisplayKind::Number));
    list.push_back (floatParam ("syn_noise_dur", "Noise Duration", 50.0f, 5.0f, 500.0f, DisplayKind::Milliseconds));
    list.push_back (floatParam ("syn_imp_freq", "Impulse Freq", 1000.0f, 100.0f, 10000.0f, DisplayKind::Hertz));
    list.push_back (floatParam ("syn_imp_res", "Impulse Resonance", 0.7f, 0.0f, 0.995f, DisplayKind::Percent));
    list.push_back (floatParam ("syn_fm_ratio", "FM Ratio", 2.0f, 0.5f, 16.0f, DisplayKind::Number));
    list.push_back (floatParam ("syn_fm_index", "FM Index", 3.0f, 0.0f, 10.0f, DisplayKind::Number));
    list.push_back (floatParam ("syn_ws_drive", "WS Drive", 4.0f, 1.0f, 20.0f, DisplayKind::Number));
    list.push_back (floatParam ("syn_ws_tone", "WS Tone", 0.5f, 0.0f, 1.0f, DisplayKind::Percent));
    list.push_back (floatParam ("syn_add_bright", "Add Brightness", 0.5f, 0.0f, 1.0f, DisplayKind::Percent));
    list.push_back (floatParam ("syn_add_inharm", "Add Inharmonicity", 0.0f, 0.0f, 1.0f, DisplayKind::Percent));
    list.push_back (floatParam ("syn_air_freq", "Air Freq", 2000.0f, 100.0f, 8000.0f, DisplayKind::Hertz));
    list.push_back (floatParam ("syn_air_bw", "Air Bandwidth", 0.5f, 0.0f, 1.0f, DisplayKind::Percent));
    list.push_back (floatParam ("syn_click_pitch", "Click Pitch", 150.0f, 50.0f, 500.0f, DisplayKind::Hertz));
    list.push_back (floatParam ("syn_click_sweep", "Click Sweep", 0.5f, 0.0f, 1.0f, DisplayKind::Percent));
    list.push_back (floatParam ("dry_wet", "Dry/Wet", 1.0f, 0.0f, 1.0f, DisplayKind::Percent));
    list.push_back (floatParam ("output_gain", "Output Gain", 1.0f, minus12Db, plus12Db, DisplayKind::GainDecibels));

    addMotionParameterGroup (list, "mot_atk", "Attack");
    addMotionParameterGroup (list, "mot_sus", "Sustain");
    addMotionParameterGroup (list, "mot_bgain", "Body Gain");
    addMotionParameterGroup (list, "mot_btilt", "Body Tilt");
    addMotionParameterGroup (list, "mot_bdamp", "Body Damp");
    addMotionParameterGroup (list, "mot_slevel", "Synth Level");
    addMotionParameterGroup (list, "mot_sdecay", "Synth Decay");
    addMotionParameterGroup (list, "mot_spa", "Synth Param A");
    addMotionParameterGroup (list, "mot_spb", "Synth Param B");

    list.push_back (floatParam ("env_sens", "Env Sensitivity", 0.5f, 0.0f, 1.0f, DisplayKind::Percent));
    list.push_back (floatParam ("env_attack", "Env Attack", 10.0f, 1.0f, 100.0f, DisplayKind::Milliseconds));
    list.push_back (floatParam ("env_release", "Env Release", 100.0f, 10.0f, 500.0f, DisplayKind::Milliseconds));
    return list;
}

float gainToDecibelsForDisplay (float gain)
{
    const float decibels = gain > 0.0f ? 20.0f * std::log10 (gain) : -100.0f;
    return decibels > -100.0f ? decibels : -100.0f; // also catches NaN
}

} // namespace

const std::vector<ParameterDefinition>& allParameters()
{
    static const std::vector<ParameterDefinition> catalogue = buildCatalogue();
    return catalogue;
}

const ParameterDefinition* findParameter (std::string_view id)
{
    for (const auto& definition : allParameters())
        if (definition.id == id)
            return &definition;

    return nullptr;
}

juce::String formatValue (DisplayKind displayKind, float value)
{
    switch (displayKind)
    {
        case DisplayKind::Number:       return juce::String (value, std::abs (value) >= 1.0f ? 1 : 2);
        case DisplayKind::Decibels:     return juce::String (value, 1) + " dB";
        case DisplayKind::GainDecibels: return juce::String (gainToDecibelsForDisplay (value), 1) + " dB";
        case DisplayKind::Hertz:        return juce::String (value, 0) + " Hz";
        case DisplayKind::Milliseconds: return juce::String (value, 1) + " ms";
        // Adding 0 turns a rounded -0 into 0, so tiny negative inputs never show "-0%".
        case DisplayKind::Percent:      return juce::String (std::round (value * 100.0f) + 0.0f, 0) + "%";
    }

    return juce::String (value, 0);
}

float parseValue (DisplayKind displayKind, const juce::String& text, float minValue, float maxValue)
{
    const float number = text.trim().getFloatValue();
    float value = number;

    if (displayKind == DisplayKind::GainDecibels)
        value = std::pow (10.0f, number / 20.0f);
    else if (displayKind == DisplayKind::Percent)
        value = number / 100.0f;

    if (! std::isfinite (value))
        return value > 0.0f ? maxValue : minValue;

    return juce::jlimit (minValue, maxValue, value);
}

std::unique_ptr<juce::RangedAudioParameter> createJuceParameter (const ParameterDefinition& definition)
{
    const juce::ParameterID parameterId { juce::String (definition.id), 1 };
    const juce::String name (definition.name);

    switch (definition.kind)
    {
        case ParameterKind::Bool:
            return std::make_unique<juce::AudioParameterBool> (parameterId, name, definition.defaultValue >= 0.5f);

        case ParameterKind::Choice:
        {
            juce::StringArray choices;
            for (const auto& choice : definition.choices)
                choices.add (juce::String (choice));

            return std::make_unique<juce::AudioParameterChoice> (parameterId, name, choices, definition.defaultIndex);
        }

        case ParameterKind::Float:
        {
            const auto displayKind = definition.displayKind;
            const auto minValue = definition.minValue;
            const auto maxValue = definition.maxValue;
            const auto attributes = juce::AudioParameterFloatAttributes()
                .withStringFromValueFunction ([displayKind] (float value, int) { return formatValue (displayKind, value); })
                .withValueFromStringFunction ([displayKind, minValue, maxValue] (const juce::String& text)
                                              { return parseValue (displayKind, text, minValue, maxValue); });

            return std::make_unique<juce::AudioParameterFloat> (
                parameterId, name,
                juce::NormalisableRange<float> (definition.minValue, definition.maxValue, 0.0f, 1.0f),
                definition.defaultValue, attributes);
        }
    }

    throw std::logic_error ("Unhandled parameter kind");
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    const auto& catalogue = allParameters();
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    parameters.reserve (catalogue.size());

    for (const auto& definition : catalogue)
        parameters.push_back (createJuceParameter (definition));

    return { parameters.begin(), parameters.end() };
}

} // namespace velmora::orlune::parameters
