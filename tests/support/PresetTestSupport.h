// Helpers shared by the preset tests: reading and disturbing the processor's parameter state, and
// a temporary folder that is removed again.

#pragma once

#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterValues.h"
#include "presets/FactoryPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velmora::orlune::test
{

inline float plainValue (const juce::AudioProcessorValueTreeState& state, const std::string& id)
{
    const auto* value = state.getRawParameterValue (juce::String (id));
    EXPECT_NE (value, nullptr) << id;
    return value != nullptr ? value->load() : std::nanf ("");
}

/** Every parameter's plain value, in catalogue order. */
inline std::vector<float> snapshotValues (const juce::AudioProcessorValueTreeState& state)
{
    std::vector<float> values;
    for (const auto& definition : parameters::allParameters())
        values.push_back (plainValue (state, definition.id));

    return values;
}

/** The end of the parameter's range further from its default, so no parameter stays at its default. */
inline float farFromDefault (const parameters::ParameterDefinition& definition)
{
    const auto belowDefault = definition.defaultValue - definition.minValue;
    const auto aboveDefault = definition.maxValue - definition.defaultValue;
    return belowDefault > aboveDefault ? definition.minValue : definition.maxValue;
}

inline void moveEveryParameterAwayFromDefault (juce::AudioProcessorValueTreeState& state)
{
    for (const auto& definition : parameters::allParameters())
        ASSERT_TRUE (
            parameters::setPlainParameterValue (state, juce::String (definition.id), farFromDefault (definition)));
}

/** Expects a plain value up to the rounding of the parameter's normalised 0..1 storage. */
inline void expectPlainValue (const juce::AudioProcessorValueTreeState& state, const std::string& id, float expected)
{
    const auto* definition = parameters::findParameter (id);
    ASSERT_NE (definition, nullptr) << id;
    const auto tolerance = 1.0e-6f * (definition->maxValue - definition->minValue);
    EXPECT_NEAR (plainValue (state, id), expected, tolerance) << id;
}

/** A fresh, empty folder in the temporary directory, deleted with everything in it afterwards. */
class ScopedTemporaryFolder
{
public:
    ScopedTemporaryFolder() { folder.createDirectory(); }
    ~ScopedTemporaryFolder()
    {
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }

    ScopedTemporaryFolder (const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator= (const ScopedTemporaryFolder&) = delete;

    const juce::File& get() const { return folder; }

private:
    juce::File folder { juce::File::createTempFile ("orlune-preset-test") };
};

} // namespace velmora::orlune::test
