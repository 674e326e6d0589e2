#include "parameters/ParameterValues.h"

#include "parameters/ParameterDefinitions.h"

namespace velmora::orlune::parameters
{

bool setPlainParameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float value)
{
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr)
        return false;

    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    return true;
}

bool resetParametersToDefaults (juce::AudioProcessorValueTreeState& state)
{
    for (const auto& definition : allParameters())
        if (! setPlainParameterValue (state, juce::String (definition.id), definition.defaultValue))
            return false;

    return true;
}

} // namespace velmora::orlune::parameters
