#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "presets/PresetStorage.h"
#include "support/UiTestAccess.h"

#include <gtest/gtest.h>

namespace velmora::orlune::test
{
using namespace ui;
namespace
{

using Access = UiTestAccess;

const juce::StringArray factoryNames { "Click Trace", "Cycle Sketch", "Dust Machine", "Evolving Texture", "FM Knock",
                                       "Init",        "Punchy Drums", "Snap Gate",    "Soft Lift" };

class EditorPresetBar : public ::testing::Test
{
protected:
    EditorPresetBar()
    {
        userFolder.deleteRecursively();
        outsideFolder.deleteRecursively();
    }

    ~EditorPresetBar() override
    {
        editor.reset();
        userFolder.deleteRecursively();
        outsideFolder.deleteRecursively();
    }

    void openEditor() { editor = std::make_unique<OrluneAudioProcessorEditor> (processor); }

    /** Writes the current state as a user preset, then puts attack back to 0. */
    juce::File saveUserPreset (const juce::String& name, float attack, const juce::File& folder)
    {
        setPlainValue (processor.apvts, "attack", attack);
        const auto result = presets::saveTamselPresetFile (processor.apvts, name, folder);
        setPlainValue (processor.apvts, "attack", 0.0f);
        return result.file;
    }

    /** The box as text: "#Heading", "-" for a separator, "Name=id" for an item. */
    juce::StringArray boxContents()
    {
        juce::StringArray contents;
        juce::PopupMenu::MenuItemIterator items (*Access::presetBox (*editor).getRootMenu());

        while (items.next())
        {
            const auto& item = items.getItem();
            if (item.isSectionHeader)
                contents.add ("#" + item.text);
            else if (item.isSeparator)
                contents.add ("-");
            else
                contents.add (item.text + "=" + juce::String (item.itemID));
        }
        return contents;
    }

    void choose (int itemId) { Access::presetBox (*editor).setSelectedId (itemId, juce::sendNotificationSync); }
    juce::String status() { return Access::statusLabel (*editor).getText(); }
    float attack() { return plainValue (processor.apvts, "attack"); }

    juce::File userFolder = presets::getTamselUserPresetsDirectory();
    // Unique per test process: ctest runs several of them at once.
    juce::File outsideFolder = juce::File::createTempFile ("orlune-ui-outside");
    OrluneAudioProcessor processor;
    std::unique_ptr<OrluneAudioProcessorEditor> editor;
};

TEST_F (EditorPresetBar, WithoutUserPresetsTheBoxListsTheFactoryPresets)
{
    openEditor();

    juce::StringArray expected { "#Factory" };
    for (int i = 0; i < factoryNames.size(); ++i)
        expected.add (factoryNames[i] + "=" + juce::String (i + 1));

    EXPECT_EQ (boxContents(), expected);
    EXPECT_EQ (Access::presetBox (*editor).getSelectedId(), 6);
    EXPECT_EQ (Access::presetBox (*editor).getText(), "Init");
    EXPECT_EQ (status(), "");
}

TEST_F (EditorPresetBar, UserPresetsComeFirstUnderTheirOwnHeading)
{
    saveUserPreset ("Zed", 7.0f, userFolder);
    openEditor();

    juce::StringArray expected { "#User", "Zed=1", "-", "#Factory" };
    for (int i = 0; i < factoryNames.size(); ++i)
        expected.add (factoryNames[i] + "=" + juce::String (i + 2));

    EXPECT_EQ (boxContents(), expected);
    EXPECT_EQ (Access::presetBox (*editor).getText(), "Init");
}

TEST_F (EditorPresetBar, EntryWithoutANameGetsNoItemButKeepsItsId)
{
    userFolder.createDirectory();
    userFolder.getChildFile (".orlune").replaceWithText ("{}");
    saveUserPreset ("Zed", 1.0f, userFolder);
    openEditor();

    ASSERT_EQ (Access::presetEntries (*editor).size(), 11u);
    EXPECT_EQ (boxContents()[1], "Zed=2");
    EXPECT_EQ (boxContents()[4], "Click Trace=3");
}

TEST_F (EditorPresetBar, ChoosingAFactoryPresetAppliesAndNamesItAndTellsTheHost)
{
    struct ProgramWatch : juce::AudioProcessorListener
    {
        int programChanges = 0;
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            programChanges += details.programChanged ? 1 : 0;
        }
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    } host;
    processor.addListener (&host);

    openEditor();
    choose (2);
    processor.removeListener (&host);
    EXPECT_EQ (host.programChanges, 1);

    EXPECT_EQ (status(), "Cycle Sketch");
    EXPECT_EQ (plainValue (processor.apvts, "eng_cycle_en"), 1.0f);
    EXPECT_EQ (processor.presetSession.currentProgram(), 7);
    EXPECT_EQ (processor.presetSession.currentName(), "Cycle Sketch");
    EXPECT_EQ (presets::loadLastUsedPresetName(), "Cycle Sketch");

