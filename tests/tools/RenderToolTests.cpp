#include "DrumPattern.h"
#include "ProcessorSetup.h"
#include "RenderOptions.h"
#include "Renderer.h"

#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetStorage.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace velmora::orlune::test
{
using namespace render;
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
    const auto options = parse ({ "in.flac", "out/x.wav", "--preset", "FM Knock", "--set", "attack=3",
                                  "--set=syn_engine=2", "--bpm", "97.5", "--block", "64", "--bits", "16", "--stereo" },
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

    const auto demo = parse ({ "--demo", "/tmp/d.wav" }, result);
    ASSERT_TRUE (result.wasOk());
    EXPECT_TRUE (demo.demo);
    EXPECT_EQ (demo.output.getFullPathName(), "/tmp/d.wav");
    EXPECT_EQ (demo.blockSize, 512);
    EXPECT_FALSE (demo.bpm.has_value());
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

    ASSERT_TRUE (applyPresetArgument (processor, "fm knock", cwd).wasOk());
    EXPECT_EQ (processor.presetSession.currentName(), "FM Knock");
    ASSERT_TRUE (applyPresetArgument (processor, "7", cwd).wasOk());
    EXPECT_EQ (processor.presetSession.currentName(), "Cycle Sketch");

    const auto unknown = applyPresetArgument (processor, "Loud Drums", cwd);
    EXPECT_TRUE (unknown.failed());
    EXPECT_TRUE (unknown.getErrorMessage().contains ("Unknown preset \"Loud Drums\"")) << unknown.getErrorMessage();
    EXPECT_TRUE (unknown.getErrorMessage().contains ("\"Punchy Drums\""));
    EXPECT_TRUE (applyPresetArgument (processor, "9", cwd).failed());

    const auto missingFile = applyPresetArgument (processor, "/no/such/folder/x.orlune", cwd);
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

    struct Case
    {
        const char* id;
        const char* value;
        const char* message;
    };
    const Case refusals[] = {
        { "attak", "3", "Unknown parameter id \"attak\"" },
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

} // namespace
} // namespace velmora::orlune::test
