/*
 * Tests how the preset JSON document is read into and written from the plugin's parameter state.
 * Each test gets a new processor from the fixture and calls applyTamselPresetJson,
 * parsePresetJson, readPresetDocumentName or createTamselPresetJson. It then checks values with
 * the support helpers snapshotValues, plainValue and expectPlainValue. The tables documentScalars
 * and documentLanes give the document's keys in written order and are shared by the writing and
 * round-trip tests. Rejection tests load factory preset 7 first, so any stray change shows in the
 * snapshot. Acceptance tests move every parameter off its default first, so a member the reader
 * skipped fails the default check.
 */
#include "presets/TamselPresetFormat.h"

#include "parameters/ParameterDefinitions.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmora::orlune::test
{

namespace
{

// The document's keys and the parameters they carry, in written order: the format shared with the
// companion application.
const std::vector<std::pair<const char*, const char*>> documentScalars = {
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
    { "synth_dynamics", "syn_dynamics" },
    { "hit_sensitivity", "det_sens" },
    { "hit_focus", "det_focus" },
};

// Each motion lane's document key paired with the id prefix its four parameters share; the tests
// append "_en", "_rate", "_depth" or "_shape", so "mot_spb" gives "mot_spb_rate".
const std::vector<std::pair<const char*, const char*>> documentLanes = {
    { "attack", "mot_atk" },         { "sustain", "mot_sus" },       { "body_gain", "mot_bgain" },
    { "body_tilt", "mot_btilt" },    { "body_damp", "mot_bdamp" },   { "synth_level", "mot_slevel" },
    { "synth_decay", "mot_sdecay" }, { "synth_param_a", "mot_spa" }, { "synth_param_b", "mot_spb" },
};

// rfind starting at position 0 can only match at index 0, so this is a prefix test; ids starting
// with "eng_cycle_" are the ones the round trip expects back at their defaults.
bool isEngineCycling (const std::string& id) { return id.rfind ("eng_cycle_", 0) == 0; }

// Collects the property names in the DynamicObject's own order, which the ordering test compares
// with the written order; a var that is not an object gives an empty array, so a missing member
// shows up as a failed comparison.
juce::StringArray memberNames (const juce::var& object)
{
    juce::StringArray names;
    if (auto* dynamicObject = object.getDynamicObject())
        for (const auto& member : dynamicObject->getProperties())
            names.add (member.name.toString());

    return names;
}

// Each test gets its own processor, so parameter changes never carry over between tests.
class TamselPresetFormat : public ::testing::Test
{
protected:
    presets::PresetLoadResult apply (const juce::String& json) { return presets::applyTamselPresetJson (state, json); }

    // Checks every defined parameter, not only the changed ones. An id listed in changed must hold
    // the value given for it, and if an id is listed twice the later value wins. Every other
    // parameter must be at its definition's default.
    void expectEveryParameterAtDefaultExcept (const std::vector<std::pair<std::string, float>>& changed)
    {
        for (const auto& definition : parameters::allParameters())
        {
            auto expected = definition.defaultValue;
            for (const auto& [id, value] : changed)
                if (id == definition.id)
                    expected = value;

            expectPlainValue (state, definition.id, expected);
        }
    }

    OrluneAudioProcessor processor;
    // processor is declared first, so it is constructed before this reference to its apvts is
    // bound.
    juce::AudioProcessorValueTreeState& state = processor.apvts;
};

TEST_F (TamselPresetFormat, MalformedDocumentsAreRejectedWithTheirMessageAndChangeNothing)
{
    const struct
    {
        const char* json;
        const char* message;
    } cases[] = {
        { "", "Preset JSON root must be an object" },
        { "not json", "Preset JSON root must be an object" },
        { R"({"attack": 3)", "Preset JSON root must be an object" },
        { "[1, 2]", "Preset JSON root must be an object" },
        { "42", "Preset JSON root must be an object" },
        { R"("text")", "Preset JSON root must be an object" },
        { R"({"attack": 3, "synth_level": "loud"})", "Expected numeric preset field: synth_level" },
        { R"({"synth_level": true})", "Expected numeric preset field: synth_level" },
        { R"({"dry_wet": [1]})", "Expected numeric preset field: dry_wet" },
        { R"({"envelope_release": {}})", "Expected numeric preset field: envelope_release" },
        { R"({"motion": []})", "Expected motion object" },
        { R"({"motion": 5})", "Expected motion object" },
        { R"({"motion": "lanes"})", "Expected motion object" },
        { R"({"motion": {"attack": 5}})", "Expected motion lane object: attack" },
        { R"({"motion": {"attack": {}, "synth_param_b": [true]}})", "Expected motion lane object: synth_param_b" },
        { R"({"motion": {"sustain": {"enabled": 1}}})", "Expected boolean preset field: enabled" },
        { R"({"motion": {"sustain": {"enabled": "true"}}})", "Expected boolean preset field: enabled" },
        { R"({"motion": {"sustain": {"enabled": true, "rate": "fast"}}})", "Expected numeric preset field: rate" },
        { R"({"motion": {"sustain": {"depth": false}}})", "Expected numeric preset field: depth" },
        { R"({"motion": {"sustain": {"shape": [0]}}})", "Expected numeric preset field: shape" },
        // The first error in reading order is the one reported.
        { R"({"motion": [], "output_gain": "x", "attack": "y"})", "Expected numeric preset field: attack" },
        { R"({"motion": {"body_gain": 1, "attack": {"enabled": 0}}})", "Expected boolean preset field: enabled" },
        { R"({"motion": {"sustain": {"shape": "x", "enabled": 2}}})", "Expected boolean preset field: enabled" },
    };

    // Every case starts from factory preset 7 rather than from defaults, so a document that was
    // partly applied before being rejected would differ from the snapshot.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        ASSERT_TRUE (presets::applyFactoryPreset (state, 7));
        const auto before = snapshotValues (state);

        const auto result = apply (juce::String::fromUTF8 (c.json));

        EXPECT_FALSE (result.success);
        EXPECT_EQ (result.errorMessage, juce::String (c.message));
        EXPECT_TRUE (result.presetName.isEmpty());
        // The whole state must equal the snapshot, so rejection has to happen before any parameter
        // is written.
        EXPECT_EQ (snapshotValues (state), before);
    }
}

TEST_F (TamselPresetFormat, DocumentsTheReaderCannotTakeSafelyAreNotParsed)
{
    // An object holding arrays, `depth` levels in all.
    const auto nested = [] (int depth)
    {
        // depth - 1 arrays inside the root object give depth levels; depth 3 gives {"name":
        // "Deep", "extra": [[]]}.
        return "{\"name\": \"Deep\", \"extra\": " + juce::String::repeatedString ("[", depth - 1)
            + juce::String::repeatedString ("]", depth - 1) + "}";
    };

    // A document with exactly maxPresetJsonDepth levels is still read, and one more level gives a
    // void var, so the limit is inclusive.
    EXPECT_TRUE (presets::parsePresetJson (nested (presets::maxPresetJsonDepth)).isObject());
    EXPECT_TRUE (presets::parsePresetJson (nested (presets::maxPresetJsonDepth + 1)).isVoid());

    // Brackets inside strings, quoted either way and after escaped quotes, are text.
    const auto brackets = juce::String::repeatedString ("[{", presets::maxPresetJsonDepth);
    // The last two cases expect the escaped quote to stay in the name, so an escape must not end
    // the string scan early and let the brackets count toward the depth.
    const std::pair<juce::String, juce::String> cases[] = {
        { "{\"name\": \"" + brackets + "\"}", brackets },
        { "{\"name\": '" + brackets + "'}", brackets },
        { "{\"name\": \"\\\"" + brackets + "\"}", "\"" + brackets },
        { "{\"name\": '\\'" + brackets + "'}", "'" + brackets },
    };
    for (const auto& [json, name] : cases)
        EXPECT_EQ (presets::readPresetDocumentName (presets::parsePresetJson (json)).value_or ("<none>"), name) << json;

    // Numbers whose integer part or exponent JUCE's reader would overflow; strings are text.
    const std::pair<const char*, bool> numbers[] = {
        { R"({"attack": 123456789012345678})", true },
        { R"({"attack": 1234567890123456789})", false },
        { R"({"attack": -1234567890123456789.5})", false },
        { R"({"attack": 0000000000000000000000001})", true },
        { R"({"attack": 0.12345678901234567890123})", true },
        { R"({"attack": 1e999999999})", true },
        { R"({"attack": 1E-9999999999})", false },
        { R"({"attack": 2.5e+0000000000000001})", true },
        { R"({"name": "1e99999999999 1234567890123456789"})", true },
        // The reader takes what follows a minus sign as a digit: a letter there starts the integer
        // part in the thousands (U+302E is 12286 past '0').
        { "{\"attack\": -\xe3\x80\xae"
          "6499999761581421}",
          false },
        { R"({"attack": -x})", false },
        { R"({"attack": - 5, "sustain": -0.5, "body_tilt": 1e-5})", true },
    };
    // Each entry says whether the text must still parse to an object. An integer part of
    // 123456789012345678 (18 digits) is accepted, but 1234567890123456789 (19 digits) is not.
    // Leading zeros, a long fraction and a zero-padded exponent are all accepted, and digits
    // inside a string never count.
    for (const auto& [json, parsed] : numbers)
        EXPECT_EQ (presets::parsePresetJson (juce::String::fromUTF8 (json)).isObject(), parsed) << json;

    ASSERT_TRUE (presets::applyFactoryPreset (state, 7));
    const auto before = snapshotValues (state);
    // The over-deep document reaches apply as a parse failure, so it gets the same root-object
    // message as malformed text and leaves the state unchanged.
    const auto result = apply (nested (presets::maxPresetJsonDepth + 1));
    EXPECT_FALSE (result.success);
    EXPECT_EQ (result.errorMessage, "Preset JSON root must be an object");
    EXPECT_EQ (snapshotValues (state), before);
}

TEST_F (TamselPresetFormat, AnEmptyObjectResetsEveryParameterIncludingCyclingAndLanes)
{
    // With every parameter moved first, an empty document only passes if the reader writes every
    // parameter, not just the members present.
    moveEveryParameterAwayFromDefault (state);

    const auto result = apply ("{}");

    EXPECT_TRUE (result.success);
    EXPECT_TRUE (result.presetName.isEmpty());
    EXPECT_TRUE (result.errorMessage.isEmpty());
    // No exceptions: the engine cycling and lane parameters must also be back at their defaults.
    expectEveryParameterAtDefaultExcept ({});
}

TEST_F (TamselPresetFormat, OnlyTheListedValuesDifferFromTheDefaults)
{
    const struct
    {
        const char* json;
        std::vector<std::pair<std::string, float>> changed;
    } cases[] = {
        { R"({"name": "Grit", "synth_engine": 3})", { { "syn_engine", 3.0f } } },
        { R"({"body_damping": 0.25, "envelope_attack": 42})", { { "body_damp", 0.25f }, { "env_attack", 42.0f } } },
        { R"({"synth_dynamics": 0.25, "hit_sensitivity": 0.8, "hit_focus": 3})",
          { { "syn_dynamics", 0.25f }, { "det_sens", 0.8f }, { "det_focus", 3.0f } } },
        // An empty lane object and an absent lane both leave the lane at its defaults.
        { R"({"motion": {"attack": {}}})", {} },
        { R"({"motion": {"body_damp": {"enabled": true, "depth": 0.9}}})",
          { { "mot_bdamp_en", 1.0f }, { "mot_bdamp_depth", 0.9f } } },
        { R"({"motion": {"synth_param_b": {"enabled": false, "rate": 2, "depth": 0.1, "shape": 4}}})",
          { { "mot_spb_rate", 2.0f }, { "mot_spb_depth", 0.1f }, { "mot_spb_shape", 4.0f } } },
        // JSON null counts as an absent member.
        { R"({"attack": null, "motion": {"sustain": {"enabled": true, "rate": null}, "attack": null}})",
          { { "mot_sus_en", 1.0f } } },
        { R"({"motion": null, "sustain": -3})", { { "sustain", -3.0f } } },
        // Keys are matched exactly; unknown members are ignored at every level, whatever they hold.
        { R"({"Attack": 12, "attack_db": "x", "motion": {"Attack": 5, "attack": {"enabled": true, "speed": "x"}}})",
          { { "mot_atk_en", 1.0f } } },
        // Out-of-range values are held at the ends of the range; option indices snap to the nearest.
        { R"({"output_gain": 10, "attack": -100})", { { "output_gain", 3.9810717f }, { "attack", -15.0f } } },
        { R"({"output_gain": 1e300, "body_tilt": -1e300})",
          { { "output_gain", 3.9810717f }, { "body_tilt", -12.0f } } },
        { R"({"synth_engine": 2.6})", { { "syn_engine", 3.0f } } },
        { R"({"synth_engine": 2.4})", { { "syn_engine", 2.0f } } },
        { R"({"synth_engine": 99, "motion": {"attack": {"rate": 40, "shape": -3}}})",
          { { "syn_engine", 6.0f }, { "mot_atk_rate", 12.0f } } },
        // Any layout is accepted.
        { "{\n\t\"attack\" :\r\n 4.5 ,\n \"motion\" : { }\n}\n", { { "attack", 4.5f } } },
    };

    // Out-of-range cases worked through: output_gain 10 and 1e300 are both held at 3.9810717 and
    // attack -100 at -15. synth_engine 2.6 snaps to 3, 2.4 to 2 and 99 to 6, and a lane rate of 40
    // is held at 12.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        // Each case starts from the moved state, so every member the document leaves out must be
        // reset rather than left where it was.
        moveEveryParameterAwayFromDefault (state);

        const auto result = apply (juce::String::fromUTF8 (c.json));

        // The error message is streamed with the failure, so a case the reader refused shows its
        // reason.
        EXPECT_TRUE (result.success) << result.errorMessage;
        expectEveryParameterAtDefaultExcept (c.changed);
    }
}

