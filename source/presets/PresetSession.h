#pragma once

#include "presets/PresetStorage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace velmora::orlune::presets
{

/** The presets of one plug-in instance: which preset is current, by name and as the host's
    program, and every way of changing it (host programs, a restored state, the editor's preset
    bar). Whenever the current name may have changed it calls onProgramChanged, so the host can be
    told from one place. Message thread only. */
class PresetSession
{
public:
    PresetSession (juce::AudioProcessorValueTreeState& state, std::function<void()> onProgramChanged);

    /** The name of the preset last applied, saved or restored; "Init" at first. */
    const juce::String& currentName() const noexcept { return name; }

    /** The factory program of that name, or 0 when no factory preset has it. */
    int currentProgram() const noexcept { return program; }

    /** Names the current preset (trimmed, "Untitled" when empty) and selects the factory program
        of that name, or program 0. */
    void setCurrentName (const juce::String& newName);

    /** Applies factory preset index and makes it current. False, changing nothing, for an index
        out of range. */
    bool selectProgram (int index);

    /** The editor's choice of a factory preset: selectProgram, and records it as the last used. */
    bool chooseFactoryPreset (int index);

    /** Reads and applies a user preset file, and on success makes it current under the name the
        document holds (fallbackName when it holds none) and records it as the last used. The
        result carries the name used. */
    PresetLoadResult loadUserPreset (const juce::File& file, const juce::String& fallbackName);

    /** The name of another preset whose file saving under this name would replace (names that
        differ only in characters a file name drops share one file), or an empty string. */
    juce::String presetReplacedBySaving (const juce::String& presetName) const;

    /** Saves the current state as a user preset, replacing a file of that name, and on success
        makes it current and records it as the last used. */
    PresetSaveResult save (const juce::String& presetName);

    /** The name of factory preset index, or an empty string out of range. */
    static juce::String programName (int index);

    /** The presets to choose from: the user's, then the factory presets. */
    static std::vector<PresetLibraryEntry> library();

    /** The folder user presets are saved in and loaded from by default. */
    static juce::File userPresetsFolder();

    /** The name of the file a preset of this name is saved in. */
    static juce::String fileNameFor (const juce::String& presetName);

private:
    void makeCurrentAndRecord (const juce::String& presetName);

    juce::AudioProcessorValueTreeState& state;
    std::function<void()> onProgramChanged;
    juce::String name { "Init" };
    int program = 0;
};

} // namespace velmora::orlune::presets
