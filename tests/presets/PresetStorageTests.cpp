#include "presets/PresetStorage.h"

#include "parameters/ParameterDefinitions.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace velmora::orlune::test
{

namespace
{

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

/** Sets or unsets an environment variable for one scope and restores it afterwards. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const char* value) : name (variableName)
    {
        if (const auto* old = std::getenv (name))
            previous = old;

        if (value != nullptr)
            ::setenv (name, value, 1);
        else
            ::unsetenv (name);
    }

    ~ScopedEnvironmentVariable()
    {
        if (previous)
            ::setenv (name, previous->c_str(), 1);
        else
            ::unsetenv (name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

/** Limits the size of files this process may write, as a full disk would, for one scope. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = previous;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

std::vector<juce::String> entryNames (const std::vector<presets::PresetLibraryEntry>& entries)
{
    std::vector<juce::String> names;
    for (const auto& entry : entries)
        names.push_back (entry.name);

    return names;
}

/** Everything directly inside folder, hidden files included. */
juce::StringArray folderContents (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());

    names.sort (false);
    return names;
}

const std::vector<juce::String> factoryNamesInLibraryOrder = {
    "Click Trace", "Cycle Sketch", "Dust Machine", "Evolving Texture", "FM Knock",
    "Init",        "Punchy Drums", "Snap Gate",    "Soft Lift",
};

TEST (PresetFileName, IsTheNameWithoutReservedCharactersTrimmedWithTheExtension)
{
    const struct
    {
        const char* name;
        const char* fileName;
    } cases[] = {
        { "  My: Kick?  ", "My Kick.orlune" },
        { "***", "Untitled.orlune" },
        { "   ", "Untitled.orlune" },
        { "", "Untitled.orlune" },
        { "\" * / : < > ? \\ |", "Untitled.orlune" },
        { "a/b\\c", "abc.orlune" },
        { "x<y>|z", "xyz.orlune" },
        { "\"Quoted\"", "Quoted.orlune" },
        { "\tTab\tInside\t", "Tab\tInside.orlune" },
        { "~Kick", "~Kick.orlune" },
        { "../up", "..up.orlune" },
        { ".hidden", ".hidden.orlune" },
        { "Gr\xc3\xbc\xc3\x9f"
          "e \xf0\x9f\xa5\x81",
          "Gr\xc3\xbc\xc3\x9f"
          "e \xf0\x9f\xa5\x81.orlune" },
        { "Kick.orlune", "Kick.orlune.orlune" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (presets::sanitizeTamselPresetFileName (utf8 (c.name)), utf8 (c.fileName)) << c.name;
}

TEST (PresetFolders, FollowXdgConfigHomeElseTheConfigFolderInHome)
{
    const juce::File configHome ("/tmp/orlune-config-home-test");
    {
        const ScopedEnvironmentVariable variable ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8());
        EXPECT_EQ (presets::getTamselAppDataDirectory(), configHome.getChildFile ("velmora/orlune"));
        EXPECT_EQ (presets::getTamselUserPresetsDirectory(), configHome.getChildFile ("velmora/orlune/Presets"));
    }

    const juce::File fallback ("~/.config/velmora/orlune/Presets");
    for (const char* value : { static_cast<const char*> (nullptr), "", "relative/config" })
    {
        const ScopedEnvironmentVariable variable ("XDG_CONFIG_HOME", value);
        EXPECT_EQ (presets::getTamselUserPresetsDirectory(), fallback) << (value != nullptr ? value : "unset");
    }

    EXPECT_FALSE (configHome.exists()) << "looking a folder up does not create it";
}

class PresetStorage : public ::testing::Test
{
protected:
    juce::File writeFile (const juce::String& fileName, const juce::String& content)
    {
        const auto file = folder().getChildFile (fileName);
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk()) << fileName;
        EXPECT_TRUE (file.replaceWithText (content)) << fileName;
        return file;
    }

    presets::PresetSaveResult save (const juce::String& name)
    {
        return presets::saveTamselPresetFile (state, name, folder());
    }

    const juce::File& folder() const { return temporaryFolder.get(); }

    OrluneAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.apvts;
    ScopedTemporaryFolder temporaryFolder;
    // The last-used record goes to the application-data folder: a fresh one for every test.
    ScopedTemporaryFolder configFolder;
    ScopedEnvironmentVariable configHome { "XDG_CONFIG_HOME", configFolder.get().getFullPathName().toRawUTF8() };
};

TEST_F (PresetStorage, SavedPresetLoadsBackWithItsNameAndValues)
{
    ASSERT_TRUE (presets::applyFactoryPreset (state, 5));
    const auto saved = snapshotValues (state);

    const auto result = save ("Knock \"Loud\"");

    ASSERT_TRUE (result.success) << result.errorMessage;
    EXPECT_TRUE (result.errorMessage.isEmpty());
    EXPECT_EQ (result.file, folder().getChildFile ("Knock Loud.orlune"));
    EXPECT_EQ (folderContents (folder()), juce::StringArray ({ "Knock Loud.orlune" })) << "no temporary file is left";

    juce::MemoryBlock bytes;
    ASSERT_TRUE (result.file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_EQ (text, presets::createTamselPresetJson (state, "Knock \"Loud\"")) << "UTF-8, no byte-order mark";

    ASSERT_TRUE (presets::applyFactoryPreset (state, 0));
    const auto loaded = presets::loadTamselPresetFile (state, result.file);

    ASSERT_TRUE (loaded.success) << loaded.errorMessage;
    EXPECT_EQ (loaded.presetName, "Knock \"Loud\"");
    EXPECT_EQ (snapshotValues (state), saved);
}

TEST_F (PresetStorage, SavingCreatesMissingFolders)
{
    const auto nested = folder().getChildFile ("a/b/Presets");

    const auto result = presets::saveTamselPresetFile (state, "Deep", nested);

    ASSERT_TRUE (result.success) << result.errorMessage;
    EXPECT_TRUE (nested.getChildFile ("Deep.orlune").existsAsFile());
}

TEST_F (PresetStorage, NamesStartingWithATildeAreSavedInsideTheFolder)
{
    for (const char* name : { "~Kick", "~", "~/Snare", "~root" })
    {
        SCOPED_TRACE (name);
        const auto result = save (name);

        ASSERT_TRUE (result.success) << result.errorMessage;
        EXPECT_EQ (result.file, presets::getTamselPresetFile (folder(), name));
        EXPECT_EQ (result.file.getParentDirectory(), folder());
        EXPECT_EQ (result.file.getFileName(), presets::sanitizeTamselPresetFileName (name));
        EXPECT_TRUE (result.file.existsAsFile());

        const auto loaded = presets::loadTamselPresetFile (state, result.file);
        EXPECT_TRUE (loaded.success) << loaded.errorMessage;
        EXPECT_EQ (loaded.presetName, name);
    }

    EXPECT_EQ (entryNames (presets::listTamselUserPresets (folder())),
               (std::vector<juce::String> { "~", "~/Snare", "~Kick", "~root" }));
}

TEST_F (PresetStorage, SavingUnderTheSameFileNameReplacesTheFile)
{
    ASSERT_TRUE (presets::applyFactoryPreset (state, 1));
    const auto first = save ("Kick?");
    ASSERT_TRUE (presets::applyFactoryPreset (state, 2));
    const auto expected = snapshotValues (state);
    const auto second = save ("Kick");

    ASSERT_TRUE (first.success && second.success);
    EXPECT_EQ (first.file, second.file);
    EXPECT_EQ (folderContents (folder()), juce::StringArray ({ "Kick.orlune" }));
    EXPECT_EQ (entryNames (presets::listTamselUserPresets (folder())), (std::vector<juce::String> { "Kick" }));

    ASSERT_TRUE (presets::applyFactoryPreset (state, 0));
    ASSERT_TRUE (presets::loadTamselPresetFile (state, second.file).success);
    EXPECT_EQ (snapshotValues (state), expected);
}

TEST_F (PresetStorage, NamesThatSanitiseToNothingAreSavedAsUntitled)
{
    ASSERT_TRUE (save ("***").success);
    EXPECT_TRUE (folder().getChildFile ("Untitled.orlune").existsAsFile());
    EXPECT_EQ (entryNames (presets::listTamselUserPresets (folder())), (std::vector<juce::String> { "***" }))
        << "the library shows the stored name";

    ASSERT_TRUE (save ("   ").success);
    EXPECT_EQ (entryNames (presets::listTamselUserPresets (folder())), (std::vector<juce::String> { "Untitled" }))
        << "a blank stored name falls back to the file name";
}

TEST_F (PresetStorage, UserPresetsAreThePresetFilesOfTheFolderNamedByTheirDocuments)
{
    const auto bass = writeFile ("Bass.ORLUNE", R"({"name": "Bass"})");
    writeFile (".Hidden.orlune", R"({"name": "Hidden"})");
    writeFile ("Broken.orlune", "not json");
    writeFile ("Blank.orlune", R"({"name": "   "})");
    writeFile ("Number.orlune", R"({"name": 5})");
    writeFile ("Padded.orlune", R"({"name": "  Soft  "})");
    writeFile ("List.orlune", R"(["name"])");
    // Too deep to parse safely: listed under its file name.
    writeFile ("Nested.orlune", R"({"name": "Inner", "x": )" + juce::String::repeatedString ("[", 100000) + "}");
    writeFile (".orlune", "{}");
    writeFile ("notes.txt", R"({"name": "Notes"})");
    writeFile ("Kick.orlune.bak", R"({"name": "Backup"})");
    writeFile ("Sub/Deep.orlune", R"({"name": "Deep"})");
    folder().getChildFile ("Folder.orlune").createDirectory();
    // What a save that was cut short leaves beside its target.
    writeFile (".Kick.orlune.saving-0123abcd", R"({"name": "Half"})");

    const auto entries = presets::listTamselUserPresets (folder());

    EXPECT_EQ (
        entryNames (entries),
        (std::vector<juce::String> { "", "Bass", "Blank", "Broken", "Hidden", "List", "Nested", "Number", "Soft" }));
    for (const auto& entry : entries)
    {
        EXPECT_FALSE (entry.isFactory);
        EXPECT_EQ (entry.factoryIndex, -1);
        EXPECT_EQ (entry.file.getParentDirectory(), folder());
    }

    ASSERT_EQ (entries.size(), 9u);
    EXPECT_EQ (entries[1].file, bass);
}

TEST_F (PresetStorage, EntriesWithNamesEqualIgnoringCaseAreOrderedByPath)
{
    writeFile ("z1.orlune", R"({"name": "b"})");
    writeFile ("Y2.orlune", R"({"name": "A"})");
    writeFile ("x3.orlune", R"({"name": "a"})");

    const auto entries = presets::listTamselUserPresets (folder());

    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0].file.getFileName(), "x3.orlune");
    EXPECT_EQ (entries[1].file.getFileName(), "Y2.orlune");
    EXPECT_EQ (entries[2].file.getFileName(), "z1.orlune");
}

