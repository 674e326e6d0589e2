#include "DrumPattern.h"
#include "HitExport.h"
#include "ParameterText.h"
#include "ProcessorSetup.h"
#include "RenderOptions.h"
#include "Renderer.h"

#include "parameters/ParameterDefinitions.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetStorage.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <vector>

namespace velmora::orlune::test
{
using namespace render;
namespace parameters = velmora::orlune::parameters;
namespace
{

// A private folder per test with helpers to write and read WAV files.
class RenderTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::createTempFile ("orlune-render-tests");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    /** Writes channels of `frames` samples of f(channel, n) as a 24-bit WAV file. */
    juce::File writeWav (const juce::String& name, int channels, double sampleRate, int frames,
                         const std::function<float (int, int)>& f) const
    {
        juce::AudioBuffer<float> buffer (channels, frames);
        for (int ch = 0; ch < channels; ++ch)
            for (int n = 0; n < frames; ++n)
                buffer.setSample (ch, n, f (ch, n));

        const auto target = file (name);
        auto writer = createWavWriter (target, sampleRate, channels, 24);
        EXPECT_NE (writer, nullptr);
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        return target;
    }

    /** A short drum groove; mono files take its left channel. */
    juce::File writeDrums (const juce::String& name, int channels, double sampleRate = 44100.0,
                           double seconds = 1.0) const
    {
        const auto drums = synthesiseDrumPattern (sampleRate, seconds);
        return writeWav (name, channels, sampleRate, static_cast<int> (drums.size()),
                         [&] (int ch, int n) { return (ch == 0 ? drums.left : drums.right)[static_cast<size_t> (n)]; });
    }

    struct Audio
    {
        juce::AudioBuffer<float> buffer;
        double sampleRate = 0.0;
        unsigned int bitsPerSample = 0;
        bool usesFloat = false;
    };

    static Audio readWav (const juce::File& source)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (source));
        Audio audio;
        if (reader == nullptr)
        {
            ADD_FAILURE() << "cannot read " << source.getFullPathName();
            return audio;
        }
        audio.buffer.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
        reader->read (&audio.buffer, 0, audio.buffer.getNumSamples(), 0, true, true);
        audio.sampleRate = reader->sampleRate;
        audio.bitsPerSample = reader->bitsPerSample;
        audio.usesFloat = reader->usesFloatingPointData;
        return audio;
    }

    RenderOptions optionsFor (const juce::String& in, const juce::String& out) const
    {
        RenderOptions options;
        options.input = file (in);
        options.output = file (out);
        return options;
    }

    juce::File folder;
};

RenderOptions parse (const juce::StringArray& arguments, juce::Result& result)
{
    RenderOptions options;
    result = parseArguments (arguments, juce::File ("/work/dir"), options);
    return options;
}

TEST (RenderOptions, ParsesEveryOption)
{
    juce::Result result = juce::Result::ok();
    const auto options =
        parse ({ "in.flac", "out/x.wav", "--preset", "FM Knock", "--set", "attack=3", "--set=syn_engine=2", "--bpm",
                 "97.5", "--block", "64", "--bits", "16", "--stereo", "--triggers", "hits.csv", "--midi=../hits.mid" },
               result);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (options.input.getFullPathName(), "/work/dir/in.flac");
    EXPECT_EQ (options.output.getFullPathName(), "/work/dir/out/x.wav");
    EXPECT_EQ (options.preset, "FM Knock");
    ASSERT_EQ (options.settings.size(), 2u);
    EXPECT_EQ (options.settings[0].first, "attack");
    EXPECT_EQ (options.settings[0].second, "3");
    EXPECT_EQ (options.settings[1].first, "syn_engine");
    EXPECT_EQ (options.settings[1].second, "2");
    EXPECT_DOUBLE_EQ (options.bpm.value_or (0.0), 97.5);
    EXPECT_EQ (options.blockSize, 64);
    EXPECT_EQ (options.bitsPerSample, 16);
    EXPECT_TRUE (options.stereoOutput);
    EXPECT_FALSE (options.demo);
    EXPECT_EQ (options.triggersFile.value_or (juce::File()).getFullPathName(), "/work/dir/hits.csv");
    EXPECT_EQ (options.midiFile.value_or (juce::File()).getFullPathName(), "/work/hits.mid");

    const auto demo = parse ({ "--demo", "/tmp/d.wav" }, result);
    ASSERT_TRUE (result.wasOk());
    EXPECT_TRUE (demo.demo);
    EXPECT_EQ (demo.output.getFullPathName(), "/tmp/d.wav");
    EXPECT_EQ (demo.blockSize, 512);
    EXPECT_FALSE (demo.bpm.has_value());
    EXPECT_FALSE (demo.triggersFile.has_value());

    const auto listing = parse ({ "--list-params", "--list-presets" }, result);
    ASSERT_TRUE (result.wasOk()) << "a listing needs no files";
    EXPECT_TRUE (listing.listParameters && listing.listPresets && listing.printsOnly());
}