TEST_F (TamselPresetFormat, ThePresetNameIsTheNameMemberOnlyWhenItIsAString)
{
    const struct
    {
        const char* json;
        const char* name;
    } cases[] = {
        { R"({"name": "Grit"})", "Grit" },
        { R"({"name": "  padded  "})", "  padded  " },
        { R"({"name": 5})", "" },
        { R"({"name": null})", "" },
        { R"({"name": ["Grit"]})", "" },
        { R"({"name": true})", "" },
        { R"({"name": "caf\u00e9"})", "caf\xc3\xa9" },
        // A character outside the Basic Multilingual Plane, escaped as a surrogate pair or raw.
        { R"({"name": "Kick \ud83e\udd41"})", "Kick \xf0\x9f\xa5\x81" },
        { "{\"name\": \"Kick \xf0\x9f\xa5\x81\"}", "Kick \xf0\x9f\xa5\x81" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.json);
        const auto result = apply (juce::String::fromUTF8 (c.json));
        EXPECT_TRUE (result.success) << result.errorMessage;
        // Both sides go through fromUTF8, so the byte strings in the table compare as text.
        // Surrounding spaces are kept, and a name that is not a string gives an empty name while
        // the document still succeeds.
        EXPECT_EQ (result.presetName, juce::String::fromUTF8 (c.name));
    }
}

