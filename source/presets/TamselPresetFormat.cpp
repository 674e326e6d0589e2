#include "presets/TamselPresetFormat.h"

#include "presets/FactoryPresets.h"

#include <cmath>
#include <string_view>
#include <limits>
#include <utility>
#include <vector>

namespace velmora::orlune::presets
{
namespace
{

struct ScalarMapping
{
    const char* jsonKey;
    const char* parameterId;
};

struct MotionMapping
{
    const char* jsonKey;
    const char* parameterPrefix;
};

constexpr ScalarMapping scalarMappings[] = {
    { "attack", "attack" },
    { "sustain", "sustain" },
    { "body_gain", "body_gain" },
    { "body_tilt", "body_tilt" },
    { "body_damping", "body_damp" },
    { "synth_engine", "syn_engine" },
    { "synth_level", "syn_level" },
    { "synth_decay", "syn_decay" },
    { "synth_noise_duration", "syn_noise_dur" },
    { "synth_impulse_freq", "syn_imp_freq" },
    { "synth_impulse_resonance", "syn_imp_res" },
    { "synth_fm_ratio", "syn_fm_ratio" },
    { "synth_fm_index", "syn_fm_index" },
    { "synth_waveshape_drive", "syn_ws_drive" },
    { "synth_waveshape_tone", "syn_ws_tone" },
    { "synth_additive_brightness", "syn_add_bright" },
    { "synth_additive_inharmonicity", "syn_add_inharm" },
    { "synth_air_freq", "syn_air_freq" },
    { "synth_air_bandwidth", "syn_air_bw" },
    { "synth_click_pitch", "syn_click_pitch" },
    { "synth_click_sweep", "syn_click_sweep" },
    { "dry_wet", "dry_wet" },
    { "output_gain", "output_gain" },
    { "envelope_sensitivity", "env_sens" },
    { "envelope_attack", "env_attack" },
    { "envelope_release", "env_release" },
};

constexpr MotionMapping motionMappings[] = {
    { "attack", "mot_atk" },
    { "sustain", "mot_sus" },
    { "body_gain", "mot_bgain" },
    { "body_tilt", "mot_btilt" },
    { "body_damp", "mot_bdamp" },
    { "synth_level", "mot_slevel" },
    { "synth_decay", "mot_sdecay" },
    { "synth_param_a", "mot_spa" },
    { "synth_param_b", "mot_spb" },
};

// What a lane member that is absent from its lane object reads as (the catalogue defaults).
constexpr float defaultLaneEnabled = 0.0f;
constexpr float defaultLaneRate = 5.0f;
constexpr float defaultLaneDepth = 0.5f;
constexpr float defaultLaneShape = 0.0f;

using PendingValues = std::vector<std::pair<juce::String, float>>;

float readPlainValue (const juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    const auto* value = state.getRawParameterValue (parameterId);
    return value != nullptr ? value->load() : 0.0f;
}

juce::var createLaneObject (const juce::AudioProcessorValueTreeState& state, const juce::String& prefix)
{
    auto lane = std::make_unique<juce::DynamicObject>();
    lane->setProperty ("enabled", readPlainValue (state, prefix + "_en") >= 0.5f);
    lane->setProperty ("rate", static_cast<int> (std::round (readPlainValue (state, prefix + "_rate"))));
    lane->setProperty ("depth", static_cast<double> (readPlainValue (state, prefix + "_depth")));
    lane->setProperty ("shape", static_cast<int> (std::round (readPlainValue (state, prefix + "_shape"))));
    return juce::var (lane.release());
}

bool isJsonNumber (const juce::var& value)
{
    return value.isInt() || value.isInt64() || value.isDouble();
}

/** Reads a numeric member into output. An absent member (or JSON null) leaves output alone; anything
    other than a number sets error and returns false. */
bool readFloatIfPresent (const juce::DynamicObject& object, const char* key, float& output, juce::String& error)
{
    const auto& value = object.getProperty (key);
    if (value.isVoid())
        return true;

    if (! isJsonNumber (value))
    {
        error = juce::String ("Expected numeric preset field: ") + key;
        return false;
    }

    // Limited to the float range first: a number too large for a float has no float value, and the
    // parameter holds it at the nearer end of its range anyway.
    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
    output = static_cast<float> (juce::jlimit (-largest, largest, static_cast<double> (value)));
    return true;
}

bool readScalars (const juce::DynamicObject& root, PendingValues& pending, juce::String& error)
{
    for (const auto& mapping : scalarMappings)
    {
        if (root.getProperty (mapping.jsonKey).isVoid())
            continue;

        float value = 0.0f;
        if (! readFloatIfPresent (root, mapping.jsonKey, value, error))
            return false;

        pending.emplace_back (mapping.parameterId, value);
    }

    return true;
}

bool readLane (const juce::DynamicObject& lane, const juce::String& prefix, PendingValues& pending, juce::String& error)
{
    float enabled = defaultLaneEnabled;
    float rate = defaultLaneRate;
    float depth = defaultLaneDepth;
    float shape = defaultLaneShape;

    const auto& enabledValue = lane.getProperty ("enabled");
    if (enabledValue.isBool())
        enabled = static_cast<bool> (enabledValue) ? 1.0f : 0.0f;
    else if (! enabledValue.isVoid())
    {
        error = "Expected boolean preset field: enabled";
        return false;
    }

    if (! readFloatIfPresent (lane, "rate", rate, error)
        || ! readFloatIfPresent (lane, "depth", depth, error)
        || ! readFloatIfPresent (lane, "shape", shape, error))
        return false;

    pending.emplace_back (prefix + "_en", enabled);
    pending.emplace_back (prefix + "_rate", rate);
    pending.emplace_back (prefix + "_depth", depth);
    pending.emplace_back (prefix + "_shape", shape);
    return true;
}

bool readMotion (const juce::DynamicObject& root, PendingValues& pending, juce::String& error)
{
    const auto& motionValue = root.getProperty ("motion");
    if (motionValue.isVoid())
        return true;

    const auto* motion = motionValue.getDynamicObject();
    if (motion == nullptr)
    {
        error = "Expected motion object";
        return false;
    }

    for (const auto& mapping : motionMappings)
    {
        const auto& laneValue = motion->getProperty (mapping.jsonKey);
        if (laneValue.isVoid())
            continue;

        const auto* lane = laneValue.getDynamicObject();
        if (lane == nullptr)
        {
            error = juce::String ("Expected motion lane object: ") + mapping.jsonKey;
            return false;
        }

        if (! readLane (*lane, mapping.parameterPrefix, pending, error))
            return false;
    }

    return true;
}

bool applyPendingValues (juce::AudioProcessorValueTreeState& state, const PendingValues& pending)
{
    if (! resetParametersToDefaults (state))
        return false;

    for (const auto& [parameterId, value] : pending)
        if (! setPlainParameterValue (state, parameterId, value))
            return false;

    return true;
}

PresetLoadResult failure (const juce::String& message)
{
    return { false, {}, message };
}

bool isHighSurrogate (juce::juce_wchar c) { return c >= 0xd800 && c <= 0xdbff; }
bool isLowSurrogate (juce::juce_wchar c) { return c >= 0xdc00 && c <= 0xdfff; }

/** The JSON reader decodes each \u escape on its own, so a character written as an escaped UTF-16
    surrogate pair arrives as two code points; this joins every such pair into one character. */
juce::String joinSurrogatePairs (const juce::String& text)
{
    juce::String joined;
    joined.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto pointer = text.getCharPointer(); ! pointer.isEmpty();)
    {
        auto c = pointer.getAndAdvance();
        if (isHighSurrogate (c) && isLowSurrogate (*pointer))
            c = 0x10000 + ((c - 0xd800) << 10) + (pointer.getAndAdvance() - 0xdc00);

        joined += c;
    }

