#include "support/FuzzChecks.h"

#include "parameters/ParameterDefinitions.h"
#include "plugin/StateXmlCheck.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetStorage.h"
#include "presets/TamselPresetFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace velmora::orlune::test
{
namespace
{

const auto& catalogue() { return parameters::allParameters(); }

juce::RangedAudioParameter& parameterAt (OrluneAudioProcessor& processor, size_t index)
{
    return *processor.apvts.getParameter (juce::String (catalogue()[index].id));
}

/** The end of the parameter's range further from its default. */
float farFromDefault (const parameters::ParameterDefinition& definition)
{
    return definition.defaultValue - definition.minValue > definition.maxValue - definition.defaultValue
        ? definition.minValue
        : definition.maxValue;
}

std::string text (const juce::String& s) { return s.toStdString(); }
std::string number (double x) { return juce::String (x, 9).toStdString(); }

std::optional<std::string> firstDifference (const ProcessorSnapshot& expected, const ProcessorSnapshot& actual)
{
    for (size_t i = 0; i < expected.values.size(); ++i)
        if (! (expected.values[i] == actual.values[i]))
            return catalogue()[i].id + " went from " + number (expected.values[i]) + " to " + number (actual.values[i]);

    if (expected.presetName != actual.presetName)
        return "the preset name went from \"" + text (expected.presetName) + "\" to \"" + text (actual.presetName)
            + "\"";

    if (expected.program != actual.program)
        return "the program went from " + std::to_string (expected.program) + " to " + std::to_string (actual.program);

    return std::nullopt;
}

std::optional<std::string> findValueOutOfRange (const ProcessorSnapshot& snapshot)
{
    for (size_t i = 0; i < snapshot.values.size(); ++i)
    {
        const auto& definition = catalogue()[i];
        const float value = snapshot.values[i];
        if (! std::isfinite (value) || value < definition.minValue || value > definition.maxValue)
            return definition.id + " holds " + number (value) + ", outside its range";
    }

    return std::nullopt;
}

/** What the parameter holds after being given a plain value: limited to its range and snapped. */
float legalValue (const juce::RangedAudioParameter& parameter, float plainValue)
{
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (plainValue));
}

bool nearlyEqual (float a, float b, const parameters::ParameterDefinition& definition, float slack = 0.0f)
{
    return std::abs (a - b) <= 1.0e-5f * (definition.maxValue - definition.minValue) + slack;
}

juce::String expectedPresetName (const juce::String& stored)
{
    const auto trimmed = stored.trim();
    return trimmed.isEmpty() ? juce::String ("Untitled") : trimmed;
}

int programNamed (OrluneAudioProcessor& processor, const juce::String& name)
{
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        if (processor.getProgramName (i) == name)
            return i;

    return 0;
}

//==============================================================================
// State blobs

const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::Identifier presetNameProperty { "currentPresetName" };

struct DecodedBlob
{
    // Header, plain XML (anything else JUCE's reader may loop or recurse on without end), root tag and a "PARAM" child with a value for some catalogue parameter.
    bool wellFormed = false;
    // Every value a catalogue parameter would take is an ordinary decimal number.
    bool plainNumbers = false;
    juce::ValueTree tree;
};

/** An ordinary decimal number: sign, digits with at most one point, optional exponent. */
bool isPlainDecimal (const juce::String& valueText)
{
    const auto s = valueText.trim().toStdString();
    size_t i = (! s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    int digits = 0;
    bool point = false;
    bool nonZeroDigit = false;
    for (; i < s.size() && (std::isdigit (static_cast<unsigned char> (s[i])) || (s[i] == '.' && ! point)); ++i)
    {
        point = point || s[i] == '.';
        digits += s[i] != '.' ? 1 : 0;
        nonZeroDigit = nonZeroDigit || (s[i] != '.' && s[i] != '0');
    }

    if (digits == 0)
        return false;

    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const auto exponentStart = i;
        int significantExponentDigits = 0;
        for (; i < s.size() && std::isdigit (static_cast<unsigned char> (s[i])); ++i)
            significantExponentDigits += (significantExponentDigits > 0 || s[i] != '0') ? 1 : 0;
        // JUCE reads the exponent into a 32-bit integer: longer ones are refused.
        if (i == exponentStart || significantExponentDigits > 9)
            return false;
    }

    if (i != s.size())
        return false;

    // Numbers near the ends of double precision are left out: parsers may differ there.
    const double value = std::strtod (s.c_str(), nullptr);
    return ! nonZeroDigit || (std::abs (value) >= 1.0e-30 && std::abs (value) <= 1.0e30);
}

bool hasParamChildWithValue (const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
        if (child.hasType ("PARAM") && child.hasProperty (valueProperty) && child[idProperty].toString() == id)
            return true;

    return false;
}

DecodedBlob decodeBlob (const std::uint8_t* data, std::size_t size)
{
    DecodedBlob blob;
    if (size < 9 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
        return blob;

    const auto length = static_cast<std::int32_t> (juce::ByteOrder::littleEndianInt (data + 4));
    if (length < 1)
        return blob;

    const auto textLength = static_cast<int> (std::min<std::size_t> (static_cast<std::size_t> (length), size - 8));
    const auto* xmlText = reinterpret_cast<const char*> (data + 8);
    // Text that is not UTF-8 is refused unparsed (JUCE's XML reader can run past its end).
    if (! juce::CharPointer_UTF8::isValidString (xmlText, textLength))
        return blob;

    const auto xmlString = juce::String::fromUTF8 (xmlText, textLength);
    if (! velmora::orlune::plugin::isPlainStateXml (xmlString.toRawUTF8()))
        return blob;

    const auto xml = juce::parseXML (xmlString);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("PARAMETERS"))
        return blob;

    blob.tree = juce::ValueTree::fromXml (*xml);
    if (! blob.tree.isValid())
        return blob;

    blob.wellFormed = std::any_of (catalogue().begin(), catalogue().end(),
                                   [&blob] (const auto& definition)
                                   { return hasParamChildWithValue (blob.tree, juce::String (definition.id)); });
    if (! blob.wellFormed)
        return blob;

    blob.plainNumbers = true;
    for (const auto& child : blob.tree)
        if (parameters::findParameter (text (child[idProperty].toString())) != nullptr
            && child.hasProperty (valueProperty))
            blob.plainNumbers = blob.plainNumbers && isPlainDecimal (child[valueProperty].toString());

    return blob;
}

/** The blob was taken whole: the name follows its attribute, and every parameter holds a value one
    of its children gives it (the framework lets a later child of the same identifier win, and a
    child without a value means the default), or its default where the blob names it nowhere (a
    state saved before the parameter existed). */
std::optional<std::string> checkTakenWhole (BaselineProcessor& harness, const DecodedBlob& blob,
                                            const ProcessorSnapshot& after)
{
    const auto name = blob.tree.hasProperty (presetNameProperty)
        ? expectedPresetName (blob.tree[presetNameProperty].toString())
        : harness.baseline().presetName;
    if (after.presetName != name)
        return "the preset name is \"" + text (after.presetName) + "\", expected \"" + text (name) + "\"";

    if (after.program != programNamed (harness.processor, name))
        return "the program is " + std::to_string (after.program) + " for the name \"" + text (name) + "\"";

    for (size_t i = 0; i < catalogue().size(); ++i)
    {
        const auto& definition = catalogue()[i];
        const auto& parameter = parameterAt (harness.processor, i);
        bool matched = ! hasParamChildWithValue (blob.tree, juce::String (definition.id))
            && nearlyEqual (after.values[i], legalValue (parameter, definition.defaultValue), definition);

        for (const auto& child : blob.tree)
        {
            if (child[idProperty].toString() != juce::String (definition.id))
                continue;

            const float given =
                child.hasProperty (valueProperty) ? static_cast<float> (child[valueProperty]) : definition.defaultValue;
            matched = matched || nearlyEqual (after.values[i], legalValue (parameter, given), definition);
        }

        if (! matched)
            return definition.id + " holds " + number (after.values[i]) + ", which no child of the blob gives it";
    }

    return std::nullopt;
}

//==============================================================================
// Preset documents

bool isJsonNumber (const juce::var& value) { return value.isInt() || value.isInt64() || value.isDouble(); }

const char* const laneNumberKeys[] = { "rate", "depth", "shape" };

/** A value the document writer produces for one key, and the range and kind it showed. */
struct KeySchema
{
    juce::String key;
    double minimum = 0.0;
    double maximum = 0.0;
    double defaultValue = 0.0;
    bool isOption = false;

    /** The value the key must hold after reading a document that gives `given` (or nothing). */
    std::optional<std::string> check (const juce::var& written, const juce::var& given) const
    {
        const double actual = static_cast<double> (written);
        const double expected =
            given.isVoid() ? defaultValue : juce::jlimit (minimum, maximum, static_cast<double> (given));
        const double slack = (isOption && ! given.isVoid() ? 0.5 : 0.0) + 1.0e-5 * (maximum - minimum);
        if (! isJsonNumber (written) || ! (std::abs (actual - expected) <= slack))
            return text (key) + " reads back as " + text (written.toString()) + ", expected " + number (expected);

        return std::nullopt;
    }
};

struct LaneSchema
{
    juce::String key;
    bool enabledByDefault = false;
    std::vector<KeySchema> numbers; // rate, depth, shape
};

} // namespace