TEST (RenderOptions, RejectsMalformedArguments)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* message;
    };
    const Case cases[] = {
        { { "in.wav" }, "Expected an input and an output file" },
        { { "a.wav", "b.wav", "c.wav" }, "Unexpected argument \"c.wav\"" },
        { { "a.wav", "b.wav", "--louder" }, "Unknown option --louder" },
        { { "a.wav", "b.wav", "--preset" }, "Option --preset needs a value" },
        { { "a.wav", "b.wav", "--set", "attack" }, "--set expects id=value" },
        { { "a.wav", "b.wav", "--bpm", "fast" }, "--bpm expects a positive tempo" },
        { { "a.wav", "b.wav", "--bpm", "-10" }, "--bpm expects a positive tempo" },
        { { "a.wav", "b.wav", "--block", "0" }, "--block expects a whole number" },
        { { "a.wav", "b.wav", "--block", "12.5" }, "--block expects a whole number" },
        { { "--demo", "d.wav", "extra.wav" }, "unexpected argument \"extra.wav\"" },
        { { "a.wav", "b.wav", "--bits", "20" }, "--bits must be 16, 24 or 32" },
        { { "a.wav", "b.wav", "--preset", "" }, "--preset needs a factory preset name or index or a preset file" },
        { { "a.wav", "b.wav", "--preset=" }, "--preset needs" },
        { { "a.wav", "b.wav", "--preset", "  " }, "--preset needs" },
        { { "a.wav", "b.wav", "--triggers" }, "Option --triggers needs a value" },
        { { "a.wav", "b.wav", "--midi=" }, "Option --midi needs a value" },
    };
    for (const auto& c : cases)
    {
        juce::Result result = juce::Result::ok();
        parse (c.arguments, result);
        EXPECT_TRUE (result.failed()) << c.arguments.joinIntoString (" ");
        EXPECT_TRUE (result.getErrorMessage().contains (c.message))
            << c.arguments.joinIntoString (" ") << " -> " << result.getErrorMessage();
    }
}

TEST (ProcessorSetup, ResolvesFactoryPresetsByNameOrIndex)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    OrluneAudioProcessor processor;
    AppliedPreset applied;

    ASSERT_TRUE (applyPresetArgument (processor, "", cwd, applied).wasOk());
    EXPECT_TRUE (applied.description.startsWith ("\"Init\" (used when no --preset is given")) << applied.description;
    ASSERT_TRUE (applyPresetArgument (processor, "fm knock", cwd, applied).wasOk());
    EXPECT_EQ (processor.presetSession.currentName(), "FM Knock");
    EXPECT_EQ (applied.description, "\"FM Knock\"");
    ASSERT_TRUE (applyPresetArgument (processor, "7", cwd, applied).wasOk());
    EXPECT_EQ (processor.presetSession.currentName(), "Cycle Sketch");

    const auto unknown = applyPresetArgument (processor, "Loud Drums", cwd, applied);
    EXPECT_TRUE (unknown.failed());
    EXPECT_TRUE (unknown.getErrorMessage().contains ("Unknown preset \"Loud Drums\"")) << unknown.getErrorMessage();
    EXPECT_TRUE (unknown.getErrorMessage().contains ("\"Punchy Drums\""));
    EXPECT_TRUE (unknown.getErrorMessage().contains ("orlune-render --list-presets"));
    EXPECT_TRUE (applyPresetArgument (processor, "9", cwd, applied).failed());

    const auto missingFile = applyPresetArgument (processor, "/no/such/folder/x.orlune", cwd, applied);
    EXPECT_TRUE (missingFile.failed());
    EXPECT_TRUE (missingFile.getErrorMessage().contains ("/no/such/folder/x.orlune"));
    EXPECT_EQ (processor.presetSession.currentName(), "Cycle Sketch");
}

