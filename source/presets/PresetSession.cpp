#include "presets/PresetSession.h"

#include "presets/FactoryPresets.h"

#include <utility>

namespace velmora::orlune::presets
{

PresetSession::PresetSession (juce::AudioProcessorValueTreeState& parameterState, std::function<void()> programChanged)
    : state (parameterState), onProgramChanged (std::move (programChanged))
{
}

void PresetSession::setCurrentName (const juce::String& newName)
{
    const auto trimmed = newName.trim();
    name = trimmed.isEmpty() ? juce::String ("Untitled") : trimmed;
    program = 0;

    for (int i = 0; i < factoryPresetCount(); ++i)
    {
        if (programName (i) == name)
        {
            program = i;
            break;
        }
    }

    if (onProgramChanged)
        onProgramChanged();
}

bool PresetSession::selectProgram (int index)
{
    if (! applyFactoryPreset (state, index))
        return false;

    setCurrentName (programName (index));
    return true;
}

bool PresetSession::chooseFactoryPreset (int index)
{
    const auto applied = selectProgram (index);
    saveLastUsedPresetName (programName (index));
    return applied;
}

PresetLoadResult PresetSession::loadUserPreset (const juce::File& file, const juce::String& fallbackName)
{
    auto result = loadTamselPresetFile (state, file);
    if (! result.success)
        return result;

    if (result.presetName.isEmpty())
        result.presetName = fallbackName;

    makeCurrentAndRecord (result.presetName);
    return result;
}

juce::String PresetSession::presetReplacedBySaving (const juce::String& presetName) const
{
    const auto folder = userPresetsFolder();
    const auto target = getTamselPresetFile (folder, presetName);

    if (! target.existsAsFile())
        return {};

    for (const auto& entry : listTamselUserPresets (folder))
        if (entry.file == target)
            return entry.name == presetName ? juce::String() : entry.name;

    return {};
}

PresetSaveResult PresetSession::save (const juce::String& presetName)
{
    auto result = saveTamselPresetFile (state, presetName, userPresetsFolder());
    if (result.success)
        makeCurrentAndRecord (presetName);

    return result;
}

juce::String PresetSession::programName (int index)
{
    if (const auto* preset = factoryPresetAt (index))
        return juce::String::fromUTF8 (preset->name.data(), static_cast<int> (preset->name.size()));

    return {};
}

void PresetSession::makeCurrentAndRecord (const juce::String& presetName)
{
    setCurrentName (presetName);
    saveLastUsedPresetName (presetName);
}

std::vector<PresetLibraryEntry> PresetSession::library() { return listPresetLibrary (userPresetsFolder()); }

juce::File PresetSession::userPresetsFolder() { return getTamselUserPresetsDirectory(); }

juce::String PresetSession::fileNameFor (const juce::String& presetName)
{
    return sanitizeTamselPresetFileName (presetName);
}

} // namespace velmora::orlune::presets
