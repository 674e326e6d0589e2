#include "presets/TamselPresetFormat.h"

#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterValues.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::orlune::presets
{
namespace
{

namespace parameters = velmora::orlune::parameters;
using parameters::LaneMember;

/** The member names of a lane object, in LaneMember order. */
constexpr const char* laneKeys[] { "enabled", "rate", "depth", "shape" };

juce::String laneParameterId (const parameters::MotionGroup& group, LaneMember member)
{
    return juce::String (parameters::motionParameterId (group.prefix, member));
}

/** What a lane member that is absent from its lane object reads as: the parameter's default. */
float laneDefault (const parameters::MotionGroup& group, LaneMember member)
{
    return parameters::findParameter (parameters::motionParameterId (group.prefix, member))->defaultValue;
}

using PendingValues = PresetValues;

float readPlainValue (const juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    const auto* value = state.getRawParameterValue (parameterId);
    return value != nullptr ? value->load() : 0.0f;
}

juce::var createLaneObject (const juce::AudioProcessorValueTreeState& state, const parameters::MotionGroup& group)
{
    const auto value = [&] (LaneMember member) { return readPlainValue (state, laneParameterId (group, member)); };

    auto lane = std::make_unique<juce::DynamicObject>();
    lane->setProperty (laneKeys[0], value (LaneMember::Enabled) >= 0.5f);
    lane->setProperty (laneKeys[1], static_cast<int> (std::round (value (LaneMember::Rate))));
    lane->setProperty (laneKeys[2], static_cast<double> (value (LaneMember::Depth)));
    lane->setProperty (laneKeys[3], static_cast<int> (std::round (value (LaneMember::Shape))));
    return juce::var (lane.release());
}

bool isJsonNumber (const juce::var& value) { return value.isInt() || value.isInt64() || value.isDouble(); }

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
    for (const auto& definition : parameters::allParameters())
    {
        const auto* key = definition.presetKey.c_str();
        if (definition.presetKey.empty() || root.getProperty (key).isVoid())
            continue;

        float value = 0.0f;
        if (! readFloatIfPresent (root, key, value, error))
            return false;

        pending.emplace_back (juce::String (definition.id), value);
    }

    return true;
}

bool readLane (const juce::DynamicObject& lane, const parameters::MotionGroup& group, PendingValues& pending,
               juce::String& error)
{
    float enabled = laneDefault (group, LaneMember::Enabled);
    float rate = laneDefault (group, LaneMember::Rate);
    float depth = laneDefault (group, LaneMember::Depth);
    float shape = laneDefault (group, LaneMember::Shape);

    const auto& enabledValue = lane.getProperty (laneKeys[0]);
    if (enabledValue.isBool())
        enabled = static_cast<bool> (enabledValue) ? 1.0f : 0.0f;
    else if (! enabledValue.isVoid())
    {
        error = juce::String ("Expected boolean preset field: ") + laneKeys[0];
        return false;
    }

    if (! readFloatIfPresent (lane, laneKeys[1], rate, error) || ! readFloatIfPresent (lane, laneKeys[2], depth, error)
        || ! readFloatIfPresent (lane, laneKeys[3], shape, error))
        return false;

    pending.emplace_back (laneParameterId (group, LaneMember::Enabled), enabled);
    pending.emplace_back (laneParameterId (group, LaneMember::Rate), rate);
    pending.emplace_back (laneParameterId (group, LaneMember::Depth), depth);
    pending.emplace_back (laneParameterId (group, LaneMember::Shape), shape);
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

    for (const auto& group : parameters::motionGroups())
    {
        const auto key = juce::Identifier (group.presetKey);
        const auto& laneValue = motion->getProperty (key);
        if (laneValue.isVoid())
            continue;

        const auto* lane = laneValue.getDynamicObject();
        if (lane == nullptr)
        {
            error = "Expected motion lane object: " + key.toString();
            return false;
        }

        if (! readLane (*lane, group, pending, error))
            return false;
    }

    return true;
}

bool applyPendingValues (juce::AudioProcessorValueTreeState& state, const PendingValues& pending)
{
    if (! parameters::resetParametersToDefaults (state))
        return false;

    for (const auto& [parameterId, value] : pending)
        if (! parameters::setPlainParameterValue (state, parameterId, value))
            return false;

    return true;
}

PresetLoadResult failure (const juce::String& message) { return { false, {}, message }; }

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
/** Whether the first character after spaces is a digit: JUCE's reader takes whatever follows a
    number's minus sign as its first digit, unchecked, and a character past '9' would start the
    integer part at thousands and overflow it however few digits follow. */
bool digitFollows (std::string_view text)
{
    const auto first = text.find_first_not_of (" \t\r\n");
    return first != std::string_view::npos && text[first] >= '0' && text[first] <= '9';
}

bool isSafeForJsonReader (std::string_view text)
{
    enum class NumberPart
    {
        none,
        integer,
        fraction,
        exponentSign,
        exponent
    };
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

        if (c == '-' && part != NumberPart::exponentSign && ! digitFollows (text.substr (i + 1)))
            return false;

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

    for (const auto& definition : parameters::allParameters())
        if (! definition.presetKey.empty())
            root->setProperty (juce::Identifier (definition.presetKey),
                               static_cast<double> (readPlainValue (state, juce::String (definition.id))));

    auto motion = std::make_unique<juce::DynamicObject>();
    for (const auto& group : parameters::motionGroups())
        motion->setProperty (juce::Identifier (group.presetKey), createLaneObject (state, group));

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
    juce::String error;
    const auto pending = readPresetValues (document, error);
    if (! pending)
        return failure (error);

    if (! applyPendingValues (state, *pending))
        return failure ("Failed to apply preset parameters");

    return { true, readPresetDocumentName (document).value_or (juce::String()), {} };
}

std::optional<PresetValues> readPresetValues (const juce::var& document, juce::String& error)
{
    const auto* root = document.getDynamicObject();
    if (root == nullptr)
    {
        error = "Preset JSON root must be an object";
        return std::nullopt;
    }

    PresetValues values;
    if (! readScalars (*root, values, error) || ! readMotion (*root, values, error))
        return std::nullopt;
    return values;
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