TEST_F (TamselPresetFormat, WritesOneLineWithTheMembersInTheirFixedOrder)
{
    ASSERT_TRUE (presets::applyFactoryPreset (state, 7));

    const auto json = presets::createTamselPresetJson (state, "Order");
    // containsAnyOf is true if either character appears, so this rules out any line break, not
    // only CRLF pairs.
    EXPECT_FALSE (json.containsAnyOf ("\r\n"));

    // Expected root order: name first, then every scalar in table order, then motion last.
    juce::StringArray expectedRoot { "name" };
    for (const auto& [key, id] : documentScalars)
        expectedRoot.add (key);
    expectedRoot.add ("motion");

    juce::StringArray expectedMotion;
    for (const auto& [key, prefix] : documentLanes)
        expectedMotion.add (key);

    // Parsing with juce::JSON rather than the preset reader keeps this check independent of the
    // code under test.
    const auto document = juce::JSON::parse (json);
    EXPECT_EQ (memberNames (document), expectedRoot);
    EXPECT_EQ (memberNames (document["motion"]), expectedMotion);
    // Each lane object must hold exactly enabled, rate, depth and shape, in that order.
    for (const auto& [key, prefix] : documentLanes)
        EXPECT_EQ (memberNames (document["motion"][key]), juce::StringArray ({ "enabled", "rate", "depth", "shape" }))
            << key;
}

