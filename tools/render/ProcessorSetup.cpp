#include "ProcessorSetup.h"

#include "RenderOptions.h"

#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterValues.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetStorage.h"

#include <cmath>

namespace velmora::orlune::render
{
namespace
{

namespace parameters = velmora::orlune::parameters;
namespace presets = velmora::orlune::presets;

juce::String factoryPresetName (int index)
{
    const auto& name = presets::factoryPresetAt (index)->name;
    return juce::String::fromUTF8 (name.data(), static_cast<int> (name.size()));
}

juce::String factoryPresetList()
{
    juce::StringArray names;
    for (int i = 0; i < presets::factoryPresetCount(); ++i)
        names.add (juce::String (i) + " \"" + factoryPresetName (i) + "\"");
    return names.joinIntoString (", ");
}

std::optional<int> findFactoryPreset (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.containsOnly ("0123456789") && trimmed.isNotEmpty())
    {
        const int index = trimmed.getIntValue();
        return index < presets::factoryPresetCount() ? std::optional<int> (index) : std::nullopt;
    }

    for (int i = 0; i < presets::factoryPresetCount(); ++i)
        if (factoryPresetName (i).equalsIgnoreCase (trimmed))
            return i;
    return std::nullopt;
}

juce::Result applyPresetFile (OrluneAudioProcessor& processor, const juce::File& file)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("Preset file does not exist: " + file.getFullPathName());

    const auto loaded = presets::loadTamselPresetFile (processor.apvts, file);
    if (! loaded.success)
        return juce::Result::fail (loaded.errorMessage);

    processor.presetSession.setCurrentName (loaded.presetName);
    return juce::Result::ok();
}

juce::String unitsOf (const parameters::ParameterDefinition& definition)
{
    switch (definition.displayKind)
    {
        case parameters::DisplayKind::Decibels: return " dB";
        case parameters::DisplayKind::GainDecibels: return " (a linear gain factor)";
        case parameters::DisplayKind::Hertz: return " Hz";
        case parameters::DisplayKind::Milliseconds: return " ms";
        case parameters::DisplayKind::Percent: return " (a fraction)";
        case parameters::DisplayKind::Number: break;
    }
    return {};
}

/** What a parameter accepts, for error messages. */
juce::String describeRange (const parameters::ParameterDefinition& definition)
{
    if (definition.kind == parameters::ParameterKind::Bool)
        return "0 (off) or 1 (on)";

    if (definition.kind == parameters::ParameterKind::Choice)
    {
        juce::StringArray options;
        for (size_t i = 0; i < definition.choices.size(); ++i)
            options.add (juce::String (static_cast<int> (i)) + " = " + juce::String (definition.choices[i]));
        return "an option index 0 to " + juce::String (static_cast<int> (definition.choices.size()) - 1) + " ("
            + options.joinIntoString (", ") + ")";
    }

    return juce::String (definition.minValue, 6).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + " to "
        + juce::String (definition.maxValue, 6).trimCharactersAtEnd ("0").trimCharactersAtEnd (".")
        + unitsOf (definition);
}

bool isAccepted (const parameters::ParameterDefinition& definition, double value)
{
    if (definition.kind != parameters::ParameterKind::Float && value != std::floor (value))
        return false;
    // Parameters are floats: a value typed at the printed limit may round a hair past it.
    const double tolerance = 1e-6 * std::max (1.0, std::abs (static_cast<double> (definition.maxValue)));
    return value >= definition.minValue - tolerance && value <= definition.maxValue + tolerance;
}

} // namespace

juce::Result applyPresetArgument (OrluneAudioProcessor& processor, const juce::String& preset,
                                  const juce::File& workingDirectory)
{
    if (preset.trim().isEmpty())
        return juce::Result::ok();

    if (const auto index = findFactoryPreset (preset))
    {
        processor.setCurrentProgram (*index);
        return juce::Result::ok();
    }

    const auto file = workingDirectory.getChildFile (preset);
    if (file.existsAsFile() || preset.endsWithIgnoreCase (".orlune"))
        return applyPresetFile (processor, file);

    return juce::Result::fail ("Unknown preset \"" + preset + "\": not a factory preset (" + factoryPresetList()
                               + ") nor a preset file");
}

juce::Result applyParameterSetting (OrluneAudioProcessor& processor, const juce::String& id,
                                    const juce::String& valueText)
{
    const auto* definition = parameters::findParameter (id.toStdString());
    if (definition == nullptr)
        return juce::Result::fail ("Unknown parameter id \"" + id + "\"");

    const auto value = parseFiniteNumber (valueText);
    if (! value)
        return juce::Result::fail ("Value \"" + valueText + "\" for " + id + " is not a number; it takes "
                                   + describeRange (*definition));

    if (! isAccepted (*definition, *value))
        return juce::Result::fail ("Value " + valueText.trim() + " for " + id + " is outside its range: it takes "
                                   + describeRange (*definition));

    const auto clamped = juce::jlimit (definition->minValue, definition->maxValue, static_cast<float> (*value));
    parameters::setPlainParameterValue (processor.apvts, juce::String (definition->id), clamped);
    return juce::Result::ok();
}

} // namespace velmora::orlune::render
