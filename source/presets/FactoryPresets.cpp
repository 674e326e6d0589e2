#include "presets/FactoryPresets.h"

#include "parameters/ParameterValues.h"

#include <array>

namespace velmora::orlune::presets
{
namespace
{

// Gains are linear factors; the comments give their decibel equivalents. Choices are option indices.
// A motion lane's four values are on one line: enabled, rate, depth, shape.

constexpr ParameterOverride punchyDrumsOverrides[] = {
    { "attack", 6.0f },           { "sustain", -6.0f },          { "body_tilt", 2.0f },
    { "body_damp", 0.2f },        { "syn_engine", 1.0f }, // Impulse
    { "syn_level", 0.12589255f },                         // -18 dB
    { "syn_decay", 0.3f },        { "syn_noise_dur", 30.0f },    { "syn_imp_freq", 2000.0f },
    { "syn_imp_res", 0.5f },      { "env_sens", 0.7f },          { "env_attack", 5.0f },
    { "env_release", 80.0f },     { "output_gain", 1.4125376f }, // +3 dB
};

constexpr ParameterOverride snapGateOverrides[] = {
    { "attack", 12.0f },           { "sustain", -20.0f },     { "body_gain", 0.79432821f }, // -2 dB
    { "body_tilt", 3.0f },         { "body_damp", 0.05f },    { "dry_wet", 1.0f },
    { "output_gain", 1.4125376f }, // +3 dB
    { "env_sens", 0.9f },          { "env_attack", 1.5f },    { "env_release", 30.0f },
    { "mot_atk_en", 1.0f },        { "mot_atk_rate", 7.0f },  { "mot_atk_depth", 0.55f },
    { "mot_atk_shape", 3.0f },     { "mot_sus_en", 1.0f },    { "mot_sus_rate", 7.0f },
    { "mot_sus_depth", 0.65f },    { "mot_sus_shape", 3.0f },
};

constexpr ParameterOverride softLiftOverrides[] = {
    { "attack", -2.5f },           { "sustain", 10.0f },          { "body_gain", 0.89125091f }, // -1 dB
    { "body_tilt", -3.0f },        { "body_damp", 0.45f },        { "syn_engine", 5.0f },       // Air
    { "syn_level", 0.031622775f },                                                              // -30 dB
    { "syn_decay", 0.85f },        { "syn_air_freq", 6200.0f },   { "syn_air_bw", 0.25f },
    { "dry_wet", 0.42f },          { "output_gain", 1.4125376f }, // +3 dB
    { "env_sens", 0.45f },         { "env_attack", 24.0f },       { "env_release", 260.0f },
    { "mot_sus_en", 1.0f },        { "mot_sus_rate", 2.0f },      { "mot_sus_depth", 0.55f },
    { "mot_sus_shape", 0.0f },     { "mot_btilt_en", 1.0f },      { "mot_btilt_rate", 3.0f },
    { "mot_btilt_depth", 0.3f },   { "mot_btilt_shape", 1.0f },   { "mot_bdamp_en", 1.0f },
    { "mot_bdamp_rate", 11.0f },   { "mot_bdamp_depth", 0.35f },  { "mot_bdamp_shape", 0.0f },
    { "det_sens", 0.35f }, // the lift on the clearer hits only
};

constexpr ParameterOverride clickTraceOverrides[] = {
    { "attack", 10.0f },          { "sustain", -18.0f },         { "body_tilt", 5.0f },
    { "body_damp", 0.05f },       { "syn_engine", 6.0f }, // Click
    { "syn_level", 0.22387213f },                         // -13 dB
    { "syn_decay", 0.14f },       { "syn_click_pitch", 420.0f }, { "syn_click_sweep", 0.92f },
    { "dry_wet", 1.0f },          { "output_gain", 1.4125376f }, // +3 dB
    { "env_sens", 0.9f },         { "env_attack", 1.0f },        { "env_release", 25.0f },
    { "mot_slevel_en", 1.0f },    { "mot_slevel_rate", 10.0f },  { "mot_slevel_depth", 0.45f },
    { "mot_slevel_shape", 3.0f }, { "mot_spa_en", 1.0f },        { "mot_spa_rate", 7.0f },
    { "mot_spa_depth", 0.55f },   { "mot_spa_shape", 2.0f },     { "mot_spb_en", 1.0f },
    { "mot_spb_rate", 9.0f },     { "mot_spb_depth", 0.5f },     { "mot_spb_shape", 1.0f },
    { "det_focus", 1.0f }, // Low: a beater's click belongs on the kick, not on every hat
};

constexpr ParameterOverride fmKnockOverrides[] = {
    { "attack", -1.0f },           { "sustain", 8.0f },           { "body_gain", 1.1885022f }, // +1.5 dB
    { "body_tilt", -5.0f },        { "body_damp", 0.25f },        { "syn_engine", 2.0f },      // FM
    { "syn_level", 0.2818383f },                                                               // -11 dB
    { "syn_decay", 0.65f },        { "syn_fm_ratio", 0.75f },     { "syn_fm_index", 7.5f },
    { "dry_wet", 0.82f },          { "output_gain", 1.4125376f }, // +3 dB
    { "env_sens", 0.78f },         { "env_attack", 8.0f },        { "env_release", 165.0f },
    { "mot_bgain_en", 1.0f },      { "mot_bgain_rate", 3.0f },    { "mot_bgain_depth", 0.35f },
    { "mot_bgain_shape", 1.0f },   { "mot_sdecay_en", 1.0f },     { "mot_sdecay_rate", 4.0f },
    { "mot_sdecay_depth", 0.45f }, { "mot_sdecay_shape", 0.0f },  { "mot_spa_en", 1.0f },
    { "mot_spa_rate", 8.0f },      { "mot_spa_depth", 0.35f },    { "mot_spa_shape", 1.0f },
    { "mot_spb_en", 1.0f },        { "mot_spb_rate", 12.0f },     { "mot_spb_depth", 0.3f },
    { "mot_spb_shape", 0.0f },
};

constexpr ParameterOverride dustMachineOverrides[] = {
    { "attack", -4.0f },           { "sustain", 14.0f },         { "body_gain", 0.70794576f }, // -3 dB
    { "body_tilt", -8.0f },        { "body_damp", 0.82f },       { "syn_engine", 0.0f },       // Noise
    { "syn_level", 0.25118864f },                                                              // -12 dB
    { "syn_decay", 0.9f },         { "syn_noise_dur", 180.0f },  { "dry_wet", 0.9f },
    { "output_gain", 1.4125376f }, // +3 dB
    { "env_sens", 0.62f },         { "env_attack", 18.0f },      { "env_release", 300.0f },
    { "mot_bdamp_en", 1.0f },      { "mot_bdamp_rate", 7.0f },   { "mot_bdamp_depth", 0.45f },
    { "mot_bdamp_shape", 4.0f },   { "mot_btilt_en", 1.0f },     { "mot_btilt_rate", 1.0f },
    { "mot_btilt_depth", 0.5f },   { "mot_btilt_shape", 4.0f },  { "mot_slevel_en", 1.0f },
    { "mot_slevel_rate", 12.0f },  { "mot_slevel_depth", 0.4f }, { "mot_slevel_shape", 4.0f },
    { "mot_spa_en", 1.0f },        { "mot_spa_rate", 5.0f },     { "mot_spa_depth", 0.6f },
    { "mot_spa_shape", 4.0f },     { "syn_dynamics", 0.5f }, // a machine's evener texture that still leans with the playing
};

constexpr ParameterOverride cycleSketchOverrides[] = {
    { "attack", 8.0f },
    { "sustain", -10.0f },
    { "body_tilt", 2.0f },
    { "body_damp", 0.18f },
    { "syn_engine", 1.0f }, // Impulse
    { "eng_cycle_en", 1.0f },
    { "eng_cycle_mode", 2.0f },  // Ping-Pong
    { "eng_cycle_hold", 1.0f },  // 2 triggers
    { "syn_level", 0.3548134f }, // -9 dB
    { "syn_decay", 0.34f },
    { "syn_noise_dur", 22.0f },
    { "syn_imp_freq", 3600.0f },
    { "syn_imp_res", 0.72f },
    { "syn_fm_ratio", 5.0f },
    { "syn_fm_index", 8.0f },
    { "syn_ws_drive", 12.0f },
    { "syn_ws_tone", 0.82f },
    { "syn_add_bright", 0.95f },
    { "syn_add_inharm", 0.58f },
    { "syn_air_freq", 5200.0f },
    { "syn_air_bw", 0.32f },
    { "syn_click_pitch", 320.0f },
    { "syn_click_sweep", 0.8f },
    { "dry_wet", 0.88f },
    { "output_gain", 1.4125376f }, // +3 dB
    { "env_sens", 0.88f },
    { "env_attack", 2.5f },
    { "env_release", 70.0f },
    { "mot_atk_en", 1.0f },
    { "mot_atk_rate", 6.0f },
    { "mot_atk_depth", 0.45f },
    { "mot_atk_shape", 2.0f },
    { "mot_slevel_en", 1.0f },
    { "mot_slevel_rate", 10.0f },
    { "mot_slevel_depth", 0.55f },
    { "mot_slevel_shape", 3.0f },
    { "mot_sdecay_en", 1.0f },
    { "mot_sdecay_rate", 7.0f },
    { "mot_sdecay_depth", 0.45f },
    { "mot_sdecay_shape", 2.0f },
    { "mot_spa_en", 1.0f },
    { "mot_spa_rate", 7.0f },
    { "mot_spa_depth", 0.5f },
    { "mot_spa_shape", 2.0f },
    { "mot_spb_en", 1.0f },
    { "mot_spb_rate", 9.0f },
    { "mot_spb_depth", 0.45f },
    { "mot_spb_shape", 4.0f },
    { "det_sens", 0.6f }, // the generators turn with every hit of the groove, softer ones too
};

constexpr ParameterOverride evolvingTextureOverrides[] = {
    { "attack", 3.0f },           { "sustain", 6.0f },           { "body_damp", 0.4f },
    { "syn_engine", 5.0f },       // Air
    { "syn_level", 0.25118864f }, // -12 dB
    { "syn_decay", 0.7f },        { "syn_air_freq", 3000.0f },   { "syn_air_bw", 0.6f },
    { "dry_wet", 0.8f },          { "output_gain", 1.4125376f }, // +3 dB
    { "env_sens", 0.8f },         { "env_attack", 15.0f },       { "env_release", 150.0f },
    { "mot_atk_en", 1.0f },       { "mot_atk_rate", 5.0f },      { "mot_atk_depth", 0.4f },
    { "mot_atk_shape", 0.0f },    { "mot_sus_en", 1.0f },        { "mot_sus_rate", 4.0f },
    { "mot_sus_depth", 0.3f },    { "mot_sus_shape", 1.0f },     { "mot_btilt_en", 1.0f },
    { "mot_btilt_rate", 2.0f },   { "mot_btilt_depth", 0.5f },   { "mot_btilt_shape", 0.0f },
    { "mot_spa_en", 1.0f },       { "mot_spa_rate", 3.0f },      { "mot_spa_depth", 0.4f },
    { "mot_spa_shape", 0.0f },
};

template <std::size_t count>
constexpr ParameterOverrideList overrideList (const ParameterOverride (&overrides)[count])
{
    return { overrides, count };
}

constexpr std::array<FactoryPresetDefinition, 9> factoryPresetDefinitions { {
    { "Init", {} },
    { "Punchy Drums", overrideList (punchyDrumsOverrides) },
    { "Snap Gate", overrideList (snapGateOverrides) },
    { "Soft Lift", overrideList (softLiftOverrides) },
    { "Click Trace", overrideList (clickTraceOverrides) },
    { "FM Knock", overrideList (fmKnockOverrides) },
    { "Dust Machine", overrideList (dustMachineOverrides) },
    { "Cycle Sketch", overrideList (cycleSketchOverrides) },
    { "Evolving Texture", overrideList (evolvingTextureOverrides) },
} };

static_assert (std::size (punchyDrumsOverrides) == 14);
static_assert (std::size (snapGateOverrides) == 18);
static_assert (std::size (softLiftOverrides) == 28);
static_assert (std::size (clickTraceOverrides) == 27);
static_assert (std::size (fmKnockOverrides) == 31);
static_assert (std::size (dustMachineOverrides) == 31);
static_assert (std::size (cycleSketchOverrides) == 49);
static_assert (std::size (evolvingTextureOverrides) == 29);

juce::String toJuceString (std::string_view text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

} // namespace

int factoryPresetCount() noexcept { return static_cast<int> (factoryPresetDefinitions.size()); }

const FactoryPresetDefinition* factoryPresetAt (int index) noexcept
{
    if (index < 0 || index >= factoryPresetCount())
        return nullptr;

    return &factoryPresetDefinitions[static_cast<std::size_t> (index)];
}

std::optional<int> findFactoryPreset (const juce::String& nameOrIndex)
{
    const auto text = nameOrIndex.trim();

    // At most four digits: a longer number is out of range and would overflow getIntValue.
    if (text.isNotEmpty() && text.containsOnly ("0123456789"))
    {
        const auto index = text.length() <= 4 ? text.getIntValue() : -1;
        return factoryPresetAt (index) != nullptr ? std::optional<int> (index) : std::nullopt;
    }

    for (int i = 0; i < factoryPresetCount(); ++i)
        if (toJuceString (factoryPresetAt (i)->name).equalsIgnoreCase (text))
            return i;

    return std::nullopt;
}

bool applyFactoryPreset (juce::AudioProcessorValueTreeState& state, int index)
{
    const auto* preset = factoryPresetAt (index);
    if (preset == nullptr || ! parameters::resetParametersToDefaults (state))
        return false;

    for (const auto& entry : preset->overrides)
        if (! parameters::setPlainParameterValue (state, toJuceString (entry.parameterId), entry.value))
            return false;

    return true;
}

} // namespace velmora::orlune::presets