TEST_F (TamselPresetFormat, WritesPlainValuesThatReadBackToTheSameFloats)
{
    ASSERT_TRUE (presets::applyFactoryPreset (state, 7)); // Cycle Sketch: odd values, lanes on, cycling on

    const auto json = presets::createTamselPresetJson (state, "Values");
    const auto document = juce::JSON::parse (json);
    // The case-insensitive search covers keys and values alike, so no member name or text may
    // mention cycling in any spelling.
    EXPECT_FALSE (json.containsIgnoreCase ("cycl")) << "engine cycling is not part of the document";

    EXPECT_EQ (document["name"].toString(), "Values");
    for (const auto& [key, id] : documentScalars)
    {
        // The assert stops this key before the cast below can meet a string or a missing member.
        ASSERT_TRUE (document[key].isDouble() || document[key].isInt()) << key;
        // The double written must narrow back to exactly the parameter's float; writing too few
        // digits would fail here.
        EXPECT_EQ (static_cast<float> (static_cast<double> (document[key])), plainValue (state, id)) << key;
    }

    for (const auto& [key, prefix] : documentLanes)
    {
        SCOPED_TRACE (key);
        const auto lane = document["motion"][key];
        const std::string p (prefix);
        ASSERT_TRUE (lane["enabled"].isBool());
        // enabled is written as a JSON bool and is compared with the plain value read as on at 0.5
        // or above.
        EXPECT_EQ (static_cast<bool> (lane["enabled"]), plainValue (state, p + "_en") >= 0.5f);
        ASSERT_TRUE (lane["rate"].isInt());
        // rate and shape must be JSON integers matching the plain value truncated to int.
        EXPECT_EQ (static_cast<int> (lane["rate"]), static_cast<int> (plainValue (state, p + "_rate")));
        // depth may be written as an int or a double; only its value narrowed to float is
        // compared.
        EXPECT_EQ (static_cast<float> (static_cast<double> (lane["depth"])), plainValue (state, p + "_depth"));
        ASSERT_TRUE (lane["shape"].isInt());
        EXPECT_EQ (static_cast<int> (lane["shape"]), static_cast<int> (plainValue (state, p + "_shape")));
    }
}

