#include "ParameterText.h"

#include "RenderOptions.h"

#include <cmath>
#include <vector>

namespace velmora::orlune::render
{
namespace
{

namespace parameters = velmora::orlune::parameters;
using parameters::DisplayKind;
using parameters::ParameterDefinition;
using parameters::ParameterKind;

constexpr const char* listHint = " (orlune-render --list-params lists every parameter)";

/** Shown to two decimals; adding 0 turns a rounded -0 into 0. */
juce::String rounded (double value) { return number (std::round (value * 100.0) / 100.0 + 0.0); }

juce::String decibelsOfGain (double gain) { return rounded (20.0 * std::log10 (gain)); }

/** The unit a value of this display kind may carry on the command line. */
juce::String unitOf (DisplayKind displayKind)
{
    switch (displayKind)
    {
        case DisplayKind::Decibels:
        case DisplayKind::GainDecibels: return "dB";
        case DisplayKind::Hertz: return "Hz";
        case DisplayKind::Milliseconds: return "ms";
        case DisplayKind::Percent: return "%";
        case DisplayKind::Number: break;
    }
    return {};
}

/** The plain value of a number typed with the parameter's unit. */
double fromUnit (DisplayKind displayKind, double typed)
{
    if (displayKind == DisplayKind::GainDecibels)
        return std::pow (10.0, typed / 20.0);
    if (displayKind == DisplayKind::Percent)
        return typed / 100.0;
    return typed;
}

juce::String withUnit (const juce::String& text, DisplayKind displayKind)
{
    const auto unit = unitOf (displayKind);
    return unit.isEmpty() ? text : text + " " + unit;
}

juce::String choiceList (const ParameterDefinition& definition)
{
    juce::StringArray options;
    for (size_t i = 0; i < definition.choices.size(); ++i)
        options.add (juce::String (static_cast<int> (i)) + " = " + juce::String (definition.choices[i]));
    return options.joinIntoString (", ");
}

/** What a parameter takes: "-15 to 15 dB", "-12 to 12 dB, or 0.251189 to 3.981072 as a factor". */
juce::String describeRange (const ParameterDefinition& definition)
{
    const double low = definition.minValue;
    const double high = definition.maxValue;
    switch (definition.kind)
    {
        case ParameterKind::Bool: return "0 (off) or 1 (on)";
        case ParameterKind::Choice: return "an option index 0 to " + number (high);
        case ParameterKind::Float: break;
    }

    if (definition.displayKind == DisplayKind::GainDecibels)
        return decibelsOfGain (low) + " to " + decibelsOfGain (high) + " dB, or " + number (low) + " to "
            + number (high) + " as a factor";
    if (definition.displayKind == DisplayKind::Percent)
        return number (low) + " to " + number (high) + ", or " + rounded (low * 100.0) + " to " + rounded (high * 100.0)
            + " %";
    return withUnit (number (low) + " to " + number (high), definition.displayKind);
}

juce::String whatItTakes (const ParameterDefinition& definition)
{
    const auto choices =
        definition.kind == ParameterKind::Choice ? " (" + choiceList (definition) + ")" : juce::String();
    return "it takes " + describeRange (definition) + choices + listHint;
}

bool isAccepted (const ParameterDefinition& definition, double value)
{
    if (definition.kind != ParameterKind::Float && value != std::floor (value))
        return false;
    // Parameters are floats, and the ranges are printed rounded: a value typed at a printed limit
    // may lie a hair past it.
    const double tolerance = 1e-6 * std::max (1.0, std::abs (static_cast<double> (definition.maxValue)));
    return value >= definition.minValue - tolerance && value <= definition.maxValue + tolerance;
}

juce::String padded (const juce::String& text, int width)
{
    return text + juce::String::repeatedString (" ", std::max (0, width - text.length()));
}

} // namespace

juce::String number (double value)
{
    return juce::String (value + 0.0, 6).trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
}

ParameterReading readParameterValue (const ParameterDefinition& definition, const juce::String& text)
{
    auto typed = text.trim();
    const auto unit = unitOf (definition.displayKind);
    const bool hasUnit =
        definition.kind == ParameterKind::Float && unit.isNotEmpty() && typed.endsWithIgnoreCase (unit);
    if (hasUnit)
        typed = typed.dropLastCharacters (unit.length()).trimEnd();

    const auto parsed = parseFiniteNumber (typed);
    if (! parsed)
        return { std::nullopt,
                 "Value \"" + text + "\" for " + juce::String (definition.id) + " is not a number; "
                     + whatItTakes (definition) };

    const double value = hasUnit ? fromUnit (definition.displayKind, *parsed) : *parsed;
    if (const auto error = checkParameterValue (definition, value, text.trim()); error.isNotEmpty())
        return { std::nullopt, error };
    return { juce::jlimit (definition.minValue, definition.maxValue, static_cast<float> (value)), {} };
}

juce::String checkParameterValue (const ParameterDefinition& definition, double value, const juce::String& valueText)
{
    if (isAccepted (definition, value))
        return {};
    return "Value " + valueText + " for " + juce::String (definition.id)
        + " is outside its range: " + whatItTakes (definition);
}

juce::String describeValue (const ParameterDefinition& definition, float value)
{
    switch (definition.kind)
    {
        case ParameterKind::Bool: return value >= 0.5f ? "1 (on)" : "0 (off)";
        case ParameterKind::Choice:
        {
            const auto index =
                juce::jlimit (0, static_cast<int> (definition.choices.size()) - 1, juce::roundToInt (value));
            return juce::String (index) + " (" + juce::String (definition.choices[static_cast<size_t> (index)]) + ")";
        }
        case ParameterKind::Float: break;
    }

    if (definition.displayKind == DisplayKind::GainDecibels)
        return decibelsOfGain (value) + " dB (" + number (value) + ")";
    if (definition.displayKind == DisplayKind::Percent)
        return number (value) + " (" + rounded (value * 100.0) + " %)";
    return withUnit (number (value), definition.displayKind);
}

juce::String parameterListing()
{
    struct Row
    {
        juce::String id, name, range, defaultValue, choices;
    };
    std::vector<Row> rows { { "ID", "NAME", "RANGE", "DEFAULT", {} } };
    for (const auto& definition : parameters::allParameters())
        rows.push_back ({ definition.id, definition.name, describeRange (definition),
                          describeValue (definition, definition.defaultValue),
                          definition.kind == ParameterKind::Choice ? choiceList (definition) : juce::String() });

    int idWidth = 0, nameWidth = 0, rangeWidth = 0;
    for (const auto& row : rows)
    {
        idWidth = std::max (idWidth, row.id.length() + 2);
        nameWidth = std::max (nameWidth, row.name.length() + 2);
        rangeWidth = std::max (rangeWidth, row.range.length() + 2);
    }

    juce::String text =
        "Parameters for --set ID=VALUE, in plain units: gains in dB (output_gain=-3dB) or as\n"
        "linear factors, fractions also in percent (dry_wet=50%), options by index, switches 0 or 1.\n\n";
    for (const auto& row : rows)
    {
        text << padded (row.id, idWidth) << padded (row.name, nameWidth) << padded (row.range, rangeWidth)
             << row.defaultValue << "\n";
        if (row.choices.isNotEmpty())
            text << juce::String::repeatedString (" ", idWidth) << "options: " << row.choices << "\n";
    }
    return text;
}

juce::String unknownParameterMessage (const juce::String& id)
{
    return "Unknown parameter id \"" + id + "\"" + listHint;
}

} // namespace velmora::orlune::render
