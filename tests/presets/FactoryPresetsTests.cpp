#include "presets/FactoryPresets.h"

#include "parameters/ParameterDefinitions.h"
#include "plugin/PluginProcessor.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace velmora::orlune::test
{

namespace
{

std::string toString (std::string_view text) { return std::string (text); }

const presets::ParameterOverride* findOverride (const presets::FactoryPresetDefinition& preset, std::string_view id)
{
    for (const auto& entry : preset.overrides)
        if (entry.parameterId == id)
            return &entry;

    return nullptr;
}

TEST (FactoryPresetTable, NamesInIndexOrder)
{
    // Hosts keep programs by index: the order is fixed once released.
    const char* expected[] = { "Init",     "Punchy Drums", "Snap Gate",    "Soft Lift",       "Click Trace",
                               "FM Knock", "Dust Machine", "Cycle Sketch", "Evolving Texture" };

    ASSERT_EQ (presets::factoryPresetCount(), 9);
    for (int index = 0; index < 9; ++index)
    {
        const auto* preset = presets::factoryPresetAt (index);
        ASSERT_NE (preset, nullptr) << index;
        EXPECT_EQ (preset->name, expected[index]);
    }
    EXPECT_TRUE (presets::factoryPresetAt (0)->overrides.empty()) << "Init is the defaults";

    for (const int outside : { -1, 9, INT_MIN, INT_MAX })
        EXPECT_EQ (presets::factoryPresetAt (outside), nullptr) << outside;
}

TEST (FactoryPresetTable, FoundByNameInAnyCaseOrByIndex)
{
    for (const auto& [text, expected] :
         std::initializer_list<std::pair<const char*, std::optional<int>>> { { "Punchy Drums", 1 },
                                                                             { "punchy drums", 1 },
                                                                             { "  EVOLVING texture ", 8 },
                                                                             { "0", 0 },
                                                                             { "8", 8 },
                                                                             { " 08 ", 8 },
                                                                             { "9", std::nullopt },
                                                                             { "99999999999", std::nullopt },
                                                                             { "-1", std::nullopt },
                                                                             { "1.5", std::nullopt },
                                                                             { "Punchy", std::nullopt },
                                                                             { "", std::nullopt } })
        EXPECT_EQ (presets::findFactoryPreset (text), expected) << "\"" << text << "\"";
}

TEST (FactoryPresetTable, EveryOverrideIsAnInRangeCatalogueValueListedOnce)
{
    for (int index = 0; index < presets::factoryPresetCount(); ++index)
    {
        const auto& preset = *presets::factoryPresetAt (index);
        std::set<std::string_view> seen;

        for (const auto& entry : preset.overrides)
        {
            SCOPED_TRACE (toString (preset.name) + " / " + toString (entry.parameterId));
            const auto* definition = parameters::findParameter (entry.parameterId);
            ASSERT_NE (definition, nullptr);
            EXPECT_GE (entry.value, definition->minValue);
            EXPECT_LE (entry.value, definition->maxValue);
            if (definition->kind != parameters::ParameterKind::Float)
            {
                EXPECT_EQ (entry.value, std::round (entry.value));
            }

            EXPECT_TRUE (seen.insert (entry.parameterId).second) << "listed twice";
        }
    }
}

TEST (FactoryPresetTable, LanesComeAsFourOverridesInOrder)
{
    const char* suffixes[] = { "_en", "_rate", "_depth", "_shape" };

    for (int index = 0; index < presets::factoryPresetCount(); ++index)
    {
        const auto& preset = *presets::factoryPresetAt (index);
        const auto* entries = preset.overrides.begin();

        for (std::size_t i = 0; i < preset.overrides.size(); ++i)
        {
            const auto id = toString (entries[i].parameterId);
            if (id.rfind ("mot_", 0) != 0 || id.size() < 7 || id.compare (id.size() - 3, 3, "_en") != 0)
                continue;

            SCOPED_TRACE (toString (preset.name) + " / " + id);
            const auto prefix = id.substr (0, id.size() - 3);
            ASSERT_LE (i + 4, preset.overrides.size());
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ (toString (entries[i + static_cast<std::size_t> (k)].parameterId), prefix + suffixes[k]);

            EXPECT_EQ (entries[i].value, 1.0f) << "a listed lane is switched on";
        }
    }
}

TEST (FactoryPresetTable, OnlyCycleSketchCyclesAndEveryPresetButInitRaisesTheOutput)
{
    for (int index = 0; index < presets::factoryPresetCount(); ++index)
    {
        const auto& preset = *presets::factoryPresetAt (index);
        SCOPED_TRACE (toString (preset.name));

        const auto* outputGain = findOverride (preset, "output_gain");
        if (index == 0)
            EXPECT_EQ (outputGain, nullptr);
        else if (outputGain != nullptr)
            EXPECT_EQ (outputGain->value, 1.4125376f);
        else
            ADD_FAILURE() << "no output_gain";

        const bool cycles = preset.name == "Cycle Sketch";
        for (const char* id : { "eng_cycle_en", "eng_cycle_mode", "eng_cycle_hold" })
            EXPECT_EQ (findOverride (preset, id) != nullptr, cycles) << id;
    }
}

class ApplyFactoryPreset : public ::testing::Test
{
protected:
    OrluneAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.apvts;
};

TEST_F (ApplyFactoryPreset, ResetsEveryParameterThenWritesTheOverrides)
{
    for (int index = 0; index < presets::factoryPresetCount(); ++index)
    {
        const auto& preset = *presets::factoryPresetAt (index);
        SCOPED_TRACE (toString (preset.name));
        moveEveryParameterAwayFromDefault (state);

        ASSERT_TRUE (presets::applyFactoryPreset (state, index));

        for (const auto& definition : parameters::allParameters())
        {
            const auto* entry = findOverride (preset, definition.id);
            expectPlainValue (state, definition.id, entry != nullptr ? entry->value : definition.defaultValue);
        }
    }
}

TEST_F (ApplyFactoryPreset, SelectedSettingsOfSomePresets)
{
    const struct
    {
        int preset;
        const char* id;
        float value;
    } cases[] = {
        { 0, "syn_engine", 0.0f },      { 0, "dry_wet", 1.0f },         { 0, "output_gain", 1.0f },
        { 7, "eng_cycle_en", 1.0f },    { 7, "eng_cycle_mode", 2.0f },  { 7, "eng_cycle_hold", 1.0f },
        { 6, "mot_bdamp_shape", 4.0f }, { 6, "mot_btilt_shape", 4.0f }, { 6, "mot_slevel_shape", 4.0f },
        { 6, "mot_spa_shape", 4.0f },   { 6, "mot_atk_en", 0.0f },      { 1, "syn_level", 0.12589255f },
        { 5, "body_gain", 1.1885022f }, { 3, "mot_bdamp_rate", 11.0f }, { 8, "output_gain", 1.4125376f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preset);
        moveEveryParameterAwayFromDefault (state);
        ASSERT_TRUE (presets::applyFactoryPreset (state, c.preset));
        expectPlainValue (state, c.id, c.value);
    }
}

TEST_F (ApplyFactoryPreset, IndexOutOfRangeChangesNothing)
{
    ASSERT_TRUE (presets::applyFactoryPreset (state, 7));
    const auto before = snapshotValues (state);

    for (const int outside : { -1, 9, INT_MIN, INT_MAX })
    {
        EXPECT_FALSE (presets::applyFactoryPreset (state, outside)) << outside;
        EXPECT_EQ (snapshotValues (state), before) << outside;
    }
}

/** Counts the parameter changes the host is told about. */
struct ParameterChangeCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int changes = 0;
};

TEST_F (ApplyFactoryPreset, NotifiesTheHostOfEveryResetAndEveryOverride)
{
    ParameterChangeCounter counter;
    processor.addListener (&counter);

    for (int index = 0; index < presets::factoryPresetCount(); ++index)
    {
        counter.changes = 0;
        presets::applyFactoryPreset (state, index);
        EXPECT_EQ (
            counter.changes,
            static_cast<int> (parameters::allParameters().size() + presets::factoryPresetAt (index)->overrides.size()))
            << index;
    }

    counter.changes = 0;
    presets::applyFactoryPreset (state, 9);
    EXPECT_EQ (counter.changes, 0);

    processor.removeListener (&counter);
}

} // namespace

} // namespace velmora::orlune::test
