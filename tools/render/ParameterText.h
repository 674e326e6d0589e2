#pragma once

#include "parameters/ParameterDefinitions.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace velmora::orlune::render
{

/** A number with up to six decimals and no trailing zeros. */
juce::String number (double value);

/** A value read from the command line: the parameter's plain value, or why there is none. */
struct ParameterReading
{
    std::optional<float> value;
    juce::String error;
};

/** Reads the text of --set ID=VALUE for this parameter: a number in the parameter's plain units,
    which may carry its unit ("dB", "Hz", "ms"); a gain also in dB ("-3dB") beside a linear factor,
    a fraction also in percent ("50%"); an option by its index, a switch 0 or 1. A non-number or a
    value outside the range fails with a message that says what the parameter takes. */
ParameterReading readParameterValue (const parameters::ParameterDefinition& definition, const juce::String& text);

/** The message for a value outside the parameter's range (or not a whole number where one is
    needed), as --set reports it; empty when the parameter takes the value. */
juce::String checkParameterValue (const parameters::ParameterDefinition& definition, double value,
                                  const juce::String& valueText);

/** A plain value as --list-params shows it: "-3 dB", "0.707946 (-3 dB)", "2 (FM)", "on". */
juce::String describeValue (const parameters::ParameterDefinition& definition, float value);

/** Every parameter of the catalogue: id, name, range with unit, default, and the options of a
    choice with their indices. */
juce::String parameterListing();

/** The message for an identifier that names no parameter. */
juce::String unknownParameterMessage (const juce::String& id);

} // namespace velmora::orlune::render