TEST_F (PresetStorage, TheLibraryListsUserPresetsBeforeTheSortedFactoryPresets)
{
    for (const auto& missingOrEmpty : { folder().getChildFile ("missing"), folder() })
    {
        const auto library = presets::listPresetLibrary (missingOrEmpty);
        EXPECT_EQ (entryNames (library), factoryNamesInLibraryOrder);
        for (const auto& entry : library)
        {
            ASSERT_TRUE (entry.isFactory);
            EXPECT_EQ (entry.file, juce::File());
            const auto* preset = presets::factoryPresetAt (entry.factoryIndex);
            ASSERT_NE (preset, nullptr);
            EXPECT_EQ (entry.name, juce::String (std::string (preset->name)));
        }
    }

    writeFile ("Zed.orlune", R"({"name": "Zed"})");
    writeFile ("init.orlune", R"({"name": "Init"})");
    writeFile ("alpha.orlune", R"({"name": "alpha"})");

    const auto library = presets::listPresetLibrary (folder());

    auto expected = std::vector<juce::String> { "alpha", "Init", "Zed" };
    expected.insert (expected.end(), factoryNamesInLibraryOrder.begin(), factoryNamesInLibraryOrder.end());
    EXPECT_EQ (entryNames (library), expected);
    ASSERT_EQ (library.size(), 12u);
    EXPECT_FALSE (library[1].isFactory);
    EXPECT_TRUE (library[8].isFactory);
    EXPECT_EQ (library[8].factoryIndex, 0);
}

