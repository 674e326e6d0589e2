#include "parameters/ParameterDefinitions.h"

#include "dsp/SynthEngine.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace velmora::orlune::parameters
{
namespace
{

namespace ranges = dsp::ranges;
using dsp::EngineParameters;
using dsp::SynthType;

ParameterDefinition floatParam (std::string id, std::string name, float defaultValue, float minValue, float maxValue,
                                DisplayKind displayKind)
{
    ParameterDefinition definition;
    definition.id = std::move (id);
    definition.name = std::move (name);
    definition.kind = ParameterKind::Float;
    definition.defaultValue = defaultValue;
    definition.minValue = minValue;
    definition.maxValue = maxValue;
    definition.displayKind = displayKind;
    return definition;
}

ParameterDefinition floatParam (std::string id, std::string name, float defaultValue, dsp::ValueRange range,
                                DisplayKind displayKind)
{
    return floatParam (std::move (id), std::move (name), defaultValue, range.minimum, range.maximum, displayKind);
}

ParameterDefinition choiceParam (std::string id, std::string name, std::vector<std::string> choices,
                                 std::int32_t defaultIndex)
{
    ParameterDefinition definition;
    definition.id = std::move (id);
    definition.name = std::move (name);
    definition.kind = ParameterKind::Choice;
    definition.defaultValue = static_cast<float> (defaultIndex);
    definition.minValue = 0.0f;
    definition.maxValue = static_cast<float> (choices.size()) - 1.0f;
    definition.displayKind = DisplayKind::Number;
    definition.choices = std::move (choices);
    definition.defaultIndex = defaultIndex;
    return definition;
}

ParameterDefinition boolParam (std::string id, std::string name)
{
    ParameterDefinition definition;
    definition.id = std::move (id);
    definition.name = std::move (name);
    definition.kind = ParameterKind::Bool;
    definition.defaultValue = 0.0f;
    definition.minValue = 0.0f;
    definition.maxValue = 1.0f;
    definition.displayKind = DisplayKind::Number;
    return definition;
}

/** Fills in the facts of the entry just added to the catalogue beyond its value range. */
class Entry
{
public:
    Entry (std::vector<ParameterDefinition>& list, ParameterDefinition definition)
        : entry (list.emplace_back (std::move (definition)))
    {
    }

    Entry& label (std::string shortLabel, std::string tooltip)
    {
        entry.shortLabel = std::move (shortLabel);
        entry.tooltip = std::move (tooltip);
        return *this;
    }

    Entry& labelTooltip (std::string tooltip)
    {
        entry.labelTooltip = std::move (tooltip);
        return *this;
    }

    Entry& shortChoices (std::vector<std::string> choices)
    {
        entry.shortChoices = std::move (choices);
        return *this;
    }

    Entry& storedAs (std::string presetKey)
    {
        entry.presetKey = std::move (presetKey);
        return *this;
    }

    Entry& feeds (dsp::EngineField field)
    {
        entry.engineValue = field;
        return *this;
    }

    /** A generator setting that a synth motion slot moves is marked with its generator and slot, as
        the generator declares them. */
    Entry& feeds (float EngineParameters::*field)
    {
        entry.engineValue = field;
        dsp::SynthEngine::forEachMotionSetting (
            [this, field] (SynthType generator, std::size_t slot, float dsp::ModulatedParameters::*moved,
                           dsp::ValueRange)
            {
                if (field == moved)
                {
                    entry.generator = static_cast<std::int32_t> (generator);
                    entry.motionSlot = slot == 0 ? MotionSlot::A : MotionSlot::B;
                }
            });
        return *this;
    }

    Entry& feeds (float dsp::MotionSettings::*value)
    {
        entry.motionValue = value;
        return *this;
    }

private:
    ParameterDefinition& entry;
};

std::vector<MotionGroup> buildMotionGroups()
{
    return { { "mot_atk", "Attack", "Atk", "attack" },
             { "mot_sus", "Sustain", "Sus", "sustain" },
             { "mot_bgain", "Body Gain", "Gain", "body_gain" },
             { "mot_btilt", "Body Tilt", "Tilt", "body_tilt" },
             { "mot_bdamp", "Body Damp", "Damp", "body_damp" },
             { "mot_slevel", "Synth Level", "Level", "synth_level" },
             { "mot_sdecay", "Synth Decay", "Decay", "synth_decay" },
             { "mot_spa", "Synth Param A", "A", "synth_param_a" },
             { "mot_spb", "Synth Param B", "B", "synth_param_b" } };
}

void addMotionParameterGroup (std::vector<ParameterDefinition>& list, const std::string& prefix,
                              const std::string& label)
{
    Entry (list, boolParam (motionParameterId (prefix, LaneMember::Enabled), label + " Motion"));
    Entry (list,
           choiceParam (motionParameterId (prefix, LaneMember::Rate), label + " Rate",
                        { "4 bars", "2 bars", "1 bar", "1/2", "1/4", "1/8", "1/16", "1/32", "1/4T", "1/8T", "1/16T",
                          "1/4D", "1/8D" },
                        5))
        .shortChoices (
            { "4b", "2b", "1b", "1/2", "1/4", "1/8", "1/16", "1/32", "1/4T", "1/8T", "1/16T", "1/4D", "1/8D" });
    Entry (list,
           floatParam (motionParameterId (prefix, LaneMember::Depth), label + " Depth", 0.5f, 0.0f, 1.0f,
                       DisplayKind::Percent));
    Entry (list,
           choiceParam (motionParameterId (prefix, LaneMember::Shape), label + " Shape",
                        { "Sine", "Triangle", "Saw", "Square", "S&H" }, 0))
        .shortChoices ({ "Sin", "Tri", "Saw", "Sqr", "S&H" });
}

std::vector<ParameterDefinition> buildCatalogue()
{
    constexpr float minus12Db = 0.25118864f;
    constexpr float plus12Db = 3.9810717f;

    std::vector<ParameterDefinition> list;

    Entry (list, floatParam ("attack", "Attack", 0.0f, ranges::attack, DisplayKind::Decibels))
        .label ("Attack", "Boost or reduce transient attack before resynthesis.")
        .storedAs ("attack")
        .feeds (&EngineParameters::attack);
    Entry (list, floatParam ("sustain", "Sustain", 0.0f, ranges::sustain, DisplayKind::Decibels))
        .label ("Sustain", "Boost or reduce sustain after each detected transient.")
        .storedAs ("sustain")
        .feeds (&EngineParameters::sustain);
    Entry (list, floatParam ("body_gain", "Body Gain", 1.0f, ranges::bodyGain, DisplayKind::GainDecibels))
        .label ("Gain", "Set the level of the refined transient body signal.")
        .storedAs ("body_gain")
        .feeds (&EngineParameters::bodyGain);
    Entry (list, floatParam ("body_tilt", "Body Tilt", 0.0f, ranges::bodyTilt, DisplayKind::Decibels))
        .label ("Tilt", "Tilt the refined body tone brighter or darker.")
        .storedAs ("body_tilt")
        .feeds (&EngineParameters::bodyTilt);
    Entry (list, floatParam ("body_damp", "Damping", 0.0f, ranges::bodyDamp, DisplayKind::Percent))
        .label ("Damp", "Dampen high-frequency body detail after transient shaping.")
        .storedAs ("body_damping")
        .feeds (&EngineParameters::bodyDamp);
    Entry (
        list,
        choiceParam ("syn_engine", "Engine", { "Noise", "Impulse", "FM", "Waveshape", "Additive", "Air", "Click" }, 0))
        .label ("Engine",
                "Choose the resynthesis engine triggered by detected transients. Glowing nodes show active cycling.")
        .shortChoices ({ "Noise", "Impulse", "FM", "Wave", "Additive", "Air", "Click" })
        .storedAs ("synth_engine")
        .feeds (&EngineParameters::synthEngine);
    Entry (list, boolParam ("eng_cycle_en", "Engine Cycle"))
        .label ("Cycle", "Enable resynthesis engine cycling.")
        .feeds (&EngineParameters::cycleEnabled);
    Entry (list, choiceParam ("eng_cycle_mode", "Cycle Mode", { "Sequential", "Random", "Ping-Pong" }, 0))
        .label ("Mode", "Cycle mode: sequential, random, or ping-pong through engines.")
        .labelTooltip ("Choose how engine cycling advances.")
        .shortChoices ({ "Seq", "Rnd", "Ping" })
        .feeds (&EngineParameters::cycleMode);
    Entry (list, choiceParam ("eng_cycle_hold", "Cycle Hold", { "1", "2", "4", "8" }, 0))
        .label ("Hold", "Number of transient triggers to hold each engine before advancing.")
        .labelTooltip ("Choose how long each cycled engine is held.")
        .feeds (&EngineParameters::cycleHold);
    Entry (list,
           floatParam ("syn_level", "Synth Level", ranges::synthLevel.minimum, ranges::synthLevel,
                       DisplayKind::GainDecibels))
        .label ("Level", "Set the level of the synthesized transient layer.")
        .storedAs ("synth_level")
        .feeds (&EngineParameters::synthLevel);
    Entry (list, floatParam ("syn_decay", "Synth Decay", 0.5f, ranges::synthDecay, DisplayKind::Number))
        .label ("Decay", "Set how quickly the synthesized transient layer decays.")
        .storedAs ("synth_decay")
        .feeds (&EngineParameters::synthDecay);
    Entry (list,
           floatParam ("syn_noise_dur", "Noise Duration", 50.0f, ranges::noiseDuration, DisplayKind::Milliseconds))
        .label ("Duration", "Set the duration of the noise resynthesis burst.")
        .storedAs ("synth_noise_duration")
        .feeds (&EngineParameters::noiseDuration);
    Entry (list, floatParam ("syn_imp_freq", "Impulse Freq", 1000.0f, ranges::impulseFrequency, DisplayKind::Hertz))
        .label ("Freq", "Set the impulse resonator frequency.")
        .storedAs ("synth_impulse_freq")
        .feeds (&EngineParameters::impulseFrequency);
    Entry (list, floatParam ("syn_imp_res", "Impulse Resonance", 0.7f, ranges::impulseResonance, DisplayKind::Percent))
        .label ("Res", "Set impulse resonator resonance.")
        .storedAs ("synth_impulse_resonance")
        .feeds (&EngineParameters::impulseResonance);
    Entry (list, floatParam ("syn_fm_ratio", "FM Ratio", 2.0f, ranges::fmRatio, DisplayKind::Number))
        .label ("Ratio", "Set the FM carrier/modulator ratio.")
        .storedAs ("synth_fm_ratio")
        .feeds (&EngineParameters::fmRatio);
    Entry (list, floatParam ("syn_fm_index", "FM Index", 3.0f, ranges::fmIndex, DisplayKind::Number))
        .label ("Idx", "Set FM modulation intensity.")
        .storedAs ("synth_fm_index")
        .feeds (&EngineParameters::fmIndex);
    Entry (list, floatParam ("syn_ws_drive", "WS Drive", 4.0f, ranges::waveshapeDrive, DisplayKind::Number))
        .label ("Drive", "Set waveshaper drive for the synthesized transient.")
        .storedAs ("synth_waveshape_drive")
        .feeds (&EngineParameters::waveshapeDrive);
    Entry (list, floatParam ("syn_ws_tone", "WS Tone", 0.5f, ranges::waveshapeTone, DisplayKind::Percent))
        .label ("Tone", "Set waveshaper tone balance.")
        .storedAs ("synth_waveshape_tone")
        .feeds (&EngineParameters::waveshapeTone);
    Entry (list,
           floatParam ("syn_add_bright", "Add Brightness", 0.5f, ranges::additiveBrightness, DisplayKind::Percent))
        .label ("Brt", "Set additive engine brightness.")
        .storedAs ("synth_additive_brightness")
        .feeds (&EngineParameters::additiveBrightness);
    Entry (
        list,
        floatParam ("syn_add_inharm", "Add Inharmonicity", 0.0f, ranges::additiveInharmonicity, DisplayKind::Percent))
        .label ("Inhrm", "Set additive engine inharmonicity.")
        .storedAs ("synth_additive_inharmonicity")
        .feeds (&EngineParameters::additiveInharmonicity);
    Entry (list, floatParam ("syn_air_freq", "Air Freq", 2000.0f, ranges::airFrequency, DisplayKind::Hertz))
        .label ("Freq", "Set the centre frequency of the Air engine.")
        .storedAs ("synth_air_freq")
        .feeds (&EngineParameters::airFrequency);
    Entry (list, floatParam ("syn_air_bw", "Air Bandwidth", 0.5f, ranges::airBandwidth, DisplayKind::Percent))
        .label ("Wdth", "Set the bandwidth of the Air engine.")
        .storedAs ("synth_air_bandwidth")
        .feeds (&EngineParameters::airBandwidth);
    Entry (list, floatParam ("syn_click_pitch", "Click Pitch", 150.0f, ranges::clickPitch, DisplayKind::Hertz))
        .label ("Ptch", "Set the pitch of the synthesized click layer.")
        .storedAs ("synth_click_pitch")
        .feeds (&EngineParameters::clickPitch);
    Entry (list, floatParam ("syn_click_sweep", "Click Sweep", 0.5f, ranges::clickSweep, DisplayKind::Percent))
        .label ("Swp", "Set click pitch sweep amount.")
        .storedAs ("synth_click_sweep")
        .feeds (&EngineParameters::clickSweep);
    Entry (list, floatParam ("dry_wet", "Dry/Wet", 1.0f, 0.0f, 1.0f, DisplayKind::Percent))
        .label ("Mix", "Blend between dry input and processed output.")
        .storedAs ("dry_wet")
        .feeds (&EngineParameters::dryWet);
    Entry (list, floatParam ("output_gain", "Output Gain", 1.0f, minus12Db, plus12Db, DisplayKind::GainDecibels))
        .label ("Gain", "Trim final plugin output level.")
        .storedAs ("output_gain")
        .feeds (&EngineParameters::outputGain);

    for (const auto& group : motionGroups())
        addMotionParameterGroup (list, group.prefix, group.label);

    Entry (list, floatParam ("env_sens", "Env Sensitivity", 0.5f, 0.0f, 1.0f, DisplayKind::Percent))
        .label ("Sens", "Set how strongly input transients trigger the envelope follower.")
        .storedAs ("envelope_sensitivity")
        .feeds (&dsp::MotionSettings::envSensitivity);
    Entry (list, floatParam ("env_attack", "Env Attack", 10.0f, 1.0f, 100.0f, DisplayKind::Milliseconds))
        .label ("Atk", "Set how quickly the envelope reacts to new transients.")
        .storedAs ("envelope_attack")
        .feeds (&dsp::MotionSettings::envAttackMs);
    Entry (list, floatParam ("env_release", "Env Release", 100.0f, 10.0f, 500.0f, DisplayKind::Milliseconds))
        .label ("Rel", "Set how quickly the envelope falls after transients.")
        .storedAs ("envelope_release")
        .feeds (&dsp::MotionSettings::envReleaseMs);

    // Added after the first release: at the end, so hosts that number the parameters keep theirs.
    Entry (list, floatParam ("syn_dynamics", "Layer Dynamics", 1.0f, ranges::layerDynamics, DisplayKind::Percent))
        .label ("Dyn",
                "Let each hit's strength set its layer's level: at 100 % a hit 12 dB below the loudest "
                "recent hits gets a layer 12 dB lower; at 0 % every hit gets the full layer.")
        .storedAs ("synth_dynamics")
        .feeds (&EngineParameters::layerDynamics);
    Entry (list, floatParam ("det_sens", "Hit Sensitivity", 0.5f, ranges::hitSensitivity, DisplayKind::Percent))
        .label ("Sens",
                "Set how soft a hit can be and still be heard: higher hears ghost notes, lower only the "
                "clearest hits.")
        .storedAs ("hit_sensitivity")
        .feeds (&EngineParameters::hitSensitivity);
    Entry (list, choiceParam ("det_focus", "Hit Focus", { "All", "Low", "Mid", "High" }, 0))
        .label ("Focus",
                "Choose which hits get the layer: all, low (kicks, floor toms), mid (snares, toms) or "
                "high (hats, cymbals).")
        .storedAs ("hit_focus")
        .feeds (&EngineParameters::hitFocus);
    return list;
}

float gainToDecibelsForDisplay (float gain)
{
    const float decibels = gain > 0.0f ? 20.0f * std::log10 (gain) : -100.0f;
    return decibels > -100.0f ? decibels : -100.0f; // also catches NaN
}

} // namespace

const std::vector<ParameterDefinition>& allParameters()
{
    static const std::vector<ParameterDefinition> catalogue = buildCatalogue();
    return catalogue;
}

const ParameterDefinition* findParameter (std::string_view id)
{
    for (const auto& definition : allParameters())
        if (definition.id == id)
            return &definition;

    return nullptr;
}

const std::vector<MotionGroup>& motionGroups()
{
    static const std::vector<MotionGroup> groups = buildMotionGroups();
    return groups;
}

std::string motionParameterId (std::string_view prefix, LaneMember member)
{
    static constexpr std::string_view suffixes[] { "_en", "_rate", "_depth", "_shape" };
    return std::string (prefix).append (suffixes[static_cast<std::size_t> (member)]);
}

const ParameterDefinition* slotParameter (int generator, MotionSlot slot)
{
    for (const auto& definition : allParameters())
        if (definition.generator == generator && definition.motionSlot == slot)
            return &definition;

    return nullptr;
}

const std::vector<std::string>& displayChoices (const ParameterDefinition& definition)
{
    return definition.shortChoices.empty() ? definition.choices : definition.shortChoices;
}

juce::String formatValue (DisplayKind displayKind, float value)
{
    switch (displayKind)
    {
        case DisplayKind::Number: return juce::String (value, std::abs (value) >= 1.0f ? 1 : 2);
        case DisplayKind::Decibels: return juce::String (value, 1) + " dB";
        case DisplayKind::GainDecibels: return juce::String (gainToDecibelsForDisplay (value), 1) + " dB";
        case DisplayKind::Hertz: return juce::String (value, 0) + " Hz";
        case DisplayKind::Milliseconds: return juce::String (value, 1) + " ms";
        // Adding 0 turns a rounded -0 into 0, so tiny negative inputs never show "-0%".
        case DisplayKind::Percent: return juce::String (std::round (value * 100.0f) + 0.0f, 0) + "%";
    }

    return juce::String (value, 0);
}

float parseValue (DisplayKind displayKind, const juce::String& text, float minValue, float maxValue)
{
    const float number = text.trim().getFloatValue();
    float value = number;

    if (displayKind == DisplayKind::GainDecibels)
        value = std::pow (10.0f, number / 20.0f);
    else if (displayKind == DisplayKind::Percent)
        value = number / 100.0f;

    if (! std::isfinite (value))
        return value > 0.0f ? maxValue : minValue;

    return juce::jlimit (minValue, maxValue, value);
}

std::unique_ptr<juce::RangedAudioParameter> createJuceParameter (const ParameterDefinition& definition)
{
    const juce::ParameterID parameterId { juce::String (definition.id), 1 };
    const juce::String name (definition.name);

    switch (definition.kind)
    {
        case ParameterKind::Bool:
            return std::make_unique<juce::AudioParameterBool> (parameterId, name, definition.defaultValue >= 0.5f);

        case ParameterKind::Choice:
        {
            juce::StringArray choices;
            for (const auto& choice : definition.choices)
                choices.add (juce::String (choice));

            return std::make_unique<juce::AudioParameterChoice> (parameterId, name, choices, definition.defaultIndex);
        }

        case ParameterKind::Float:
        {
            const auto displayKind = definition.displayKind;
            const auto minValue = definition.minValue;
            const auto maxValue = definition.maxValue;
            const auto attributes =
                juce::AudioParameterFloatAttributes()
                    .withStringFromValueFunction ([displayKind] (float value, int)
                                                  { return formatValue (displayKind, value); })
                    .withValueFromStringFunction ([displayKind, minValue, maxValue] (const juce::String& text)
                                                  { return parseValue (displayKind, text, minValue, maxValue); });

            return std::make_unique<juce::AudioParameterFloat> (
                parameterId, name,
                juce::NormalisableRange<float> (definition.minValue, definition.maxValue, 0.0f, 1.0f),
                definition.defaultValue, attributes);
        }
    }

    throw std::logic_error ("Unhandled parameter kind");
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    const auto& catalogue = allParameters();
    std::vector<std::unique_ptr<juce::RangedAudioParameter>> parameters;
    parameters.reserve (catalogue.size());

    for (const auto& definition : catalogue)
        parameters.push_back (createJuceParameter (definition));

    return { parameters.begin(), parameters.end() };
}

} // namespace velmora::orlune::parameters
