// Preset storage on a file system that refuses writes: a read-only preset folder and an unreadable
// preset file. Saving reports the documented message and leaves every existing file as it was.
//
// The tests may run as root, whom file permissions do not stop; the file operations under test
// therefore run on a thread that has given up the capabilities that override permissions
// (capabilities belong to a thread on Linux, so the rest of the test run keeps them).

#include "plugin/PluginProcessor.h"
#include "presets/PresetStorage.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace velmora::orlune::test
{

namespace
{

/** Runs work on a thread without the capabilities to override file permissions and ownership. */
template <typename Work>
void runBoundByFilePermissions (Work work)
{
    std::thread thread (
        [&work]
        {
            __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
            __user_cap_data_struct data[2] {};
            ASSERT_EQ (::syscall (SYS_capget, &header, data), 0);

            for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
                data[capability / 32].effective &= ~(1u << (capability % 32));

            ASSERT_EQ (::syscall (SYS_capset, &header, data), 0);
            work();
        });
    thread.join();
}

juce::String contentsOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    return file.loadFileAsData (bytes) ? bytes.toString() : juce::String ("<unreadable>");
}

juce::StringArray namesInside (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());

    names.sort (false);
    return names;
}

/** Points XDG_CONFIG_HOME somewhere else for one scope. */
class ScopedConfigHome
{
public:
    explicit ScopedConfigHome (const juce::File& folder)
        : previous (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
    {
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedConfigHome() { ::setenv ("XDG_CONFIG_HOME", previous.toRawUTF8(), 1); }

private:
    juce::String previous;
};

class PresetStorageFailure : public ::testing::Test
{
protected:
    OrluneAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.apvts;
    ScopedTemporaryFolder temporaryFolder;
    const juce::File& folder = temporaryFolder.get();
};

} // namespace

TEST_F (PresetStorageFailure, AReadOnlyPresetFolderIsReportedAndItsFilesAreKept)
{
    ASSERT_TRUE (presets::applyFactoryPreset (state, 4));
    const auto existing = presets::saveTamselPresetFile (state, "Kick", folder);
    ASSERT_TRUE (existing.success) << existing.errorMessage;
    const auto existingText = contentsOf (existing.file);
    ASSERT_TRUE (folder.setReadOnly (true));

    ASSERT_TRUE (presets::applyFactoryPreset (state, 7));
    std::optional<presets::PresetSaveResult> replaced, added;
    runBoundByFilePermissions (
        [&]
        {
            replaced = presets::saveTamselPresetFile (state, "Kick", folder);
            added = presets::saveTamselPresetFile (state, "Snare", folder);
        });

    ASSERT_TRUE (replaced && added);
    EXPECT_FALSE (replaced->success);
    EXPECT_EQ (replaced->file, existing.file);
    EXPECT_EQ (replaced->errorMessage, "Could not write preset file: " + existing.file.getFullPathName());
    EXPECT_FALSE (added->success);
    EXPECT_EQ (added->errorMessage,
               "Could not write preset file: " + folder.getChildFile ("Snare.orlune").getFullPathName());

    EXPECT_EQ (contentsOf (existing.file), existingText);
    EXPECT_EQ (namesInside (folder), juce::StringArray ({ "Kick.orlune" })) << "no temporary or new file appeared";

    // The kept preset still loads, from the read-only folder.
    std::optional<presets::PresetLoadResult> loaded;
    runBoundByFilePermissions ([&] { loaded = presets::loadTamselPresetFile (state, existing.file); });
    ASSERT_TRUE (loaded && loaded->success) << (loaded ? loaded->errorMessage : juce::String());
    EXPECT_EQ (loaded->presetName, "Kick");
}

TEST_F (PresetStorageFailure, AReadOnlyApplicationDataFolderKeepsTheLastUsedRecord)
{
    const ScopedConfigHome configHome (folder);
    ASSERT_TRUE (presets::saveLastUsedPresetName ("Soft Lift"));
    const auto appData = presets::getTamselAppDataDirectory();
    ASSERT_TRUE (appData.setReadOnly (true));

    bool recorded = true;
    juce::String readBack;
    runBoundByFilePermissions (
        [&]
        {
            recorded = presets::saveLastUsedPresetName ("Snap Gate");
            readBack = presets::loadLastUsedPresetName();
        });

    EXPECT_FALSE (recorded);
    EXPECT_EQ (readBack, "Soft Lift");
    EXPECT_EQ (namesInside (appData), juce::StringArray ({ "last_preset.json" }));
}

TEST_F (PresetStorageFailure, AnUnreadablePresetFileChangesNothing)
{
    ASSERT_TRUE (presets::applyFactoryPreset (state, 2));
    const auto saved = presets::saveTamselPresetFile (state, "Locked", folder);
    ASSERT_TRUE (saved.success) << saved.errorMessage;
    ASSERT_EQ (::chmod (saved.file.getFullPathName().toRawUTF8(), 0), 0);

    ASSERT_TRUE (presets::applyFactoryPreset (state, 6));
    const auto before = snapshotValues (state);
    std::optional<presets::PresetLoadResult> loaded;
    runBoundByFilePermissions ([&] { loaded = presets::loadTamselPresetFile (state, saved.file); });

    ASSERT_TRUE (loaded);
    EXPECT_FALSE (loaded->success);
    EXPECT_EQ (loaded->errorMessage, "Preset JSON root must be an object");
    EXPECT_EQ (snapshotValues (state), before);
}

} // namespace velmora::orlune::test