//==============================================================================

struct PresetDocumentChecker::Schema
{
    std::vector<KeySchema> scalars;
    std::vector<LaneSchema> lanes;
};

namespace
{

/** The failure applyTamselPresetJson must report, by the documented checks in their documented
    order, or nothing when the document must be taken. */
std::optional<juce::String> expectedFailure (const juce::var& document, const PresetDocumentChecker::Schema& schema)
{
    const auto* root = document.getDynamicObject();
    if (root == nullptr)
        return juce::String ("Preset JSON root must be an object");

    for (const auto& scalar : schema.scalars)
    {
        const auto& value = root->getProperty (scalar.key);
        if (! value.isVoid() && ! isJsonNumber (value))
            return "Expected numeric preset field: " + scalar.key;
    }

    const auto& motionValue = root->getProperty ("motion");
    if (motionValue.isVoid())
        return std::nullopt;

    const auto* motion = motionValue.getDynamicObject();
    if (motion == nullptr)
        return juce::String ("Expected motion object");

    for (const auto& laneSchema : schema.lanes)
    {
        const auto& laneValue = motion->getProperty (laneSchema.key);
        if (laneValue.isVoid())
            continue;

        const auto* lane = laneValue.getDynamicObject();
        if (lane == nullptr)
            return "Expected motion lane object: " + laneSchema.key;

        const auto& enabled = lane->getProperty ("enabled");
        if (! enabled.isVoid() && ! enabled.isBool())
            return juce::String ("Expected boolean preset field: enabled");

        for (const char* key : laneNumberKeys)
        {
            const auto& value = lane->getProperty (key);
            if (! value.isVoid() && ! isJsonNumber (value))
                return juce::String ("Expected numeric preset field: ") + key;
        }
    }

    return std::nullopt;
}

juce::var writtenDocument (OrluneAudioProcessor& processor)
{
    return juce::JSON::parse (presets::createTamselPresetJson (processor.apvts, {}));
}

void setEveryParameter (OrluneAudioProcessor& processor, const std::function<float (size_t)>& normalisedValue)
{
    for (size_t i = 0; i < catalogue().size(); ++i)
        parameterAt (processor, i).setValueNotifyingHost (normalisedValue (i));
}

/** Learns from the document writer which keys exist, their ranges, defaults and which hold option
    indices, with the whole state at its minimum, maximum, defaults and an odd value in between. */
std::unique_ptr<PresetDocumentChecker::Schema> learnSchema (OrluneAudioProcessor& processor)
{
    setEveryParameter (processor, [] (size_t) { return 0.0f; });
    const auto lowest = writtenDocument (processor);
    setEveryParameter (processor, [] (size_t) { return 1.0f; });
    const auto highest = writtenDocument (processor);
    setEveryParameter (processor, [] (size_t) { return 0.37f; });
    const auto between = writtenDocument (processor);
    setEveryParameter (processor, [&processor] (size_t i) { return parameterAt (processor, i).getDefaultValue(); });
    const auto defaults = writtenDocument (processor);

    const auto keySchema = [] (const juce::String& key, const juce::var& low, const juce::var& high,
                               const juce::var& odd, const juce::var& byDefault)
    {
        const auto oddValue = static_cast<double> (odd[juce::Identifier (key)]);
        return KeySchema { key, static_cast<double> (low[juce::Identifier (key)]),
                           static_cast<double> (high[juce::Identifier (key)]),
                           static_cast<double> (byDefault[juce::Identifier (key)]), std::floor (oddValue) == oddValue };
    };

    auto schema = std::make_unique<PresetDocumentChecker::Schema>();
    for (const auto& member : defaults.getDynamicObject()->getProperties())
        if (isJsonNumber (member.value))
            schema->scalars.push_back (keySchema (member.name.toString(), lowest, highest, between, defaults));

    for (const auto& lane : defaults["motion"].getDynamicObject()->getProperties())
    {
        LaneSchema laneSchema { lane.name.toString(), static_cast<bool> (lane.value["enabled"]), {} };
        const auto laneOf = [&lane] (const juce::var& document) { return document["motion"][lane.name]; };
        for (const char* key : laneNumberKeys)
            laneSchema.numbers.push_back (
                keySchema (key, laneOf (lowest), laneOf (highest), laneOf (between), lane.value));

        schema->lanes.push_back (laneSchema);
    }

    return schema;
}

bool hasSurrogates (const juce::String& s)
{
    for (auto p = s.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (c >= 0xd800 && c <= 0xdfff)
            return true;
    }

    return false;
}

std::optional<std::string> checkAppliedDocument (OrluneAudioProcessor& processor,
                                                 const PresetDocumentChecker::Schema& schema, const juce::var& document,
                                                 const presets::PresetLoadResult& result)
{
    if (result.errorMessage.isNotEmpty())
        return "success came with the message \"" + text (result.errorMessage) + "\"";

    const auto& name = document["name"];
    if (name.isString() ? (! hasSurrogates (name.toString()) && result.presetName != name.toString())
                        : result.presetName.isNotEmpty())
        return "the preset name read is \"" + text (result.presetName) + "\"";

    const auto written = writtenDocument (processor);
    for (const auto& scalar : schema.scalars)
        if (auto failure =
                scalar.check (written[juce::Identifier (scalar.key)], document[juce::Identifier (scalar.key)]))
            return failure;

    for (const auto& lane : schema.lanes)
    {
        const auto& given = document["motion"][juce::Identifier (lane.key)];
        const auto& writtenLane = written["motion"][juce::Identifier (lane.key)];
        const bool enabled = given["enabled"].isBool() ? static_cast<bool> (given["enabled"]) : lane.enabledByDefault;
        if (static_cast<bool> (writtenLane["enabled"]) != enabled)
            return text (lane.key) + " lane: enabled reads back wrong";

        for (const auto& member : lane.numbers)
            if (auto failure =
                    member.check (writtenLane[juce::Identifier (member.key)], given[juce::Identifier (member.key)]))
                return text (lane.key) + " lane: " + *failure;
    }

    // The cycling parameters have no place in a document; reading one turns cycling off.
    for (const char* id : { "eng_cycle_en", "eng_cycle_mode", "eng_cycle_hold" })
        if (processor.apvts.getRawParameterValue (id)->load() != parameters::findParameter (id)->defaultValue)
            return std::string (id) + " was not reset to its default";

    return std::nullopt;
}

bool sameResult (const presets::PresetLoadResult& a, const presets::PresetLoadResult& b)
{
    return a.success == b.success && a.presetName == b.presetName && a.errorMessage == b.errorMessage;
}

std::string describe (const presets::PresetLoadResult& result)
{
    return (result.success ? "success, name \"" + text (result.presetName) + "\""
                           : "failure \"" + text (result.errorMessage) + "\"");
}

} // namespace

