#include "presets/PresetSession.h"

#include "parameters/ParameterValues.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace velmora::orlune::test
{

namespace
{

class PresetSession : public ::testing::Test
{
protected:
    PresetSession() { userFolder.deleteRecursively(); }
    ~PresetSession() override { userFolder.deleteRecursively(); }

    float attack() const { return processor.apvts.getRawParameterValue ("attack")->load(); }

    juce::File userFolder = presets::getTamselUserPresetsDirectory();
    OrluneAudioProcessor processor; // provides the parameter state
    int notifications = 0;
    presets::PresetSession session { processor.apvts, [this] { ++notifications; } };
};

TEST_F (PresetSession, ANameSelectsTheFactoryProgramOfThatNameAndTellsTheHost)
{
    EXPECT_EQ (session.currentName(), "Init");
    EXPECT_EQ (session.currentProgram(), 0);

    const struct
    {
        const char* name;
        const char* current;
        int program;
    } cases[] { { "Snap Gate", "Snap Gate", 2 },
                { "  Cycle Sketch\t", "Cycle Sketch", 7 },
                { "   ", "Untitled", 0 },
                { "snap gate", "snap gate", 0 },
                { "Kick", "Kick", 0 } };

    for (const auto& c : cases)
    {
        session.setCurrentName (c.name);
        EXPECT_EQ (session.currentName(), c.current) << c.name;
        EXPECT_EQ (session.currentProgram(), c.program) << c.name;
    }

    EXPECT_EQ (notifications, static_cast<int> (std::size (cases)));
}

TEST_F (PresetSession, AProgramAppliesItsPresetAndOneOutOfRangeChangesNothing)
{
    ASSERT_TRUE (parameters::setPlainParameterValue (processor.apvts, "attack", 5.0f));

    for (const int index : { -1, 9 })
        EXPECT_FALSE (session.selectProgram (index)) << index;
    EXPECT_EQ (attack(), 5.0f);
    EXPECT_EQ (session.currentName(), "Init");
    EXPECT_EQ (notifications, 0);

    EXPECT_TRUE (session.selectProgram (0));
    EXPECT_EQ (attack(), 0.0f);
    EXPECT_EQ (notifications, 1);

    EXPECT_TRUE (session.chooseFactoryPreset (7));
    EXPECT_EQ (session.currentName(), "Cycle Sketch");
    EXPECT_EQ (session.currentProgram(), 7);
    EXPECT_EQ (presets::loadLastUsedPresetName(), "Cycle Sketch");
}

TEST_F (PresetSession, SavingAndLoadingMakeThePresetCurrentAndRecordIt)
{
    ASSERT_TRUE (parameters::setPlainParameterValue (processor.apvts, "attack", 4.0f));
    const auto saved = session.save ("Kick?");
    ASSERT_TRUE (saved.success) << saved.errorMessage;
    EXPECT_EQ (saved.file.getFileName(), "Kick.orlune");
    EXPECT_EQ (session.currentName(), "Kick?");
    EXPECT_EQ (presets::loadLastUsedPresetName(), "Kick?");

    // "Kick" would be written to the same file as "Kick?", which saving under its own name would not replace.
    EXPECT_EQ (session.presetReplacedBySaving ("Kick"), "Kick?");
    EXPECT_EQ (session.presetReplacedBySaving ("Kick?"), juce::String());
    EXPECT_EQ (session.presetReplacedBySaving ("Snare"), juce::String());

    session.selectProgram (0);
    const auto loaded = session.loadUserPreset (saved.file, "Fallback");
    ASSERT_TRUE (loaded.success) << loaded.errorMessage;
    EXPECT_EQ (loaded.presetName, "Kick?");
    EXPECT_EQ (attack(), 4.0f);
    EXPECT_EQ (session.currentName(), "Kick?");

    const auto unnamed = userFolder.getChildFile ("Unnamed.orlune");
    ASSERT_TRUE (unnamed.replaceWithText ("{\"attack\": -3}"));
    EXPECT_EQ (session.loadUserPreset (unnamed, "Fallback").presetName, "Fallback");
    EXPECT_EQ (session.currentName(), "Fallback");
    EXPECT_EQ (presets::loadLastUsedPresetName(), "Fallback");
}

TEST_F (PresetSession, AFailedLoadChangesNeitherTheStateNorTheName)
{
    const auto before = notifications;
    const auto result = session.loadUserPreset (userFolder.getChildFile ("Missing.orlune"), "Missing");

    EXPECT_FALSE (result.success);
    EXPECT_TRUE (result.errorMessage.startsWith ("Preset file does not exist: "));
    EXPECT_EQ (session.currentName(), "Init");
    EXPECT_EQ (notifications, before);
}

} // namespace

} // namespace velmora::orlune::test