    // The engine knobs follow the preset's engine at once.
    ASSERT_EQ (plainValue (processor.apvts, "syn_engine"), 1.0f);
    EXPECT_EQ (Access::engineKnobA (*editor).parameterId(), "syn_imp_freq");
}

TEST_F (EditorPresetBar, ChoosingAUserPresetLoadsItWithoutRefilling)
{
    saveUserPreset ("Zed", 7.0f, userFolder);
    openEditor();
    choose (1);

    EXPECT_EQ (attack(), 7.0f);
    EXPECT_EQ (status(), "Loaded Zed");
    EXPECT_EQ (processor.presetSession.currentName(), "Zed");
    EXPECT_EQ (processor.presetSession.currentProgram(), 0);
    EXPECT_EQ (Access::presetBox (*editor).getSelectedId(), 1);
}

TEST_F (EditorPresetBar, BrokenOrVanishedUserPresetsReportAndChangeNothing)
{
    userFolder.createDirectory();
    userFolder.getChildFile ("Broken.orlune").replaceWithText ("not json");
    const auto gone = saveUserPreset ("Gone", 5.0f, userFolder);
    openEditor();
    setPlainValue (processor.apvts, "attack", 2.0f);

    choose (1);
    EXPECT_EQ (status(), "Preset JSON root must be an object");
    EXPECT_EQ (attack(), 2.0f);
    EXPECT_EQ (Access::presetBox (*editor).getSelectedId(), 1);
    EXPECT_EQ (processor.presetSession.currentName(), "Init");

    ASSERT_TRUE (gone.deleteFile());
    choose (2);
    EXPECT_EQ (status(), "Preset file does not exist: " + gone.getFullPathName());
    EXPECT_EQ (attack(), 2.0f);
}

TEST_F (EditorPresetBar, LoadedFileFromElsewhereSelectsNothingAndInitCanBeChosen)
{
    const auto outside = saveUserPreset ("Outside", 9.0f, outsideFolder);
    openEditor();

    Access::loadChosenPresetFile (*editor, outside);
    EXPECT_EQ (attack(), 9.0f);
    EXPECT_EQ (status(), "Loaded Outside");
    EXPECT_EQ (processor.presetSession.currentName(), "Outside");
    EXPECT_EQ (processor.presetSession.currentProgram(), 0);
    EXPECT_EQ (Access::presetBox (*editor).getSelectedId(), 0);
    EXPECT_EQ (Access::presetBox (*editor).getText(), "");

    choose (6);
    EXPECT_EQ (status(), "Init");
    EXPECT_EQ (attack(), 0.0f);
    EXPECT_EQ (processor.presetSession.currentName(), "Init");
}

TEST_F (EditorPresetBar, CancelledFileChooserChangesNothing)
{
    openEditor();
    choose (8);
    const auto attackBefore = attack();

    Access::loadChosenPresetFile (*editor, juce::File());
    EXPECT_EQ (status(), "Snap Gate");
    EXPECT_EQ (attack(), attackBefore);
    EXPECT_EQ (processor.presetSession.currentName(), "Snap Gate");
}

TEST_F (EditorPresetBar, SavingUsesTheSanitisedFileAndKeepsTheName)
{
    openEditor();
    setPlainValue (processor.apvts, "attack", 4.0f);
    Access::requestPresetSave (*editor, "Kick?");

    EXPECT_TRUE (userFolder.getChildFile ("Kick.orlune").existsAsFile());
    EXPECT_EQ (status(), "Saved Kick");
    EXPECT_EQ (processor.presetSession.currentName(), "Kick?");
    EXPECT_EQ (Access::presetBox (*editor).getText(), "Kick?");
    EXPECT_EQ (Access::presetBox (*editor).getSelectedId(), 1);
    EXPECT_EQ (presets::loadLastUsedPresetName(), "Kick?");
}

TEST_F (EditorPresetBar, SavingOverADifferentPresetNeedsConsent)
{
    saveUserPreset ("Kick?", 4.0f, userFolder);
    userFolder.getChildFile ("ab.orlune").replaceWithText ("not json");
    openEditor();

    for (const auto& [name, replaced] : { std::pair { "Kick", "Kick?" },
                                          { " Kick? ", "" },
                                          { "Kick?", "" },
                                          { "Snare", "" },
                                          { "a/b", "ab" },
                                          { "ab", "" } })
        EXPECT_EQ (processor.presetSession.presetReplacedBySaving (juce::String (name).trim()), juce::String (replaced))
            << name;
}

TEST_F (EditorPresetBar, DecliningTheReplacementKeepsTheOtherPreset)
{
    const auto file = saveUserPreset ("Kick?", 4.0f, userFolder);
    openEditor();
    const auto contentsBefore = file.loadFileAsString();

    Access::replaceDialogFinished (*editor, 0, "Kick");
    EXPECT_EQ (file.loadFileAsString(), contentsBefore);
    EXPECT_EQ (status(), "");
    EXPECT_EQ (processor.presetSession.currentName(), "Init");

    Access::replaceDialogFinished (*editor, 1, "Kick");
    const auto entries = presets::listTamselUserPresets (userFolder);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].name, "Kick");
    EXPECT_EQ (status(), "Saved Kick");
    EXPECT_EQ (processor.presetSession.currentName(), "Kick");
}

TEST_F (EditorPresetBar, SavingUnderTheSameNameNeedsNoConsent)
{
    const auto file = saveUserPreset ("Kick", 4.0f, userFolder);
    openEditor();
    setPlainValue (processor.apvts, "attack", 6.0f);

    Access::requestPresetSave (*editor, "Kick");
    EXPECT_EQ (status(), "Saved Kick");

    setPlainValue (processor.apvts, "attack", 0.0f);
    Access::loadChosenPresetFile (*editor, file);
    EXPECT_EQ (attack(), 6.0f);
}

} // namespace
} // namespace velmora::orlune::test