//==============================================================================

bool ProcessorSnapshot::operator== (const ProcessorSnapshot& other) const
{
    return values == other.values && presetName == other.presetName && program == other.program;
}

BaselineProcessor::BaselineProcessor()
{
    processor.setCurrentProgram (3);
    for (size_t i = 0; i < catalogue().size(); ++i)
    {
        auto& parameter = parameterAt (processor, i);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (farFromDefault (catalogue()[i])));
        baselineNormalised.push_back (parameter.getValue());
    }

    baselineSnapshot = snapshot();
}

void BaselineProcessor::restore()
{
    for (size_t i = 0; i < catalogue().size(); ++i)
        parameterAt (processor, i).setValueNotifyingHost (baselineNormalised[i]);

    processor.presetSession.setCurrentName (baselineSnapshot.presetName);
}

ProcessorSnapshot BaselineProcessor::snapshot() const
{
    ProcessorSnapshot result;
    for (const auto& definition : catalogue())
        result.values.push_back (processor.apvts.getRawParameterValue (juce::String (definition.id))->load());

    result.presetName = processor.presetSession.currentName();
    result.program = processor.presetSession.currentProgram();
    return result;
}

std::optional<std::string> StateBlobChecker::check (const std::uint8_t* data, std::size_t size)
{
    harness.restore();
    const auto before = harness.snapshot();
    if (before != harness.baseline())
        return std::string ("the baseline state could not be restored");

    harness.processor.setStateInformation (data, static_cast<int> (std::min<std::size_t> (size, 0x7fffffff)));
    const auto after = harness.snapshot();

    if (auto failure = findValueOutOfRange (after))
        return failure;

    const auto blob = decodeBlob (data, size);
    if (! blob.wellFormed)
    {
        if (auto difference = firstDifference (before, after))
            return "a blob that must be refused changed the state: " + *difference;

        return std::nullopt;
    }

    const bool changed = after != before;
    if (changed || blob.plainNumbers)
        if (auto failure = checkTakenWhole (harness, blob, after))
            return (changed ? "a blob was taken only in part: " : "a valid blob was refused: ") + *failure;

    return std::nullopt;
}

