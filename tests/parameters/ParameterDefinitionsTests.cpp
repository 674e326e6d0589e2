#include "dsp/ProcessingEngine.h"
#include "parameters/ParameterDefinitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace velmora::orlune::test
{

using parameters::DisplayKind;
using parameters::ParameterKind;

TEST (ParameterCatalogue, HasUniqueEntriesInAStableOrder)
{
    const auto& all = parameters::allParameters();
    // Host and LV2 indices follow this order: new parameters only ever join at the end.
    ASSERT_EQ (all.size(), 68u);

    std::set<std::string> ids;
    for (const auto& p : all)
        ids.insert (p.id);
    EXPECT_EQ (ids.size(), all.size());

    EXPECT_EQ (all.front().id, "attack");
    EXPECT_EQ (all[25].id, "output_gain");
    EXPECT_EQ (all[26].id, "mot_atk_en");
    EXPECT_EQ (all[61].id, "mot_spb_shape");
    EXPECT_EQ (all[61].name, "Synth Param B Shape");
    EXPECT_EQ (all[64].id, "env_release");
    EXPECT_EQ (all.back().id, "det_focus");
    EXPECT_EQ (&parameters::allParameters(), &all);
}

TEST (ParameterCatalogue, EntriesKeepTheirInvariants)
{
    for (const auto& p : parameters::allParameters())
    {
        SCOPED_TRACE (p.id);
        EXPECT_LE (p.minValue, p.defaultValue);
        EXPECT_LE (p.defaultValue, p.maxValue);
        EXPECT_EQ (p.choices.empty(), p.kind != ParameterKind::Choice);

        if (p.kind != ParameterKind::Float)
        {
            EXPECT_EQ (p.displayKind, DisplayKind::Number);
        }

        if (p.kind == ParameterKind::Choice)
        {
            EXPECT_EQ (p.defaultValue, static_cast<float> (p.defaultIndex));
            EXPECT_EQ (p.minValue, 0.0f);
            EXPECT_EQ (p.maxValue, static_cast<float> (p.choices.size() - 1));
        }

        if (p.kind == ParameterKind::Bool)
        {
            EXPECT_EQ (p.defaultValue, 0.0f);
            EXPECT_EQ (p.maxValue, 1.0f);
        }
    }
}

TEST (ParameterCatalogue, MotionGroupsFollowOnePattern)
{
    const char* prefixes[] = { "mot_atk",    "mot_sus",    "mot_bgain", "mot_btilt", "mot_bdamp",
                               "mot_slevel", "mot_sdecay", "mot_spa",   "mot_spb" };
    const char* labels[] = { "Attack",      "Sustain",     "Body Gain",     "Body Tilt",    "Body Damp",
                             "Synth Level", "Synth Decay", "Synth Param A", "Synth Param B" };
    const auto& all = parameters::allParameters();

    for (size_t lane = 0; lane < 9; ++lane)
    {
        const std::string prefix = prefixes[lane];
        const std::string label = labels[lane];
        const auto* group = &all[26 + lane * 4];
        SCOPED_TRACE (prefix);

        EXPECT_EQ (group[0].id, prefix + "_en");
        EXPECT_EQ (group[0].name, label + " Motion");
        EXPECT_EQ (group[0].kind, ParameterKind::Bool);
        EXPECT_EQ (group[1].id, prefix + "_rate");
        EXPECT_EQ (group[1].name, label + " Rate");
        EXPECT_EQ (group[1].maxValue, 12.0f);
        EXPECT_EQ (group[1].defaultValue, 5.0f);
        EXPECT_EQ (group[1].choices[5], "1/8");
        EXPECT_EQ (group[1].choices[12], "1/8D");
        EXPECT_EQ (group[2].id, prefix + "_depth");
        EXPECT_EQ (group[2].defaultValue, 0.5f);
        EXPECT_EQ (group[2].displayKind, DisplayKind::Percent);
        EXPECT_EQ (group[3].id, prefix + "_shape");
        EXPECT_EQ (group[3].maxValue, 4.0f);
        EXPECT_EQ (group[3].choices[4], "S&H");
    }
}

TEST (ParameterCatalogue, OptionListsMatchTheEngineAndShortNamesMatchTheOptions)
{
    EXPECT_EQ (parameters::findParameter ("syn_engine")->choices.size(), static_cast<size_t> (dsp::synthTypeCount));
    EXPECT_EQ (parameters::findParameter ("eng_cycle_mode")->choices.size(), static_cast<size_t> (dsp::cycleModeCount));

    for (const auto& definition : parameters::allParameters())
    {
        SCOPED_TRACE (definition.id);
        if (! definition.shortChoices.empty())
        {
            EXPECT_EQ (definition.shortChoices.size(), definition.choices.size());
        }
        EXPECT_EQ (parameters::displayChoices (definition).size(), definition.choices.size());
    }

    EXPECT_EQ (parameters::displayChoices (*parameters::findParameter ("syn_engine"))[3], "Wave");
}

TEST (ParameterCatalogue, EveryGeneratorHasASlotASettingAndAtMostOneSettingPerSlot)
{
    for (int generator = 0; generator < dsp::synthTypeCount; ++generator)
    {
        const auto* slotA = parameters::slotParameter (generator, parameters::MotionSlot::A);
        ASSERT_NE (slotA, nullptr) << generator;
        EXPECT_FALSE (slotA->shortLabel.empty());

        for (auto slot : { parameters::MotionSlot::A, parameters::MotionSlot::B })
        {
            const auto& all = parameters::allParameters();
            const auto count =
                std::count_if (all.begin(), all.end(),
                               [&] (const auto& definition)
                               { return definition.generator == generator && definition.motionSlot == slot; });
            EXPECT_LE (count, 1) << generator;
        }
    }

    EXPECT_EQ (parameters::slotParameter (0, parameters::MotionSlot::B), nullptr); // the noise burst has one setting
    EXPECT_EQ (parameters::slotParameter (6, parameters::MotionSlot::B)->id, "syn_click_sweep");
}

// The slots a generator declares are the catalogue's: the parameter feeding each declared setting is
// marked with that generator and slot, and the slot moves it across the parameter's whole range.
TEST (ParameterCatalogue, SlotParametersAreTheGeneratorsDeclaredMotionSettings)
{
    int settings = 0;
    dsp::SynthEngine::forEachMotionSetting (
        [&settings] (dsp::SynthType generator, std::size_t slot, float dsp::ModulatedParameters::*field,
                     dsp::ValueRange range)
        {
            ++settings;
            const auto* definition = parameters::slotParameter (
                static_cast<int> (generator), slot == 0 ? parameters::MotionSlot::A : parameters::MotionSlot::B);
            ASSERT_NE (definition, nullptr);
            SCOPED_TRACE (definition->id);
            dsp::EngineParameters fed {};
            definition->engineValue.store (fed, 12.5f);
            EXPECT_EQ (fed.*field, 12.5f);
            EXPECT_EQ (definition->minValue, range.minimum);
            EXPECT_EQ (definition->maxValue, range.maximum);
        });
    EXPECT_EQ (settings, 13);
}

TEST (ParameterCatalogue, PresetKeysAndMotionGroupsAreUnique)
{
    std::set<std::string> keys;
    for (const auto& definition : parameters::allParameters())
        if (! definition.presetKey.empty())
        {
            EXPECT_TRUE (keys.insert (definition.presetKey).second) << definition.presetKey;
        }

    std::set<std::string> laneKeys;
    const auto& groups = parameters::motionGroups();
    ASSERT_EQ (groups.size(), static_cast<size_t> (dsp::motionLaneCount));
    for (const auto& group : groups)
    {
        EXPECT_TRUE (laneKeys.insert (group.presetKey).second) << group.presetKey;
        EXPECT_NE (
            parameters::findParameter (parameters::motionParameterId (group.prefix, parameters::LaneMember::Shape)),
            nullptr);
    }
}

TEST (ParameterCatalogue, FindParameterMatchesExactIdentifiersOnly)
{
    const auto* dryWet = parameters::findParameter ("dry_wet");
    ASSERT_NE (dryWet, nullptr);
    EXPECT_EQ (dryWet->defaultValue, 1.0f);
    EXPECT_EQ (dryWet->displayKind, DisplayKind::Percent);

    for (const char* missing : { "Dry_wet", "", "mot_atk", "dry_wet ", "nope" })
        EXPECT_EQ (parameters::findParameter (missing), nullptr) << missing;

    const auto* engine = parameters::findParameter ("syn_engine");
    ASSERT_NE (engine, nullptr);
    EXPECT_EQ (engine->maxValue, 6.0f);
    EXPECT_EQ (engine->choices[2], "FM");

    const auto* level = parameters::findParameter ("syn_level");
    ASSERT_NE (level, nullptr);
    EXPECT_EQ (level->defaultValue, level->minValue);
    EXPECT_EQ (level->maxValue, 3.9810717f);
}

TEST (ParameterValueText, FormatsEachDisplayKind)
{
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };
    const Case cases[] = {
        { "attack", -3.0f, "-3.0 dB" },
        { "sustain", 0.0f, "0.0 dB" },
        { "body_gain", 1.0f, "0.0 dB" },
        { "body_gain", 0.063095734f, "-24.0 dB" },
        { "output_gain", 3.9810717f, "12.0 dB" },
        { "output_gain", 0.0f, "-100.0 dB" },
        { "syn_level", 0.001f, "-60.0 dB" },
        { "syn_imp_freq", 1000.0f, "1000 Hz" },
        { "syn_imp_freq", 1234.5678f, "1234.57 Hz" },
        { "syn_noise_dur", 50.0f, "50.0 ms" },
        { "dry_wet", 1.0f, "100%" },
        { "dry_wet", 0.5f, "50%" },
        { "dry_wet", 0.0f, "0%" },
        { "syn_imp_res", 0.995f, "100%" },
        { "syn_fm_ratio", 2.0f, "2.0" },
        { "syn_decay", 0.5f, "0.50" },
        { "syn_fm_index", 0.0f, "0.00" },
    };

    for (const auto& c : cases)
    {
        const auto* p = parameters::findParameter (c.id);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (parameters::formatValue (p->displayKind, c.value), juce::String (c.text)) << c.id << " " << c.value;
    }
}