    return joined;
}

/** Whether the framework's JSON reader can take the text safely. It recurses once per open array or
    object, and reads a number's integer digits into a 64-bit integer and its exponent into a
    32-bit one without checking for overflow. So nesting deeper than maxPresetJsonDepth, an integer
    part of more than 18 significant digits and an exponent of more than 9 are refused; no preset
    holds them. Only text outside strings counts (single-quoted ones too, which the reader also
    takes); all that matters is ASCII, so the UTF-8 bytes can be walked directly. */
bool isSafeForJsonReader (std::string_view text)
{
    enum class NumberPart { none, integer, fraction, exponentSign, exponent };
    auto part = NumberPart::none;
    int significantDigits = 0;
    int depth = 0;
    char quote = 0;

    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quote != 0)
        {
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
            continue;
        }

        if (c >= '0' && c <= '9')
        {
            if (part == NumberPart::none || part == NumberPart::exponentSign)
            {
                part = part == NumberPart::none ? NumberPart::integer : NumberPart::exponent;
                significantDigits = 0;
            }

            const int limit = part == NumberPart::integer ? 18 : 9;
            if (part != NumberPart::fraction && (significantDigits > 0 || c != '0') && ++significantDigits > limit)
                return false;
            continue;
        }

        if (c == '.' && part == NumberPart::integer)
            part = NumberPart::fraction;
        else if ((c == 'e' || c == 'E') && (part == NumberPart::integer || part == NumberPart::fraction))
            part = NumberPart::exponentSign;
        else if (! ((c == '+' || c == '-') && part == NumberPart::exponentSign))
            part = NumberPart::none;