TEST (ProcessorSetup, SetsParametersInPlainUnitsAndExplainsRefusals)
{
    OrluneAudioProcessor processor;
    const auto value = [&] (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); };

    ASSERT_TRUE (applyParameterSetting (processor, "attack", "-7.5").wasOk());
    EXPECT_NEAR (value ("attack"), -7.5f, 1e-4f);
    ASSERT_TRUE (applyParameterSetting (processor, "syn_imp_freq", "2500").wasOk());
    EXPECT_NEAR (value ("syn_imp_freq"), 2500.0f, 0.5f);
    ASSERT_TRUE (applyParameterSetting (processor, "syn_engine", "4").wasOk());
    EXPECT_EQ (value ("syn_engine"), 4.0f);
    ASSERT_TRUE (applyParameterSetting (processor, "eng_cycle_en", "1").wasOk());
    EXPECT_EQ (value ("eng_cycle_en"), 1.0f);
    ASSERT_TRUE (applyParameterSetting (processor, "sustain", "24").wasOk()); // the limit itself

    // A value may carry its unit; gains take dB beside linear factors, fractions take percent.
    struct Accepted
    {
        const char* id;
        const char* value;
        float expected;
    };
    const Accepted withUnits[] = {
        { "output_gain", "-3dB", 0.70794578f },
        { "output_gain", "0.5", 0.5f },
        { "output_gain", "12 dB", 3.9810717f },
        { "body_gain", "-24dB", 0.063095734f },
        { "syn_level", "-6.5 DB", 0.47315126f },
        { "sustain", "-4.5dB", -4.5f },
        { "syn_imp_freq", "2500 Hz", 2500.0f },
        { "syn_noise_dur", "20ms", 20.0f },
        { "dry_wet", "25%", 0.25f },
        { "syn_imp_res", "99.5 %", 0.995f },
    };
    for (const auto& c : withUnits)
    {
        const auto result = applyParameterSetting (processor, c.id, c.value);
        ASSERT_TRUE (result.wasOk()) << c.id << "=" << c.value << ": " << result.getErrorMessage();
        EXPECT_NEAR (value (c.id), c.expected, 2e-4f * std::max (1.0f, c.expected)) << c.id << "=" << c.value;
    }

    struct Case
    {
        const char* id;
        const char* value;
        const char* message;
    };
    const Case refusals[] = {
        { "attak", "3", "Unknown parameter id \"attak\" (orlune-render --list-params lists every parameter)" },
        { "attack", "20", "(orlune-render --list-params lists every parameter)" },
        { "output_gain", "-13dB", "it takes -12 to 12 dB, or 0.251189 to 3.981072 as a factor" },
        { "output_gain", "4", "it takes -12 to 12 dB" },
        { "syn_level", "-61dB", "it takes -60 to 12 dB" },
        { "dry_wet", "120%", "it takes 0 to 1, or 0 to 100 %" },
        { "syn_fm_ratio", "20", "it takes 0.5 to 16" },
        { "syn_engine", "2dB", "is not a number" },
        { "attack", "3Hz", "is not a number" },
        { "attack", "20", "Value 20 for attack is outside its range: it takes -15 to 15 dB" },
        { "syn_imp_freq", "50", "it takes 100 to 10000 Hz" },
        { "attack", "loud", "is not a number" },
        { "attack", "nan", "is not a number" },
        { "syn_engine", "7", "an option index 0 to 6 (0 = Noise" },
        { "syn_engine", "1.5", "an option index 0 to 6" },
        { "eng_cycle_en", "2", "0 (off) or 1 (on)" },
    };
    for (const auto& c : refusals)
    {
        const auto result = applyParameterSetting (processor, c.id, c.value);
        EXPECT_TRUE (result.failed()) << c.id << "=" << c.value;
        EXPECT_TRUE (result.getErrorMessage().contains (c.message)) << result.getErrorMessage();
    }
    EXPECT_NEAR (value ("attack"), -7.5f, 1e-4f);
    EXPECT_EQ (value ("syn_engine"), 4.0f);
}

TEST (ProcessorSetup, PlayHeadTempoReachesTheProcessor)
{
    OrluneAudioProcessor processor;
    FixedTempoPlayHead playHead (97.5);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    processor.setPlayHead (nullptr);

    EXPECT_TRUE (processor.editorFeed.snapshot().readings.hostTempo);
    EXPECT_FLOAT_EQ (processor.editorFeed.snapshot().readings.bpm, 97.5f);
}

TEST_F (RenderTool, RefusesUnreadableInputsAndTheInputAsOutput)
{
    file ("notes.wav").replaceWithText ("not audio");
    const auto input = writeDrums ("in.wav", 2);
    const auto inputBytes = input.loadFileAsString();
    file ("sub").createDirectory();

    struct Case
    {
        juce::String in, out;
        const char* message;
    };
    const Case cases[] = {
        { "missing.wav", "out.wav", "Cannot read input file" },
        { "notes.wav", "out.wav", "not a readable WAV, AIFF, FLAC or Ogg Vorbis file" },
        { "sub", "out.wav", "is a folder" },
        { "in.wav", "in.wav", "refusing to overwrite the input" },
        { "in.wav", "sub/../in.wav", "refusing to overwrite the input" },
        { "in.wav", "out.flac", "give it the extension .wav" },
    };
    for (const auto& c : cases)
    {
        RenderSummary summary;
        const auto result = renderFile (optionsFor (c.in, c.out), {}, summary);
        EXPECT_TRUE (result.failed()) << c.in << " -> " << c.out;
        EXPECT_TRUE (result.getErrorMessage().contains (c.message)) << result.getErrorMessage();
    }
    EXPECT_EQ (input.loadFileAsString(), inputBytes);
    EXPECT_FALSE (file ("out.wav").exists());
}