PresetDocumentChecker::PresetDocumentChecker()
    : schema (learnSchema (harness.processor)), presetFile (juce::File::createTempFile (".orlune"))
{
}

PresetDocumentChecker::~PresetDocumentChecker() { presetFile.deleteFile(); }

std::optional<std::string> PresetDocumentChecker::check (const std::uint8_t* data, std::size_t size)
{
    // The same decoding a preset file's bytes go through when it is loaded.
    const auto documentText =
        juce::String::createStringFromData (data, static_cast<int> (std::min<std::size_t> (size, 0x7fffffff)));

    harness.restore();
    const auto before = harness.snapshot();
    const auto result = presets::applyTamselPresetJson (harness.processor.apvts, documentText);
    const auto after = harness.snapshot();

    if (auto failure = findValueOutOfRange (after))
        return failure;

    if (auto failure = checkAgainstDocument (documentText, before, after, result))
        return failure;

    return checkLoadingAsFile (data, size, after, result);
}

std::optional<std::string> PresetDocumentChecker::checkAgainstDocument (const juce::String& documentText,
                                                                        const ProcessorSnapshot& before,
                                                                        const ProcessorSnapshot& after,
                                                                        const presets::PresetLoadResult& result)
{
    const auto document = presets::parsePresetJson (documentText);
    const auto failureExpected = expectedFailure (document, *schema);
    if (result.success != ! failureExpected.has_value())
        return "reading gave " + describe (result) + ", expected "
            + (failureExpected ? "failure \"" + text (*failureExpected) + "\"" : std::string ("success"));

    if (failureExpected)
    {
        if (result.errorMessage != *failureExpected || result.presetName.isNotEmpty())
            return "reading gave " + describe (result) + ", expected failure \"" + text (*failureExpected) + "\"";

        if (auto difference = firstDifference (before, after))
            return "a refused document changed the state: " + *difference;
    }
    else if (auto failure = checkAppliedDocument (harness.processor, *schema, document, result))
    {
        return "a document was taken only in part: " + *failure;
    }

    return std::nullopt;
}

std::optional<std::string> PresetDocumentChecker::checkLoadingAsFile (const std::uint8_t* data, std::size_t size,
                                                                      const ProcessorSnapshot& afterReadingText,
                                                                      const presets::PresetLoadResult& result)
{
    // Loading the same bytes from a file gives the same outcome. (An empty file cannot be written:
    // writing no data removes the file.)
    if (size == 0)
        return std::nullopt;

    if (! presetFile.replaceWithData (data, size))
        return std::string ("the preset file could not be written");

    harness.restore();
    const auto fromFile = presets::loadTamselPresetFile (harness.processor.apvts, presetFile);
    if (! sameResult (fromFile, result))
        return "loading the file gave " + describe (fromFile) + ", reading the text gave " + describe (result);

    if (auto difference = firstDifference (afterReadingText, harness.snapshot()))
        return "loading the file left a different state than reading the text: " + *difference;

    return std::nullopt;
}

} // namespace velmora::orlune::test