TEST (ParameterValueText, GainTextOfNonPositiveOrNaNIsFloored)
{
    EXPECT_EQ (parameters::formatValue (DisplayKind::GainDecibels, -1.0f), "-100.0 dB");
    EXPECT_EQ (parameters::formatValue (DisplayKind::GainDecibels, std::nanf ("")), "-100.0 dB");
    EXPECT_EQ (parameters::formatValue (DisplayKind::GainDecibels, 1.0e-9f), "-100.0 dB");
}

TEST (ParameterValueText, TypedTextIsReadInTheDisplayedUnits)
{
    struct Case
    {
        const char* id;
        const char* text;
        float expected;
    };
    const Case cases[] = {
        { "body_gain", "0.0 dB", 1.0f },
        { "body_gain", "-6", 0.50118723f },
        { "output_gain", "6.5 dB", 2.1134890f },
        { "output_gain", "40 dB", 3.9810717f },
        { "dry_wet", "50%", 0.5f },
        { "dry_wet", "250", 1.0f },
        { "syn_imp_freq", "2500 Hz", 2500.0f },
        { "syn_noise_dur", " 12.5 ms", 12.5f },
        { "attack", "-20 dB", -15.0f },
        { "syn_fm_ratio", "3.5", 3.5f },
        { "syn_level", "-inf dB", 0.001f },
        { "syn_imp_freq", "garbage", 100.0f },
    };

    for (const auto& c : cases)
    {
        const auto* p = parameters::findParameter (c.id);
        ASSERT_NE (p, nullptr);
        EXPECT_NEAR (parameters::parseValue (p->displayKind, c.text, p->minValue, p->maxValue), c.expected, 1.0e-5f)
            << c.id << " '" << c.text << "'";
    }
}

