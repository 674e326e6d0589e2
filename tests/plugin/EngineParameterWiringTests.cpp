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

/** ProcessingEngine::process's arguments after the buffer, in order. */
const char* const processArguments[] = { "attack",          "sustain",       "body_gain",   "body_tilt",
                                         "body_damp",       "syn_level",     "syn_decay",   "syn_engine",
                                         "syn_noise_dur",   "syn_imp_freq",  "syn_imp_res", "syn_fm_ratio",
                                         "syn_fm_index",    "syn_ws_drive",  "syn_ws_tone", "syn_add_bright",
                                         "syn_add_inharm",  "syn_air_freq",  "syn_air_bw",  "syn_click_pitch",
                                         "syn_click_sweep", "dry_wet",       "output_gain", "eng_cycle_en",
                                         "eng_cycle_mode",  "eng_cycle_hold" };

/** The motion lanes' identifier prefixes in MotionLane order, and the follower's parameters. */
const char* const lanePrefixes[] = { "mot_atk",    "mot_sus",    "mot_bgain", "mot_btilt", "mot_bdamp",
                                     "mot_slevel", "mot_sdecay", "mot_spa",   "mot_spb" };
const char* const laneSuffixes[] = { "_en", "_rate", "_depth", "_shape" };
const char* const followerParameters[] = { "env_sens", "env_attack", "env_release" };

/** Takes the engine's place and keeps the arguments of the call as numbers, in order. */
struct RecordingEngine
{
    std::vector<float> arguments;

    template <typename... Values>
    void process (int& /*buffer*/, Values... values)
    {
        arguments.clear();
        (record (values), ...);
    }

    void record (float value) { arguments.push_back (value); }
    void record (int value) { arguments.push_back (static_cast<float> (value)); }
    void record (bool value) { arguments.push_back (value ? 1.0f : 0.0f); }
    void record (const dsp::MotionSettings*) {}
};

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

    std::vector<float> processArgumentsNow() const
    {
        RecordingEngine engine;
        int buffer = 0;
        const auto motion = reader.motionSettings();
        dsp::processWith (engine, buffer, reader.engineParameters(), &motion);
        return engine.arguments;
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

TEST_F (EngineParameterWiring, EachCoreParameterArrivesInItsOwnProcessArgument)
{
    const std::vector<std::string> ids (std::begin (processArguments), std::end (processArguments));
    expectEachMovesOnlyItsOwnValue (ids, [this] { return processArgumentsNow(); });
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
    EXPECT_EQ (std::size (processArguments) + lanes + std::size (followerParameters),
               parameters::allParameters().size());
}

TEST_F (EngineParameterWiring, DefaultsArriveAsTheCatalogueStates)
{
    const auto arguments = processArgumentsNow();
    ASSERT_EQ (arguments.size(), std::size (processArguments));

    for (std::size_t i = 0; i < arguments.size(); ++i)
        EXPECT_EQ (arguments[i], parameters::findParameter (processArguments[i])->defaultValue) << processArguments[i];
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
    dsp::processWith (engine, buffer, values, &motion);
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples() };
}

/** The catalogue's defaults with the given generator playing at full level. */
dsp::EngineParameters defaultsPlaying (int generator)
{
    dsp::EngineParameters values;
    for (const auto& definition : parameters::allParameters())
        if (definition.engineValue != nullptr)
            values.*definition.engineValue = definition.defaultValue;
    values.synthEngine = static_cast<float> (generator);
    values.synthLevel = 1.0f;
    return values;
}

/** Whether the output with the lane on changes as the setting moves between 80 % and 100 % of its range. */
bool outputDependsOn (const parameters::ParameterDefinition& setting, int generator, dsp::MotionLane lane)
{
    auto nearTop = defaultsPlaying (generator);
    auto atTop = nearTop;
    nearTop.*setting.engineValue = setting.maxValue - 0.2f * (setting.maxValue - setting.minValue);
    atTop.*setting.engineValue = setting.maxValue;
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
