#include "presets/PresetStorage.h"

#include "presets/FactoryPresets.h"

#include <algorithm>

namespace velmora::orlune::presets
{
namespace
{

const juce::String presetExtension { ".orlune" };
const juce::String lastUsedRecordName { "last_preset.json" };

// Saves write to "." + target name + this marker + a random number, which no listing matches.
const juce::String temporaryFileMarker { ".saving-" };

/** The file called fileName directly inside folder. Built from the path text, because joining a
    name that starts with "~" through getChildFile would read it as a home-relative path. */
juce::File fileInsideFolder (const juce::File& folder, const juce::String& fileName)
{
    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + fileName);
}

bool liesDirectlyInside (const juce::File& file, const juce::File& folder, const juce::String& fileName)
{
    return file.getParentDirectory() == folder && file.getFileName() == fileName;
}

juce::File temporaryFileFor (const juce::File& target)
{
    const auto suffix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
    return fileInsideFolder (target.getParentDirectory(), "." + target.getFileName() + temporaryFileMarker + suffix);
}

/** Writes text to file as UTF-8 without a byte-order mark, replacing anything already in it, and
    makes sure it reached the disk. The stream is unbuffered, so a short write (a full disk, a file
    size limit) makes write() itself report failure. */
bool writeTextFile (const juce::File& file, const juce::String& text)
{
    juce::MemoryOutputStream bytes;
    bytes.writeText (text, false, false, "\r\n");

    juce::FileOutputStream stream (file, 0);
    if (! stream.openedOk() || ! stream.setPosition (0) || stream.truncate().failed()
        || ! stream.write (bytes.getData(), bytes.getDataSize()))
        return false;

    stream.flush();
    return stream.getStatus().wasOk();
}

/** Replaces target's contents with text through a temporary file beside it, so a failed write never
    touches the existing target. */
bool replaceFileThroughTemporary (const juce::File& target, const juce::String& text)
{
    if (target.isDirectory())
        return false;

    const auto temporary = temporaryFileFor (target);
    if (writeTextFile (temporary, text) && temporary.replaceFileIn (target))
        return true;

    temporary.deleteFile();
    return false;
}

PresetSaveResult saveFailure (const juce::File& file, const juce::String& message) { return { false, file, message }; }

juce::File lastUsedRecordFile() { return getTamselAppDataDirectory().getChildFile (lastUsedRecordName); }

bool hasPresetExtension (const juce::File& file) { return file.getFileName().endsWithIgnoreCase (presetExtension); }

/** The file name without its ".orlune" extension: empty for a file called just ".orlune". */
juce::String presetFileStem (const juce::File& file)
{
    return file.getFileName().dropLastCharacters (presetExtension.length());
}

juce::String entryNameForFile (const juce::File& file)
{
    const auto storedName = readPresetDocumentName (parsePresetJson (file.loadFileAsString()));
    const auto trimmed = storedName.value_or (juce::String()).trim();
    return trimmed.isNotEmpty() ? trimmed : presetFileStem (file);
}

void sortPresetEntriesByName (std::vector<PresetLibraryEntry>& entries)
{
    std::sort (entries.begin(), entries.end(),
               [] (const PresetLibraryEntry& a, const PresetLibraryEntry& b)
               {
                   if (const auto byName = a.name.compareIgnoreCase (b.name); byName != 0)
                       return byName < 0;

                   if (a.isFactory != b.isFactory)
                       return a.isFactory;

                   return a.file.getFullPathName().compareIgnoreCase (b.file.getFullPathName()) < 0;
               });
}

std::vector<PresetLibraryEntry> factoryEntries()
{
    std::vector<PresetLibraryEntry> entries;
    for (int index = 0; index < factoryPresetCount(); ++index)
        if (const auto* preset = factoryPresetAt (index))
            entries.push_back ({ juce::String::fromUTF8 (preset->name.data(), static_cast<int> (preset->name.size())),
                                 juce::File(), true, index });

    sortPresetEntriesByName (entries);
    return entries;
}

/** The user's configuration folder: the absolute path in the environment variable XDG_CONFIG_HOME,
    else the framework's application-data location (~/.config). The variable is read here because
    the framework only looks for it in ~/.config/user-dirs.dirs, never in the environment. */
juce::File userConfigurationDirectory()
{
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    if (configHome.startsWithChar ('/'))
        return juce::File (configHome);

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

} // namespace

juce::File getTamselAppDataDirectory()
{
    return userConfigurationDirectory().getChildFile ("velmora").getChildFile ("orlune");
}

juce::File getTamselUserPresetsDirectory() { return getTamselAppDataDirectory().getChildFile ("Presets"); }

juce::String sanitizeTamselPresetFileName (const juce::String& presetName)
{
    const auto stem = presetName.removeCharacters ("\"*/:<>?\\|").trim();
    return (stem.isEmpty() ? juce::String ("Untitled") : stem) + presetExtension;
}

juce::File getTamselPresetFile (const juce::File& folder, const juce::String& presetName)
{
    return fileInsideFolder (folder, sanitizeTamselPresetFileName (presetName));
}

PresetSaveResult saveTamselPresetFile (const juce::AudioProcessorValueTreeState& state, const juce::String& presetName,
                                       const juce::File& folder)
{
    if (folder.createDirectory().failed())
        return saveFailure ({}, "Could not create preset directory: " + folder.getFullPathName());

    const auto target = getTamselPresetFile (folder, presetName);
    if (! liesDirectlyInside (target, folder, sanitizeTamselPresetFileName (presetName))
        || ! replaceFileThroughTemporary (target, createTamselPresetJson (state, presetName)))
        return saveFailure (target, "Could not write preset file: " + target.getFullPathName());

    return { true, target, {} };
}

PresetLoadResult loadTamselPresetFile (juce::AudioProcessorValueTreeState& state, const juce::File& file)
{
    if (! file.existsAsFile())
        return { false, {}, "Preset file does not exist: " + file.getFullPathName() };

    return applyTamselPresetJson (state, file.loadFileAsString());
}

bool saveLastUsedPresetName (const juce::String& presetName)
{
    if (getTamselAppDataDirectory().createDirectory().failed())
        return false;

    auto record = std::make_unique<juce::DynamicObject>();
    record->setProperty ("name", presetName);
    return replaceFileThroughTemporary (lastUsedRecordFile(),
                                        juce::JSON::toString (juce::var (record.release()), true));
}

juce::String loadLastUsedPresetName()
{
    const auto record = lastUsedRecordFile();
    if (! record.existsAsFile())
        return {};

    return readPresetDocumentName (parsePresetJson (record.loadFileAsString())).value_or (juce::String());
}

std::vector<PresetLibraryEntry> listTamselUserPresets (const juce::File& folder)
{
    std::vector<PresetLibraryEntry> entries;
    if (! folder.isDirectory())
        return entries;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (hasPresetExtension (file))
            entries.push_back ({ entryNameForFile (file), file, false, -1 });

    sortPresetEntriesByName (entries);
    return entries;
}

std::vector<PresetLibraryEntry> listPresetLibrary (const juce::File& userPresetFolder)
{
    auto entries = listTamselUserPresets (userPresetFolder);
    const auto factory = factoryEntries();
    entries.insert (entries.end(), factory.begin(), factory.end());
    return entries;
}

} // namespace velmora::orlune::presets