TEST (HostParameters, TextReadBackShowsTheSameText)
{
    for (const auto& definition : parameters::allParameters())
    {
        if (definition.kind != ParameterKind::Float)
            continue;

        const auto parameter = parameters::createJuceParameter (definition);
        const float middle = 0.5f * (definition.minValue + definition.maxValue);

        for (float value : { definition.minValue, definition.defaultValue, middle, definition.maxValue })
        {
            const auto normalised = parameter->convertTo0to1 (value);
            const auto text = parameter->getText (normalised, 64);
            const auto readBack = parameter->getValueForText (text);
            EXPECT_EQ (parameter->getText (readBack, 64), text) << definition.id << " at " << value;
        }
    }
}

TEST (HostParameters, BuiltByKindWithVersionHintOne)
{
    for (const auto& definition : parameters::allParameters())
    {
        const auto parameter = parameters::createJuceParameter (definition);
        SCOPED_TRACE (definition.id);
        EXPECT_EQ (parameter->getParameterID(), juce::String (definition.id));
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getName (100), juce::String (definition.name));
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (parameter->getLabel(), juce::String());
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getDefaultValue()), definition.defaultValue, 1.0e-6f);

        switch (definition.kind)
        {
            case ParameterKind::Bool:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter.get()), nullptr);
                break;
            case ParameterKind::Choice:
                EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (parameter.get()), nullptr);
                break;
            case ParameterKind::Float:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter.get()), nullptr);
                break;
        }
    }
}

TEST (HostParameters, UnknownKindIsALogicError)
{
    parameters::ParameterDefinition broken;
    broken.id = "broken";
    broken.kind = static_cast<ParameterKind> (7);
    EXPECT_THROW (parameters::createJuceParameter (broken), std::logic_error);
}

TEST (HostParameters, ChoiceAndSwitchTexts)
{
    const auto engine = parameters::createJuceParameter (*parameters::findParameter ("syn_engine"));
    EXPECT_EQ (engine->getCurrentValueAsText(), "Noise");
    const auto rate = parameters::createJuceParameter (*parameters::findParameter ("mot_spa_rate"));
    EXPECT_EQ (rate->getCurrentValueAsText(), "1/8");
    const auto cycle = parameters::createJuceParameter (*parameters::findParameter ("eng_cycle_en"));
    EXPECT_EQ (cycle->getValue(), 0.0f);
}

} // namespace velmora::orlune::test