TEST_F (PresetStorage, AFolderThatCannotBeCreatedIsReported)
{
    const auto plainFile = writeFile ("occupied", "a file, not a folder");
    const auto presetFolder = plainFile.getChildFile ("Presets");

    const auto result = presets::saveTamselPresetFile (state, "Kick", presetFolder);

    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.file, juce::File());
    EXPECT_EQ (result.errorMessage, "Could not create preset directory: " + presetFolder.getFullPathName());
}

TEST_F (PresetStorage, AFolderThatCannotBeWrittenIsReported)
{
    // Not even the superuser can create files here.
    const juce::File unwritable ("/proc/self");
    ASSERT_TRUE (unwritable.isDirectory());

    const auto result = presets::saveTamselPresetFile (state, "Kick", unwritable);

    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.file, juce::File ("/proc/self/Kick.orlune"));
    EXPECT_EQ (result.errorMessage, "Could not write preset file: /proc/self/Kick.orlune");
}

TEST_F (PresetStorage, AWriteThatFailsPartWayKeepsThePreviousFile)
{
    ASSERT_TRUE (presets::applyFactoryPreset (state, 3));
    const auto first = save ("Lift");
    ASSERT_TRUE (first.success);
    const auto previousText = first.file.loadFileAsString();

    ASSERT_TRUE (presets::applyFactoryPreset (state, 7));
    presets::PresetSaveResult second;
    {
        const ScopedFileSizeLimit limit (64);
        second = save ("Lift");
    }

    EXPECT_FALSE (second.success);
    EXPECT_EQ (second.file, first.file);
    EXPECT_EQ (second.errorMessage, "Could not write preset file: " + first.file.getFullPathName());
    EXPECT_EQ (first.file.loadFileAsString(), previousText);
    EXPECT_EQ (folderContents (folder()), juce::StringArray ({ "Lift.orlune" })) << "the temporary file is removed";
}

