#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <utility>
#include <vector>

namespace velmora::orlune::presets
{

/** The outcome of reading a preset document. presetName is empty on failure; errorMessage is empty
    on success. */
struct PresetLoadResult
{
    bool success = false;
    juce::String presetName;
    juce::String errorMessage;
};

/** The current parameter state as a single-line JSON preset document, in the layout shared with the
    companion application (linear gains, option indices, one object per motion lane). The engine
    cycling parameters are not part of it. */
juce::String createTamselPresetJson (const juce::AudioProcessorValueTreeState& state, const juce::String& name);

/** Checks the whole document first; only when it is valid resets every parameter to its default and
    writes the document's values. A document with any format error changes nothing. */
PresetLoadResult applyTamselPresetJson (juce::AudioProcessorValueTreeState& state, const juce::String& jsonText);

/** The deepest nesting of arrays and objects a preset document may have. A preset needs three
    levels; the limit keeps the framework's JSON reader, which recurses once per level, far from the
    end of a thread's stack. */
inline constexpr int maxPresetJsonDepth = 64;

/** The parsed document, or void when the text is not JSON or is nested deeper than
    maxPresetJsonDepth. */
juce::var parsePresetJson (const juce::String& jsonText);

/** A document's values by parameter identifier, in the order they are applied, each as written: the
    parameter limits a value to its range when it is applied. */
using PresetValues = std::vector<std::pair<juce::String, float>>;

/** The values a parsed document holds (absent lane members as their defaults); nothing, with error
    set, when the document has a format error. */
std::optional<PresetValues> readPresetValues (const juce::var& document, juce::String& error);

/** The "name" member of a parsed document when the document is an object and "name" is a JSON string,
    otherwise nothing. Characters outside the Basic Multilingual Plane, which JSON writers escape as a
    pair of UTF-16 surrogates, come back whole. */
std::optional<juce::String> readPresetDocumentName (const juce::var& document);

} // namespace velmora::orlune::presets