/** An in-range value unlike the default, different for each parameter. */
float distinctValue (const parameters::ParameterDefinition& definition, int position)
{
    // Non-float parameters take an end of their range: the maximum, or the minimum when the
    // default already is the maximum.
    if (definition.kind != parameters::ParameterKind::Float)
        return definition.defaultValue == definition.maxValue ? definition.minValue : definition.maxValue;

    // Position 0 gives a fraction of 0.1123 and position 65 gives 0.9123. The fraction stays below
    // 1 up to position 72 (0.9985) and passes it at 73.
    const auto fraction = 0.1f + 0.8f * static_cast<float> (position) / 65.0f + 0.0123f;
    return definition.minValue + (definition.maxValue - definition.minValue) * fraction;
}

TEST_F (TamselPresetFormat, WritingThenReadingKeepsEveryDocumentParameter)
{
    // position advances for every parameter, non-float ones included, so float parameters never
    // share a fraction.
    int position = 0;
    for (const auto& definition : parameters::allParameters())
        ASSERT_TRUE (parameters::setPlainParameterValue (state, juce::String (definition.id),
                                                         distinctValue (definition, position++)));

    const auto written = snapshotValues (state);
    const auto json = presets::createTamselPresetJson (state, "Round Trip");
    // Loading preset 7 between writing and reading means the reader has to restore the values
    // rather than find them already set.
    ASSERT_TRUE (presets::applyFactoryPreset (state, 7));

    const auto result = apply (json);

    ASSERT_TRUE (result.success) << result.errorMessage;
    EXPECT_EQ (result.presetName, "Round Trip");
    const auto& definitions = parameters::allParameters();
    // written[i] is matched to definitions[i], so this relies on snapshotValues listing values in
    // allParameters order.
    for (std::size_t i = 0; i < definitions.size(); ++i)
    {
        const auto& id = definitions[i].id;
        // Engine cycling parameters are left out of the document and the reader resets absent
        // parameters, so they come back at their defaults, not at the written values.
        expectPlainValue (state, id, isEngineCycling (id) ? definitions[i].defaultValue : written[i]);
    }
}

TEST_F (TamselPresetFormat, NamesSurviveWritingAndReading)
{
    // The names cover quotes, backslashes, control characters, JSON-like text, multibyte UTF-8 and
    // the empty string.
    const char* names[] = {
        "Plain",
        "Say \"hi\"",
        "back\\slash\\",
        "C:\\Presets\\\"Kick\"",
        "Gr\xc3\xbc\xc3\x9f"
        "e \xe2\x80\x93 \xe6\x97\xa5\xe6\x9c\xac",
        "Drum \xf0\x9f\xa5\x81 \xf0\x9d\x84\x9e",
        "tab\tand\nnew line",
        "{\"name\": \"inner\"}",
        "",
    };

    for (const char* name : names)
    {
        SCOPED_TRACE (name);
        const auto original = juce::String::fromUTF8 (name);
        const auto json = presets::createTamselPresetJson (state, original);
        // Even the name holding a tab and a newline must be escaped, so the written document stays
        // on one line.
        EXPECT_FALSE (json.containsAnyOf ("\r\n"));

        const auto result = apply (json);

        ASSERT_TRUE (result.success) << result.errorMessage;
        // The empty name reads back as empty, the same result a document without a string name
        // gives.
        EXPECT_EQ (result.presetName, original);
    }
}

} // namespace

} // namespace velmora::orlune::test