TEST_F (PresetStorage, AFolderWhereThePresetFileShouldBeIsLeftAlone)
{
    const auto blocking = folder().getChildFile ("Kick.orlune");
    ASSERT_TRUE (blocking.createDirectory());
    writeFile ("Kick.orlune/inside.txt", "kept");

    const auto result = save ("Kick");

    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.file, blocking);
    EXPECT_EQ (result.errorMessage, "Could not write preset file: " + blocking.getFullPathName());
    EXPECT_EQ (blocking.getChildFile ("inside.txt").loadFileAsString(), "kept");
    EXPECT_EQ (folderContents (folder()), juce::StringArray ({ "Kick.orlune" }));

    const auto loaded = presets::loadTamselPresetFile (state, blocking);
    EXPECT_FALSE (loaded.success);
    EXPECT_EQ (loaded.errorMessage, "Preset file does not exist: " + blocking.getFullPathName());
}

TEST_F (PresetStorage, LoadingAMissingOrInvalidFileChangesNothing)
{
    const struct
    {
        juce::File file;
        juce::String message;
    } cases[] = {
        { folder().getChildFile ("Missing.orlune"),
          "Preset file does not exist: " + folder().getChildFile ("Missing.orlune").getFullPathName() },
        { writeFile ("Broken.orlune", "{ not json"), "Preset JSON root must be an object" },
        { writeFile ("Empty.orlune", ""), "Preset JSON root must be an object" },
        { writeFile ("Typed.orlune", R"({"attack": "loud"})"), "Expected numeric preset field: attack" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        ASSERT_TRUE (presets::applyFactoryPreset (state, 6));
        const auto before = snapshotValues (state);

        const auto result = presets::loadTamselPresetFile (state, c.file);

        EXPECT_FALSE (result.success);
        EXPECT_TRUE (result.presetName.isEmpty());
        EXPECT_EQ (result.errorMessage, c.message);
        EXPECT_EQ (snapshotValues (state), before);
    }
}

TEST_F (PresetStorage, TheLastUsedNameIsRecordedBesideThePresetFolder)
{
    for (const char* name : { "Soft Lift", "  spaced  ", "Kick \"\xf0\x9f\xa5\x81\"", "" })
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (presets::saveLastUsedPresetName (utf8 (name)));

        const auto record = presets::getTamselUserPresetsDirectory().getSiblingFile ("last_preset.json");
        ASSERT_TRUE (record.existsAsFile());
        const auto text = record.loadFileAsString();
        EXPECT_FALSE (text.containsAnyOf ("\r\n"));
        const auto document = juce::JSON::parse (text);
        ASSERT_NE (document.getDynamicObject(), nullptr);
        EXPECT_EQ (document.getDynamicObject()->getProperties().size(), 1);

        EXPECT_EQ (presets::loadLastUsedPresetName(), utf8 (name));
    }

    EXPECT_EQ (folderContents (presets::getTamselAppDataDirectory()), juce::StringArray ({ "last_preset.json" }));
}

TEST_F (PresetStorage, AMissingOrMalformedLastUsedRecordReadsAsNoName)
{
    EXPECT_EQ (presets::loadLastUsedPresetName(), juce::String());

    const auto record = presets::getTamselAppDataDirectory().getChildFile ("last_preset.json");
    ASSERT_TRUE (record.getParentDirectory().createDirectory());
    for (const char* text : { "garbage", "", R"({"name": 3})", R"({"other": "x"})", R"(["name"])", R"("name")" })
    {
        ASSERT_TRUE (record.replaceWithText (text));
        EXPECT_EQ (presets::loadLastUsedPresetName(), juce::String()) << text;
    }
}

TEST_F (PresetStorage, TheLastUsedNameCannotBeRecordedWhereNoFolderCanBeMade)
{
    const auto plainFile = writeFile ("occupied", "a file, not a folder");
    const ScopedEnvironmentVariable variable ("XDG_CONFIG_HOME", plainFile.getFullPathName().toRawUTF8());

    EXPECT_FALSE (presets::saveLastUsedPresetName ("Kick"));
    EXPECT_EQ (presets::loadLastUsedPresetName(), juce::String());
}

} // namespace

} // namespace velmora::orlune::test