TEST_F (RenderTool, BadPresetOrSettingLeavesNoOutput)
{
    writeDrums ("in.wav", 2);
    auto options = optionsFor ("in.wav", "out.wav");
    options.preset = "Nope";
    RenderSummary summary;
    EXPECT_TRUE (renderFile (options, {}, summary).failed());

    options.preset = "Punchy Drums";
    options.settings = { { "body_damp", "1.5" } };
    const auto result = renderFile (options, {}, summary);
    EXPECT_TRUE (result.getErrorMessage().contains ("it takes 0 to 1")) << result.getErrorMessage();
    EXPECT_FALSE (file ("out.wav").exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (RenderTool, MonoStaysMonoUnlessStereoIsAsked)
{
    const auto input = writeDrums ("mono.wav", 1, 44100.0);
    const auto dry = readWav (input);

    auto options = optionsFor ("mono.wav", "mono-out.wav");
    options.preset = "Punchy Drums";
    options.bitsPerSample = 24;
    RenderSummary summary;
    ASSERT_TRUE (renderFile (options, {}, summary).wasOk());
    const auto mono = readWav (options.output);
    EXPECT_EQ (mono.buffer.getNumChannels(), 1);
    EXPECT_EQ (mono.buffer.getNumSamples(), dry.buffer.getNumSamples());
    EXPECT_EQ (mono.sampleRate, 44100.0);
    EXPECT_EQ (mono.bitsPerSample, 24u);
    EXPECT_EQ (summary.inputChannels, 1);
    EXPECT_EQ (summary.outputChannels, 1);

    options.output = file ("stereo-out.wav");
    options.stereoOutput = true;
    options.bitsPerSample = 32;
    ASSERT_TRUE (renderFile (options, {}, summary).wasOk());
    const auto stereo = readWav (options.output);
    ASSERT_EQ (stereo.buffer.getNumChannels(), 2);
    EXPECT_TRUE (stereo.usesFloat);
    EXPECT_EQ (stereo.bitsPerSample, 32u);

    // Dual mono: both channels equal, and equal to the mono render up to its 24-bit rounding and
    // clipping (the limiter lets peaks rise a little above full scale).
    for (int n = 0; n < stereo.buffer.getNumSamples(); ++n)
    {
        ASSERT_EQ (stereo.buffer.getSample (0, n), stereo.buffer.getSample (1, n)) << n;
        ASSERT_NEAR (juce::jlimit (-1.0f, 1.0f, stereo.buffer.getSample (0, n)), mono.buffer.getSample (0, n), 2e-7f)
            << n;
    }
    EXPECT_GT (stereo.buffer.getMagnitude (0, 0, stereo.buffer.getNumSamples()), 0.1f);
}

TEST_F (RenderTool, StereoRenderMatchesTheProcessorRunBlockByBlock)
{
    const auto input = writeDrums ("in.wav", 2, 48000.0);
    auto options = optionsFor ("in.wav", "out.wav");
    options.preset = "FM Knock";
    options.settings = { { "dry_wet", "0.5" } };
    options.blockSize = 100;
    RenderSummary summary;
    ASSERT_TRUE (renderFile (options, {}, summary).wasOk());
    const auto rendered = readWav (options.output);
    EXPECT_TRUE (rendered.usesFloat) << "by default nothing above full scale is clipped";

    auto expected = readWav (input).buffer;
    OrluneAudioProcessor processor;
    processor.setCurrentProgram (5);
    processor.apvts.getParameter ("dry_wet")->setValueNotifyingHost (0.5f);
    processor.prepareToPlay (48000.0, 100);
    juce::MidiBuffer midi;
    for (int start = 0; start < expected.getNumSamples(); start += 100)
    {
        const int n = std::min (100, expected.getNumSamples() - start);
        juce::AudioBuffer<float> block (expected.getArrayOfWritePointers(), 2, start, n);
        processor.processBlock (block, midi);
    }

    ASSERT_EQ (rendered.buffer.getNumSamples(), expected.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < expected.getNumSamples(); ++n)
            ASSERT_EQ (rendered.buffer.getSample (ch, n), expected.getSample (ch, n)) << ch << ", " << n;

    EXPECT_EQ (summary.frames, expected.getNumSamples());
    EXPECT_EQ (summary.transients, 4); // the first second of the groove: kick, hat, snare, hat
    EXPECT_GT (summary.outputLevels.getPeak(), 0.0f);
}

TEST_F (RenderTool, PresetFileIsAppliedLikeTheFactoryPresetItWasSavedFrom)
{
    writeDrums ("in.wav", 2);
    OrluneAudioProcessor source;
    source.setCurrentProgram (2); // Snap Gate
    const auto saved = presets::saveTamselPresetFile (source.apvts, "My Gate", folder);
    ASSERT_TRUE (saved.success) << saved.errorMessage;

    auto fromFactory = optionsFor ("in.wav", "factory.wav");
    fromFactory.preset = "Snap Gate";
    auto fromFile = optionsFor ("in.wav", "file.wav");
    fromFile.preset = saved.file.getFullPathName();
    RenderSummary summary;
    ASSERT_TRUE (renderFile (fromFactory, {}, summary).wasOk());
    ASSERT_TRUE (renderFile (fromFile, {}, summary).wasOk());

    const auto a = readWav (fromFactory.output);
    const auto b = readWav (fromFile.output);
    ASSERT_EQ (a.buffer.getNumSamples(), b.buffer.getNumSamples());
    for (int n = 0; n < a.buffer.getNumSamples(); ++n)
        ASSERT_NEAR (a.buffer.getSample (0, n), b.buffer.getSample (0, n), 1e-6f) << n;

    file ("broken.orlune").replaceWithText ("{ not json");
    fromFile.preset = file ("broken.orlune").getFullPathName();
    EXPECT_TRUE (renderFile (fromFile, {}, summary).failed());
}

TEST_F (RenderTool, DemoWritesAFiniteAudibleRenderAndItsDryGroove)
{
    RenderOptions options;
    options.demo = true;
    options.output = file ("demo/orlune-demo.wav");
    RenderSummary summary;
    ASSERT_TRUE (renderDemo (options, {}, summary).wasOk());

    const auto dry = readWav (file ("demo/orlune-demo-dry.wav"));
    const auto wet = readWav (options.output);
    EXPECT_EQ (wet.sampleRate, 48000.0);
    ASSERT_EQ (wet.buffer.getNumChannels(), 2);
    EXPECT_EQ (wet.buffer.getNumSamples(), dry.buffer.getNumSamples());
    EXPECT_GE (wet.buffer.getNumSamples(), 3 * 48000);

    double energy = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < wet.buffer.getNumSamples(); ++n)
        {
            const float x = wet.buffer.getSample (ch, n);
            ASSERT_TRUE (std::isfinite (x));
            ASSERT_LE (std::abs (x), 1.0f);
            energy += static_cast<double> (x) * x;
        }
    EXPECT_GT (energy / wet.buffer.getNumSamples(), 1e-4);
    EXPECT_EQ (summary.transients, 30); // every hit of three bars, ten a bar
    EXPECT_EQ (summary.input, file ("demo/orlune-demo-dry.wav"));
}

TEST_F (RenderTool, AKickLoopReportsEveryKick)
{
    // Eight kicks at -12 dBFS, each rising over 2 ms: too soft an attack for the transient core's
    // own onset flag, but every one a hit.
    constexpr double rate = 44100.0;
    writeWav ("kicks.wav", 2, rate, static_cast<int> (4 * rate),
              [] (int, int n)
              {
                  const double t = std::fmod (n / rate, 0.5);
                  const double phase = 6.283185307179586 * (45.0 * t + 75.0 * 0.04 * (1.0 - std::exp (-t / 0.04)));
                  return static_cast<float> (0.25 * std::min (t / 0.002, 1.0) * std::exp (-t / 0.3) * std::sin (phase));
              });

    auto options = optionsFor ("kicks.wav", "out.wav");
    options.preset = "Punchy Drums";
    RenderSummary summary;
    ASSERT_TRUE (renderFile (options, {}, summary).wasOk());
    EXPECT_EQ (summary.transients, 8);
}

TEST_F (RenderTool, CommandLineReportsErrorsWithNonZeroExitAndSummarisesSuccess)
{
    writeDrums ("in.wav", 2);
    std::ostringstream out, err;

    EXPECT_EQ (
        runCommandLine ({ file ("in.wav").getFullPathName(), file ("out.wav").getFullPathName(), "--set", "attack=99" },
                        out, err, false),
        1);
    EXPECT_NE (err.str().find ("outside its range: it takes -15 to 15 dB"), std::string::npos) << err.str();

    err.str ("");
    EXPECT_EQ (runCommandLine ({ "--bogus" }, out, err, false), 2);
    EXPECT_NE (err.str().find ("Usage: orlune-render"), std::string::npos);

    EXPECT_EQ (runCommandLine (
                   { file ("in.wav").getFullPathName(), file ("out.wav").getFullPathName(), "--preset", "Snap Gate" },
                   out, err, false),
               0);
    const auto summary = out.str();
    for (const char* part : { "out.wav: 1.00 s at 44100 Hz, stereo in, stereo out", "in peak ", "out peak ", "RMS ",
                              " transients; ", "x realtime" })
        EXPECT_NE (summary.find (part), std::string::npos) << part << " in " << summary;
}

TEST (ListingTests, ParameterListingShowsEveryParameterWithItsRangeDefaultAndOptions)
{
    const auto lines = juce::StringArray::fromLines (parameterListing());
    const auto lineOf = [&lines] (const std::string& id)
    {
        for (const auto& line : lines)
            if (line.upToFirstOccurrenceOf (" ", false, false) == juce::String (id))
                return line;
        return juce::String();
    };

    for (const auto& definition : parameters::allParameters())
        EXPECT_TRUE (lineOf (definition.id).contains (juce::String (definition.name))) << definition.id;

    struct Case
    {
        const char* id;
        const char* range;
        const char* defaultValue;
    };
    const Case cases[] = {
        { "attack", "-15 to 15 dB", "0 dB" },
        { "output_gain", "-12 to 12 dB, or 0.251189 to 3.981072 as a factor", "0 dB (1)" },
        { "syn_level", "-60 to 12 dB, or 0.001 to 3.981072 as a factor", "-60 dB (0.001)" },
        { "syn_fm_ratio", "0.5 to 16", "2" },
        { "syn_ws_drive", "1 to 20", "4" },
        { "syn_imp_freq", "100 to 10000 Hz", "1000 Hz" },
        { "env_release", "10 to 500 ms", "100 ms" },
        { "dry_wet", "0 to 1, or 0 to 100 %", "1 (100 %)" },
        { "syn_engine", "an option index 0 to 6", "0 (Noise)" },
        { "mot_spb_rate", "an option index 0 to 12", "5 (1/8)" },
        { "eng_cycle_en", "0 (off) or 1 (on)", "0 (off)" },
        { "det_focus", "an option index 0 to 3", "0 (All)" },
    };
    for (const auto& c : cases)
    {
        const auto line = lineOf (c.id);
        EXPECT_TRUE (line.contains (c.range)) << line;
        EXPECT_TRUE (line.trimEnd().endsWith (c.defaultValue)) << line;
    }

    const auto engineOptions = lines[lines.indexOf (lineOf ("syn_engine")) + 1];
    EXPECT_TRUE (engineOptions.trim().startsWith ("options: 0 = Noise, 1 = Impulse, 2 = FM")) << engineOptions;
    EXPECT_TRUE (engineOptions.endsWith ("6 = Click"));
}

TEST (ListingTests, PresetListingNamesEveryFactoryPresetByIndexAndSaysWhatInitIs)
{
    const auto lines = juce::StringArray::fromLines (presetListing().trimEnd());
    ASSERT_EQ (lines.size(), presets::factoryPresetCount());
    EXPECT_TRUE (lines[0].startsWith (" 0  Init  (used when no --preset is given")) << lines[0];
    EXPECT_TRUE (lines[0].contains ("nearly transparent"));
    EXPECT_EQ (lines[1], " 1  Punchy Drums");
    EXPECT_EQ (lines[8], " 8  Evolving Texture");

    std::ostringstream out, err;
    EXPECT_EQ (runCommandLine ({ "--list-presets" }, out, err, false), 0);
    EXPECT_EQ (juce::String (out.str()), presetListing());
    EXPECT_TRUE (err.str().empty());
}

TEST (HitExportTests, VelocityFollowsTheStrengthAsASamplersSquareLawGain)
{
    struct Case
    {
        float levelDb;
        int velocity;
    };
    // (v / 127)^2 = 10^(dB / 20): 127 at the loudest hits, half the velocity 12 dB down.
    const Case cases[] = { { 0.0f, 127 },  { 0.4f, 127 },  { -6.0f, 90 }, { -12.0f, 64 },
                           { -20.0f, 40 }, { -40.0f, 13 }, { -84.0f, 1 }, { -200.0f, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ (velocityFor (c.levelDb), c.velocity) << c.levelDb;
    EXPECT_EQ (velocityFor (std::numeric_limits<float>::quiet_NaN()), 1);

    EXPECT_EQ (drumNoteFor (dsp::HitBand::Low), 36);
    EXPECT_EQ (drumNoteFor (dsp::HitBand::Mid), 38);
    EXPECT_EQ (drumNoteFor (dsp::HitBand::High), 42);
}

TEST (HitExportTests, MidiFileHasTheTempoMapAndOneShortNotePerHitAtItsTime)
{
    const std::vector<ExportedHit> hits { { 0, 0.0f, dsp::HitBand::Low },
                                          { 24000, -12.0f, dsp::HitBand::High },
                                          { 24480, -6.0f, dsp::HitBand::High }, // 10 ms later: the note before ends
                                          { 48000, -20.0f, dsp::HitBand::Mid } };
    const auto midi = hitsAsMidi (hits, 48000.0, 90.0);
    ASSERT_EQ (midi.getNumTracks(), 1);
    EXPECT_EQ (midi.getTimeFormat(), 960);

    juce::MemoryOutputStream stream;
    ASSERT_TRUE (midi.writeTo (stream, 0));
    juce::MemoryInputStream input (stream.getData(), stream.getDataSize(), false);
    juce::MidiFile read;
    ASSERT_TRUE (read.readFrom (input));
    auto track = *read.getTrack (0);
    track.updateMatchedPairs();

    juce::MidiMessageSequence tempos;
    read.findAllTempoEvents (tempos);
    ASSERT_EQ (tempos.getNumEvents(), 1);
    EXPECT_NEAR (tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote(), 60.0 / 90.0, 1e-6);

    struct Note
    {
        double tick;
        int note, velocity;
        double length;
    };
    std::vector<Note> notes;
    for (int i = 0; i < track.getNumEvents(); ++i)
        if (const auto& message = track.getEventPointer (i)->message; message.isNoteOn())
        {
            EXPECT_EQ (message.getChannel(), 10);
            notes.push_back ({ message.getTimeStamp(), message.getNoteNumber(), message.getVelocity(),
                               track.getTimeOfMatchingKeyUp (i) - message.getTimeStamp() });
        }

    // 90 BPM at 960 ticks per quarter note: 1440 ticks a second.
    ASSERT_EQ (notes.size(), 4u);
    const Note expected[] = { { 0, 36, 127, 120 }, { 720, 42, 64, 14 }, { 734, 42, 90, 120 }, { 1440, 38, 40, 120 } };
    for (size_t i = 0; i < notes.size(); ++i)
    {
        EXPECT_EQ (notes[i].tick, expected[i].tick) << i;
        EXPECT_EQ (notes[i].note, expected[i].note) << i;
        EXPECT_EQ (notes[i].velocity, expected[i].velocity) << i;
        EXPECT_EQ (notes[i].length, expected[i].length) << i;
    }
}

/** The rows of a triggers file after its header. */
std::vector<std::pair<double, float>> readTriggers (const juce::File& csv)
{
    auto lines = juce::StringArray::fromLines (csv.loadFileAsString().trimEnd());
    EXPECT_EQ (lines[0], "time_s,level_db");
    std::vector<std::pair<double, float>> rows;
    for (int i = 1; i < lines.size(); ++i)
        rows.emplace_back (lines[i].upToFirstOccurrenceOf (",", false, false).getDoubleValue(),
                           lines[i].fromFirstOccurrenceOf (",", false, false).getFloatValue());
    return rows;
}

std::vector<juce::MidiMessage> readNoteOns (const juce::File& file)
{
    juce::FileInputStream input (file);
    juce::MidiFile midi;
    EXPECT_TRUE (midi.readFrom (input)) << file.getFullPathName();
    midi.convertTimestampTicksToSeconds();
    std::vector<juce::MidiMessage> notes;
    for (int t = 0; t < midi.getNumTracks(); ++t)
        for (const auto* event : *midi.getTrack (t))
            if (event->message.isNoteOn())
                notes.push_back (event->message);
    return notes;
}

TEST_F (RenderTool, HitListsHoldOneEntryPerTriggerOfTheEngine)
{
    writeDrums ("in.wav", 2, 48000.0, 4.0);
    auto options = optionsFor ("in.wav", "out.wav");
    options.preset = "Punchy Drums";
    options.triggersFile = file ("hits.csv");
    options.midiFile = file ("hits.mid");
    RenderSummary summary;
    ASSERT_TRUE (renderFile (options, {}, summary).wasOk());

    // The engine's own triggers and hits, block by block.
    OrluneAudioProcessor processor;
    processor.setCurrentProgram (1);
    processor.prepareToPlay (48000.0, 512);
    auto input = readWav (file ("in.wav")).buffer;
    juce::MidiBuffer midi;
    std::size_t triggers = 0;
    std::vector<dsp::HitRecord> records;
    for (int start = 0; start < input.getNumSamples(); start += 512)
    {
        juce::AudioBuffer<float> block (input.getArrayOfWritePointers(), 2, start,
                                        std::min (512, input.getNumSamples() - start));
        processor.processBlock (block, midi);
        triggers += processor.engine.getBlockTriggerCount();
        for (std::size_t i = 0; i < processor.engine.getCompletedHitCount(); ++i)
            records.push_back (processor.engine.getCompletedHit (i));
    }

    EXPECT_EQ (triggers, 20u); // every hit of two bars, ten a bar
    EXPECT_EQ (static_cast<std::size_t> (summary.transients), triggers);
    const auto rows = readTriggers (file ("hits.csv"));
    const auto notes = readNoteOns (file ("hits.mid"));
    ASSERT_EQ (rows.size(), triggers);
    ASSERT_EQ (notes.size(), triggers);
    ASSERT_EQ (records.size(), triggers); // the groove's last hit starts long before its end
    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_NEAR (rows[i].first, static_cast<double> (records[i].frame) / 48000.0, 1e-6) << i;
        EXPECT_NEAR (rows[i].second, records[i].levelDb, 0.005f) << i;
        EXPECT_EQ (notes[i].getNoteNumber(), drumNoteFor (records[i].band)) << i;
    }
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_LE (rows[i].second, 0.0f) << i;
        EXPECT_EQ (notes[i].getVelocity(), velocityFor (rows[i].second)) << i;
        EXPECT_NEAR (notes[i].getTimeStamp(), rows[i].first, 0.0003) << i; // 120 BPM: a tick is 0.52 ms
    }
}

TEST_F (RenderTool, HitListsGiveEachHitsTimeAndStrengthUpToTheInputsLastFrame)
{
    // A low thump, a high tick and a mid tone burst, then the thump 12 dB down 4 ms before the end
    // of the input: its strength is known only after the input has ended.
    constexpr double rate = 48000.0;
    struct Hit
    {
        double time, frequency, gain;
    };
    const Hit hits[] = { { 0.2, 60.0, 0.5 }, { 0.6, 12000.0, 0.5 }, { 1.0, 1000.0, 0.5 }, { 1.396, 60.0, 0.125 } };
    writeWav ("fixture.wav", 1, rate, static_cast<int> (1.4 * rate),
              [&] (int, int n)
              {
                  double x = 0.0;
                  for (const auto& hit : hits)
                      if (const double t = n / rate - hit.time; t >= 0.0)
                          x += hit.gain * std::exp (-t / 0.03) * std::sin (6.283185307179586 * hit.frequency * t);
                  return static_cast<float> (x);
              });

    auto options = optionsFor ("fixture.wav", "out.wav");
    options.triggersFile = file ("hits.csv");
    options.midiFile = file ("hits.mid");
    options.bpm = 100.0;
    RenderSummary summary;
    ASSERT_TRUE (renderFile (options, {}, summary).wasOk());

    const auto rows = readTriggers (file ("hits.csv"));
    const auto notes = readNoteOns (file ("hits.mid"));
    ASSERT_EQ (rows.size(), std::size (hits));
    ASSERT_EQ (notes.size(), std::size (hits));
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_NEAR (rows[i].first, hits[i].time, 0.001) << i;             // no latency: at the hit's start
        EXPECT_NEAR (notes[i].getTimeStamp(), rows[i].first, 0.0004) << i; // 100 BPM: a tick is 0.625 ms
    }
    EXPECT_EQ (rows[0].second, 0.0f);
    EXPECT_NEAR (rows[3].second, -12.0f, 1.5f) << "the same thump 12 dB down";
    EXPECT_EQ (notes[0].getVelocity(), 127);
    EXPECT_EQ (notes[3].getVelocity(), velocityFor (rows[3].second));
}

