#pragma once

#include "presets/TamselPresetFormat.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace velmora::orlune::presets
{

/** One entry of the preset library: a user preset file or a factory preset. */
struct PresetLibraryEntry
{
    juce::String name;
    juce::File file; // the preset file of a user entry; empty for a factory entry
    bool isFactory = false;
    int factoryIndex = -1; // 0..8 for a factory entry, -1 for a user entry
};

/** The outcome of saving a preset file. file is the target whenever writing was attempted, and empty
    when the folder could not be created; errorMessage is empty on success. */
struct PresetSaveResult
{
    bool success = false;
    juce::File file;
    juce::String errorMessage;
};

/** The application-data folder shared with the companion application (not created here). */
juce::File getTamselAppDataDirectory();

/** The user preset folder inside the application-data folder (not created here). */
juce::File getTamselUserPresetsDirectory();

/** The file name for a preset name: the characters " * / : < > ? \ | dropped, surrounding white space
    trimmed, "Untitled" when nothing is left, and the extension ".orlune" appended. */
juce::String sanitizeTamselPresetFileName (const juce::String& presetName);

/** The file a preset of this name is saved to: the sanitised name directly inside folder (also when
    the name starts with "~", which File::getChildFile would read as a home-relative path). */
juce::File getTamselPresetFile (const juce::File& folder, const juce::String& presetName);

/** Writes the current parameter state as a preset document into folder (created if missing), under
    the sanitised name, replacing an existing file of that name. The file is written beside the
    target under a temporary name first and then moved over it, so a failed save leaves the previous
    file as it was. */
PresetSaveResult saveTamselPresetFile (const juce::AudioProcessorValueTreeState& state, const juce::String& presetName,
                                       const juce::File& folder);

/** Reads a preset file and applies it (see applyTamselPresetJson). */
PresetLoadResult loadTamselPresetFile (juce::AudioProcessorValueTreeState& state, const juce::File& file);

/** Records the name of the preset last used, beside the user preset folder. True when written. */
bool saveLastUsedPresetName (const juce::String& presetName);

/** The recorded name of the preset last used, or an empty string. */
juce::String loadLastUsedPresetName();

/** Every "*.orlune" file directly inside folder (extension in any case, hidden files included),
    named by the name stored in it or else by its file name, sorted by name. */
std::vector<PresetLibraryEntry> listTamselUserPresets (const juce::File& folder);

/** The sorted user presets of folder followed by the nine factory presets, sorted by name. */
std::vector<PresetLibraryEntry> listPresetLibrary (const juce::File& userPresetFolder);

} // namespace velmora::orlune::presets
