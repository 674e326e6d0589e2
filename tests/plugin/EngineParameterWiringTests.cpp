// Each parameter reaches the engine through the catalogue's wiring: set away from its default
// through the parameter state, it must change exactly the one engine argument or motion setting
// that carries it. The expected places are stated here independently of the catalogue, so an
// entry wired to the wrong place fails.

#include "dsp/EngineParameters.h"
#include "dsp/ProcessingEngine.h"
#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterValues.h"
#include "plugin/EngineParameterReader.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "support/DrumSignal.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmora::orlune::test
{

namespace
{

/** Each engine parameter and the field of the block record it must fill, stated by name. */
using FieldReader = float (*) (const dsp::EngineParameters&);
#define ORLUNE_FIELD(id, member)                                                          \
    {                                                                                     \
        id, [] (const dsp::EngineParameters& p) { return static_cast<float> (p.member); } \
    }
const std::pair<const char*, FieldReader> engineFields[] = {
    ORLUNE_FIELD ("attack", attack),
    ORLUNE_FIELD ("sustain", sustain),
    ORLUNE_FIELD ("body_gain", bodyGain),
    ORLUNE_FIELD ("body_tilt", bodyTilt),
    ORLUNE_FIELD ("body_damp", bodyDamp),
    ORLUNE_FIELD ("syn_level", synthLevel),
    ORLUNE_FIELD ("syn_decay", synthDecay),
    ORLUNE_FIELD ("syn_engine", synthEngine),
    ORLUNE_FIELD ("syn_noise_dur", noiseDuration),
    ORLUNE_FIELD ("syn_imp_freq", impulseFrequency),
    ORLUNE_FIELD ("syn_imp_res", impulseResonance),
    ORLUNE_FIELD ("syn_fm_ratio", fmRatio),
    ORLUNE_FIELD ("syn_fm_index", fmIndex),
    ORLUNE_FIELD ("syn_ws_drive", waveshapeDrive),
    ORLUNE_FIELD ("syn_ws_tone", waveshapeTone),
    ORLUNE_FIELD ("syn_add_bright", additiveBrightness),
    ORLUNE_FIELD ("syn_add_inharm", additiveInharmonicity),
    ORLUNE_FIELD ("syn_air_freq", airFrequency),
    ORLUNE_FIELD ("syn_air_bw", airBandwidth),
    ORLUNE_FIELD ("syn_click_pitch", clickPitch),
    ORLUNE_FIELD ("syn_click_sweep", clickSweep),
    ORLUNE_FIELD ("dry_wet", dryWet),
    ORLUNE_FIELD ("output_gain", outputGain),
    ORLUNE_FIELD ("eng_cycle_en", cycleEnabled),
    ORLUNE_FIELD ("eng_cycle_mode", cycleMode),
    ORLUNE_FIELD ("eng_cycle_hold", cycleHold),
    ORLUNE_FIELD ("syn_dynamics", layerDynamics),
    ORLUNE_FIELD ("det_sens", hitSensitivity),
    ORLUNE_FIELD ("det_focus", hitFocus),
};
#undef ORLUNE_FIELD

/** The motion lanes' identifier prefixes in MotionLane order, and the follower's parameters. */
const char* const lanePrefixes[] = { "mot_atk",    "mot_sus",    "mot_bgain", "mot_btilt", "mot_bdamp",
                                     "mot_slevel", "mot_sdecay", "mot_spa",   "mot_spb" };
const char* const laneSuffixes[] = { "_en", "_rate", "_depth", "_shape" };
const char* const followerParameters[] = { "env_sens", "env_attack", "env_release" };

/** The motion settings as numbers: each lane's four values in lane order, then the follower's. */
std::vector<float> flatten (const dsp::MotionSettings& settings)
{
    std::vector<float> values;
    for (const auto& lane : settings.lanes)
        values.insert (values.end(),
                       { lane.enabled ? 1.0f : 0.0f, static_cast<float> (lane.rateIndex), lane.depth,
                         static_cast<float> (lane.shapeIndex) });
    values.insert (values.end(), { settings.envSensitivity, settings.envAttackMs, settings.envReleaseMs });
    return values;
}

/** A plain value well away from the parameter's default. */
float awayFromDefault (const parameters::ParameterDefinition& definition)
{
    if (definition.kind != parameters::ParameterKind::Float)
        return definition.maxValue;

    return definition.minValue + 0.37f * (definition.maxValue - definition.minValue);
}

class EngineParameterWiring : public ::testing::Test
{
protected:
    OrluneAudioProcessor processor;
    velmora::orlune::plugin::EngineParameterReader reader { processor.apvts };

    /** The block record's engine fields as the reader fills them, in the order of engineFields. */
    std::vector<float> engineFieldsNow() const
    {
        const auto values = reader.engineParameters();
        std::vector<float> fields;
        for (const auto& [id, read] : engineFields)
            fields.push_back (read (values));
        return fields;
    }

    /** Sets one parameter away from its default, returns the values `read` sees then, and puts
        the default back. */
    template <typename Read>
    std::vector<float> withParameterMoved (const std::string& id, Read read)
    {
        const auto* definition = parameters::findParameter (id);
        EXPECT_NE (definition, nullptr) << id;
        if (definition == nullptr)
            return {};

        const auto value = awayFromDefault (*definition);
        EXPECT_NE (value, definition->defaultValue) << id;
        auto& state = processor.apvts;
        EXPECT_TRUE (velmora::orlune::parameters::setPlainParameterValue (state, juce::String (id), value));
        auto seen = read();
        velmora::orlune::parameters::setPlainParameterValue (state, juce::String (id), definition->defaultValue);
        return seen;
    }

    /** Moving each parameter of `ids` changes exactly the value at its own position. */
    template <typename Read>
    void expectEachMovesOnlyItsOwnValue (const std::vector<std::string>& ids, Read read)
    {
        const auto defaults = read();
        ASSERT_EQ (defaults.size(), ids.size());

        for (std::size_t position = 0; position < ids.size(); ++position)
        {
            const auto moved = withParameterMoved (ids[position], read);
            ASSERT_EQ (moved.size(), defaults.size());

            for (std::size_t other = 0; other < defaults.size(); ++other)
            {
                if (other == position)
                    EXPECT_NE (moved[other], defaults[other]) << ids[position] << " does not arrive";
                else
                    EXPECT_EQ (moved[other], defaults[other]) << ids[position] << " arrives at " << ids[other];
            }
        }
    }
};

TEST_F (EngineParameterWiring, EachEngineParameterArrivesInItsOwnField)
{
    std::vector<std::string> ids;
    for (const auto& field : engineFields)
        ids.push_back (field.first);
    expectEachMovesOnlyItsOwnValue (ids, [this] { return engineFieldsNow(); });
}

TEST_F (EngineParameterWiring, EachLaneAndFollowerParameterArrivesInItsOwnMotionSetting)
{
    std::vector<std::string> ids;
    for (const auto* prefix : lanePrefixes)
        for (const auto* suffix : laneSuffixes)
            ids.push_back (std::string (prefix) + suffix);
    ids.insert (ids.end(), std::begin (followerParameters), std::end (followerParameters));

    expectEachMovesOnlyItsOwnValue (ids, [this] { return flatten (reader.motionSettings()); });
}

TEST_F (EngineParameterWiring, EveryParameterReachesTheEngine)
{
    const auto lanes = std::size (lanePrefixes) * std::size (laneSuffixes);
    EXPECT_EQ (std::size (engineFields) + lanes + std::size (followerParameters), parameters::allParameters().size());
}

TEST_F (EngineParameterWiring, DefaultsArriveAsTheCatalogueStates)
{
    const auto fields = engineFieldsNow();
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        const auto* id = engineFields[i].first;
        EXPECT_EQ (fields[i], parameters::findParameter (id)->defaultValue) << id;
    }
}

// Which setting each synth motion lane moves is stated by the catalogue (for the editor) and done by
// the engine. A lane at full depth in the positive half of a slow square wave pushes its setting to
// the top of the range from anywhere near the top, so while it moves a setting, the engine's output
// does not depend on where that setting stands there; a setting it does not move still matters.

constexpr double slotTestRate = 48000.0;

/** One second of hits at the given base values with one synth lane on: full depth, a square wave
    over four bars (positive for the whole second at 120 BPM). */
std::vector<float> renderWithSlotLane (const dsp::EngineParameters& values, dsp::MotionLane lane)
{
    dsp::MotionSettings motion;
    auto& settings = motion.lanes[static_cast<std::size_t> (lane)];
    settings.enabled = true;
    settings.depth = 1.0f;
    settings.shapeIndex = static_cast<int> (dsp::LfoShape::Square);
    settings.rateIndex = static_cast<int> (dsp::TempoSyncDivision::FourBars);

    dsp::ProcessingEngine engine;
    engine.prepare (slotTestRate, 512, 2);
    auto buffer = velmora::orlune::test::drumHits (2, static_cast<int> (slotTestRate), 12000);
    engine.process (buffer, values, &motion);
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
}

/** The catalogue's defaults with the given generator playing at full level. */
dsp::EngineParameters defaultsPlaying (int generator)
{
    dsp::EngineParameters values;
    for (const auto& definition : parameters::allParameters())
        definition.engineValue.store (values, definition.defaultValue);
    values.synthEngine = generator;
    values.synthLevel = 1.0f;
    return values;
}

/** Whether the output with the lane on changes as the setting moves between 80 % and 100 % of its range. */
bool outputDependsOn (const parameters::ParameterDefinition& setting, int generator, dsp::MotionLane lane)
{
    auto nearTop = defaultsPlaying (generator);
    auto atTop = nearTop;
    setting.engineValue.store (nearTop, setting.maxValue - 0.2f * (setting.maxValue - setting.minValue));
    setting.engineValue.store (atTop, setting.maxValue);
    return renderWithSlotLane (nearTop, lane) != renderWithSlotLane (atTop, lane);
}

TEST (SynthMotionSlots, EachLaneMovesTheSettingTheCatalogueNamesForIt)
{
    const std::pair<parameters::MotionSlot, dsp::MotionLane> slots[] = {
        { parameters::MotionSlot::A, dsp::MotionLane::SynthParamA },
        { parameters::MotionSlot::B, dsp::MotionLane::SynthParamB }
    };

    for (int generator = 0; generator < dsp::synthTypeCount; ++generator)
    {
        for (const auto& [slot, lane] : slots)
        {
            const auto* moved = parameters::slotParameter (generator, slot);
            if (moved == nullptr)
                continue;

            EXPECT_FALSE (outputDependsOn (*moved, generator, lane)) << moved->id << " is not what its lane moves";

            // The generator's other setting, which this lane leaves alone, still changes the sound.
            const auto other =
                slot == parameters::MotionSlot::A ? parameters::MotionSlot::B : parameters::MotionSlot::A;
            if (const auto* unmoved = parameters::slotParameter (generator, other))
            {
                EXPECT_TRUE (outputDependsOn (*unmoved, generator, lane))
                    << unmoved->id << " is moved by the other lane";
            }
        }
    }
}

} // namespace

} // namespace velmora::orlune::test
