#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace velmora::orlune::presets
{

/** One parameter value of a factory preset, in the parameter's plain units (dB, linear gain factor,
    ms, Hz, fraction, option index or 0/1). */
struct ParameterOverride
{
    std::string_view parameterId;
    float value = 0.0f;
};

/** A read-only view of a constant array of overrides. */
struct ParameterOverrideList
{
    const ParameterOverride* data = nullptr;
    std::size_t count = 0;

    constexpr const ParameterOverride* begin() const noexcept { return data; }
    constexpr const ParameterOverride* end() const noexcept { return data + count; }
    constexpr std::size_t size() const noexcept { return count; }
    constexpr bool empty() const noexcept { return count == 0; }
};

struct FactoryPresetDefinition
{
    std::string_view name;
    ParameterOverrideList overrides;
};

/** The number of built-in presets (9). */
int factoryPresetCount() noexcept;

/** The built-in preset at index, or nullptr when index is outside 0..factoryPresetCount() - 1. */
const FactoryPresetDefinition* factoryPresetAt (int index) noexcept;

/** The index of the factory preset named nameOrIndex in any case, or given by its index (decimal
    digits); surrounding white space is ignored. Nothing for an unknown name or an index out of
    range. */
std::optional<int> findFactoryPreset (const juce::String& nameOrIndex);

/** Resets every parameter of the catalogue to its default, then writes the preset's overrides, each
    through the host parameter so the host is notified. Returns false, writing nothing, for an index
    out of range; returns false part-way if a parameter is missing from the state. */
bool applyFactoryPreset (juce::AudioProcessorValueTreeState& state, int index);

} // namespace velmora::orlune::presets