TEST_F (RenderTool, StoppedRenderLeavesNoFileBehind)
{
    writeDrums ("in.wav", 2, 44100.0, 2.0);
    auto options = optionsFor ("in.wav", "out.wav");
    options.triggersFile = file ("hits.csv");
    options.midiFile = file ("hits.mid");
    std::atomic<bool> stop { false };
    int blocks = 0;
    RenderSummary summary;
    const auto result = renderFile (
        options,
        [&] (double)
        {
            if (++blocks == 10)
                stop = true;
        },
        summary, &stop);

    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().contains ("Interrupted")) << result.getErrorMessage();
    EXPECT_EQ (blocks, 10) << "the render stops at the next block";
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "only the input is left";

    std::ostringstream out, err;
    EXPECT_EQ (runCommandLine ({ "--demo", file ("d.wav").getFullPathName() }, out, err, false, &stop), 1);
    EXPECT_FALSE (file ("d.wav").exists());
    EXPECT_NE (err.str().find ("Interrupted"), std::string::npos);
}

TEST_F (RenderTool, PresetFileValuesOutsideTheirRangesAreReportedAndHeldAtTheLimitAsThePluginHoldsThem)
{
    writeDrums ("in.wav", 2);
    file ("wild.orlune").replaceWithText (R"({ "name": "Wild", "attack": 60, "output_gain": 0.5, "synth_engine": 9,
                               "motion": { "attack": { "enabled": true, "rate": 5.5 } } })");

    OrluneAudioProcessor processor;
    AppliedPreset applied;
    ASSERT_TRUE (applyPresetArgument (processor, file ("wild.orlune").getFullPathName(), folder, applied).wasOk());
    EXPECT_EQ (applied.description, "file wild.orlune (\"Wild\")");
    EXPECT_EQ (processor.apvts.getRawParameterValue ("attack")->load(), 15.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("syn_engine")->load(), 6.0f);

    ASSERT_EQ (applied.warnings.size(), 3) << applied.warnings.joinIntoString ("\n");
    EXPECT_EQ (applied.warnings[0],
               "Preset file wild.orlune: Value 60 for attack is outside its range: it takes -15 to "
               "15 dB (orlune-render --list-params lists every parameter); loaded as 15 dB, as "
               "the plug-in loads it");
    EXPECT_TRUE (applied.warnings[1].contains ("Value 9 for syn_engine is outside its range"));
    EXPECT_TRUE (applied.warnings[1].endsWith ("loaded as 6 (Click), as the plug-in loads it"));
    EXPECT_TRUE (applied.warnings[2].contains ("Value 5.5 for mot_atk_rate is outside its range"));

    std::ostringstream out, err;
    EXPECT_EQ (runCommandLine ({ file ("in.wav").getFullPathName(), file ("out.wav").getFullPathName(), "--preset",
                                 file ("wild.orlune").getFullPathName(), "--quiet" },
                               out, err, false),
               0);
    EXPECT_TRUE (out.str().empty());
    EXPECT_NE (err.str().find ("orlune-render: warning: Preset file wild.orlune: Value 60 for attack"),
               std::string::npos)
        << err.str();
}

TEST_F (RenderTool, SummaryNamesThePresetAndCountsInTheRightNumber)
{
    // One click in a second of silence.
    writeWav ("click.wav", 1, 44100.0, 44100, [] (int, int n) { return n >= 4410 && n < 4420 ? 0.5f : 0.0f; });
    std::ostringstream out, err;
    ASSERT_EQ (
        runCommandLine ({ file ("click.wav").getFullPathName(), file ("out.wav").getFullPathName() }, out, err, false),
        0)
        << err.str();
    EXPECT_NE (out.str().find ("; 1 transient; "), std::string::npos) << out.str();
    EXPECT_NE (out.str().find ("x realtime; preset \"Init\" (used when no --preset is given: every control at its "
                               "default, nearly transparent)"),
               std::string::npos)
        << out.str();

    out.str ("");
    ASSERT_EQ (runCommandLine ({ "--demo", file ("demo.wav").getFullPathName(), "--quiet" }, out, err, false), 0);
    EXPECT_TRUE (file ("demo.wav").existsAsFile());
    EXPECT_TRUE (out.str().empty()) << out.str();
    EXPECT_TRUE (err.str().empty()) << err.str();
}

} // namespace
} // namespace velmora::orlune::test
