// Checks for arbitrary bytes handed to the plug-in as a host state blob or as a preset document,
// shared by the fuzz targets (tests/fuzz) and by the test that replays their corpus on every run.
//
// Each checker owns a processor in a distinctive state (a factory program, then every parameter
// moved away from its default), restores that state before every input, feeds the input and then
// judges what happened against the documented rules:
//  - an input that must be refused changes no parameter, no preset name and no program;
//  - an input that is taken is taken whole: every parameter holds the value the input gives it;
//  - afterwards every parameter is finite and inside its range.
// A check returns a description of the first violation found, or nothing.

#pragma once

#include "plugin/PluginProcessor.h"
#include "presets/TamselPresetFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::orlune::test
{

/** Every parameter's plain value in catalogue order, with the preset name and program. */
struct ProcessorSnapshot
{
    std::vector<float> values;
    juce::String presetName;
    int program = 0;

    bool operator== (const ProcessorSnapshot& other) const;
    bool operator!= (const ProcessorSnapshot& other) const { return ! (*this == other); }
};

class BaselineProcessor
{
public:
    BaselineProcessor();

    /** Puts the processor back into the distinctive state it started in. */
    void restore();
    ProcessorSnapshot snapshot() const;
    const ProcessorSnapshot& baseline() const { return baselineSnapshot; }

    OrluneAudioProcessor processor;

private:
    std::vector<float> baselineNormalised;
    ProcessorSnapshot baselineSnapshot;
};

/** setStateInformation with arbitrary bytes. */
class StateBlobChecker
{
public:
    std::optional<std::string> check (const std::uint8_t* data, std::size_t size);

private:
    BaselineProcessor harness;
};

/** applyTamselPresetJson with arbitrary bytes as text, and loadTamselPresetFile with the same bytes
    as a file, which must agree with each other. */
class PresetDocumentChecker
{
public:
    PresetDocumentChecker();
    ~PresetDocumentChecker();

    std::optional<std::string> check (const std::uint8_t* data, std::size_t size);

    struct Schema;

private:
    std::optional<std::string> checkAgainstDocument (const juce::String& documentText, const ProcessorSnapshot& before,
                                                     const ProcessorSnapshot& after,
                                                     const velmora::orlune::presets::PresetLoadResult& result);
    std::optional<std::string> checkLoadingAsFile (const std::uint8_t* data, std::size_t size,
                                                   const ProcessorSnapshot& afterReadingText,
                                                   const velmora::orlune::presets::PresetLoadResult& result);

    BaselineProcessor harness;
    std::unique_ptr<Schema> schema;
    juce::File presetFile;
};

} // namespace velmora::orlune::test