        if (c == '"' || c == '\'')
            quote = c;
        else if ((c == '[' || c == '{') && ++depth > maxPresetJsonDepth)
            return false;
        else if (c == ']' || c == '}')
            --depth;
    }

    return true;
}

} // namespace

juce::String createTamselPresetJson (const juce::AudioProcessorValueTreeState& state, const juce::String& name)
{
    auto root = std::make_unique<juce::DynamicObject>();
    root->setProperty ("name", name);

    for (const auto& mapping : scalarMappings)
        root->setProperty (mapping.jsonKey, static_cast<double> (readPlainValue (state, mapping.parameterId)));

    auto motion = std::make_unique<juce::DynamicObject>();
    for (const auto& mapping : motionMappings)
        motion->setProperty (mapping.jsonKey, createLaneObject (state, mapping.parameterPrefix));

    root->setProperty ("motion", juce::var (motion.release()));
    return juce::JSON::toString (juce::var (root.release()), true, 15);
}

juce::var parsePresetJson (const juce::String& jsonText)
{
    return isSafeForJsonReader (jsonText.toRawUTF8()) ? juce::JSON::parse (jsonText) : juce::var();
}

PresetLoadResult applyTamselPresetJson (juce::AudioProcessorValueTreeState& state, const juce::String& jsonText)
{
    const auto document = parsePresetJson (jsonText);
    const auto* root = document.getDynamicObject();
    if (root == nullptr)
        return failure ("Preset JSON root must be an object");

    PendingValues pending;
    juce::String error;
    if (! readScalars (*root, pending, error) || ! readMotion (*root, pending, error))
        return failure (error);

    if (! applyPendingValues (state, pending))
        return failure ("Failed to apply preset parameters");

    return { true, readPresetDocumentName (document).value_or (juce::String()), {} };
}

std::optional<juce::String> readPresetDocumentName (const juce::var& document)
{
    const auto* object = document.getDynamicObject();
    if (object == nullptr)
        return std::nullopt;

    const auto& name = object->getProperty ("name");
    if (! name.isString())
        return std::nullopt;

    return joinSurrogatePairs (name.toString());
}

} // namespace velmora::orlune::presets
