#include "Renderer.h"

#include "DrumPattern.h"
#include "ProcessorSetup.h"
#include "dsp/HitDetector.h"
#include "plugin/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>

namespace velmora::orlune::render
{
namespace
{

constexpr double demoSampleRate = 48000.0;
constexpr double demoSeconds = 6.0;
constexpr const char* demoPreset = "Punchy Drums";
// The groove peaks at about -1 dBFS; the demo plays it 8 dB down (peaks near -9 dBFS, as a drum
// bus might arrive), which leaves the presets' +3 dB output gain room below full scale.
constexpr float demoInputGain = 0.4f;

/** Counts the hits the engine triggers on: the same hit detector on the same inputs, made safe as
    the engine makes them. */
class TransientCounter
{
public:
    explicit TransientCounter (double sampleRate) : hits (sampleRate, 2) {}

    void add (const juce::AudioBuffer<float>& buffer, int numSamples)
    {
        for (int n = 0; n < numSamples; ++n)
        {
            float frame[2];
            for (int ch = 0; ch < 2; ++ch)
            {
                const float x = buffer.getSample (ch, n);
                frame[ch] = std::isfinite (x) ? juce::jlimit (-1.0e4f, 1.0e4f, x) : 0.0f;
            }
            if (hits.process (frame, 2))
                ++count;
        }
    }

    int getCount() const { return count; }

private:
    dsp::HitDetector hits;
    int count = 0;
};

bool isSameFile (const juce::File& a, const juce::File& b)
{
    namespace fs = std::filesystem;
    const fs::path pathA (a.getFullPathName().toStdString());
    const fs::path pathB (b.getFullPathName().toStdString());
    std::error_code error;
    if (fs::exists (pathA, error) && fs::exists (pathB, error) && fs::equivalent (pathA, pathB, error))
        return true;
    return fs::weakly_canonical (pathA, error) == fs::weakly_canonical (pathB, error);
}

juce::Result checkPaths (const RenderOptions& options)
{
    if (! options.input.existsAsFile())
        return juce::Result::fail ("Cannot read input file: " + options.input.getFullPathName()
                                   + (options.input.isDirectory() ? " is a folder" : " does not exist"));
    if (isSameFile (options.input, options.output))
        return juce::Result::fail ("The output is the input file (" + options.output.getFullPathName()
                                   + "); refusing to overwrite the input");
    if (! options.output.hasFileExtension ("wav"))
        return juce::Result::fail ("The output is written as WAV; give it the extension .wav: "
                                   + options.output.getFullPathName());
    if (options.output.isDirectory())
        return juce::Result::fail ("The output is a folder: " + options.output.getFullPathName());
    return juce::Result::ok();
}

juce::Result configureProcessor (OrluneAudioProcessor& processor, const RenderOptions& options)
{
    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();
    if (const auto result = applyPresetArgument (processor, options.preset, workingDirectory); result.failed())
        return result;

    for (const auto& [id, value] : options.settings)
        if (const auto result = applyParameterSetting (processor, id, value); result.failed())
            return result;

    return juce::Result::ok();
}

/** Reads, processes and writes block by block, so files of any length stream through. */
juce::Result streamThroughProcessor (juce::AudioFormatReader& reader, juce::AudioFormatWriter& writer,
                                     OrluneAudioProcessor& processor, int blockSize, const ProgressCallback& progress,
                                     RenderSummary& summary)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    TransientCounter transients (summary.sampleRate);
    const auto length = reader.lengthInSamples;

    for (juce::int64 position = 0; position < length;)
    {
        const int n = static_cast<int> (std::min<juce::int64> (blockSize, length - position));
        buffer.clear();
        if (! reader.read (&buffer, 0, n, position, true, true))
            return juce::Result::fail ("Cannot read input file: " + summary.input.getFullPathName()
                                       + " (read failed at sample " + juce::String (position) + ")");
        if (summary.inputChannels == 1)
            buffer.copyFrom (1, 0, buffer, 0, 0, n);

        summary.inputLevels.add (buffer, summary.inputChannels, n);
        transients.add (buffer, n);

        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, n);
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (block, midi);
        summary.processingSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        summary.outputLevels.add (block, summary.outputChannels, n);
        if (! writer.writeFromAudioSampleBuffer (block, 0, n))
            return juce::Result::fail ("Cannot write output file: " + summary.output.getFullPathName());

        position += n;
        summary.frames = position;
        if (progress)
            progress (static_cast<double> (position) / static_cast<double> (length));
    }

    summary.transients = transients.getCount();
    return juce::Result::ok();
}

juce::String decibels (float level)
{
    return level > 0.0f ? juce::String (juce::Decibels::gainToDecibels (level), 1) + " dBFS" : "-inf dBFS";
}

juce::String channelName (int channels) { return channels == 1 ? "mono" : "stereo"; }

juce::Result writeDryGroove (const juce::File& file)
{
    const auto groove = synthesiseDrumPattern (demoSampleRate, demoSeconds);
    const auto length = static_cast<int> (groove.size());
    juce::AudioBuffer<float> buffer (2, length);
    buffer.copyFrom (0, 0, groove.left.data(), length, demoInputGain);
    buffer.copyFrom (1, 0, groove.right.data(), length, demoInputGain);

    file.getParentDirectory().createDirectory();
    juce::TemporaryFile temporary (file);
    {
        auto writer = createWavWriter (temporary.getFile(), demoSampleRate, 2, 24);
        if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (buffer, 0, length))
            return juce::Result::fail ("Cannot write the dry demo file: " + file.getFullPathName());
    }
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Cannot write the dry demo file: " + file.getFullPathName());
    return juce::Result::ok();
}

} // namespace

void SignalLevels::add (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const float* samples = buffer.getReadPointer (ch);
        for (int n = 0; n < numSamples; ++n)
        {
            peak = std::max (peak, std::abs (samples[n]));
            sumOfSquares += static_cast<double> (samples[n]) * samples[n];
        }
    }
    count += static_cast<std::int64_t> (numChannels) * numSamples;
}

float SignalLevels::getRms() const
{
    return count > 0 ? static_cast<float> (std::sqrt (sumOfSquares / static_cast<double> (count))) : 0.0f;
}

juce::String formatSummary (const RenderSummary& summary)
{
    return summary.output.getFileName() + ": " + juce::String (summary.durationSeconds(), 2) + " s at "
        + juce::String (summary.sampleRate, 0) + " Hz, " + channelName (summary.inputChannels) + " in, "
        + channelName (summary.outputChannels) + " out; in peak " + decibels (summary.inputLevels.getPeak()) + ", RMS "
        + decibels (summary.inputLevels.getRms()) + "; out peak " + decibels (summary.outputLevels.getPeak()) + ", RMS "
        + decibels (summary.outputLevels.getRms()) + "; " + juce::String (summary.transients) + " transients; "
        + juce::String (juce::roundToInt (summary.realtimeFactor())) + "x realtime"
        + (summary.bitsPerSample < 32 && summary.outputLevels.getPeak() > 1.0f
               ? " (peaks above 0 dBFS were clipped in the " + juce::String (summary.bitsPerSample)
                   + "-bit file; the default 32-bit float keeps them)"
               : "");
}

juce::Result renderFile (const RenderOptions& options, const ProgressCallback& progress, RenderSummary& summary)
{
    summary = RenderSummary {};
    summary.input = options.input;
    summary.output = options.output;
    if (const auto result = checkPaths (options); result.failed())
        return result;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (options.input));
    if (reader == nullptr)
        return juce::Result::fail ("Cannot read input file: " + options.input.getFullPathName()
                                   + " (not a readable WAV, AIFF, FLAC or Ogg Vorbis file)");
    if (reader->numChannels < 1 || reader->numChannels > 2 || reader->sampleRate <= 0.0)
        return juce::Result::fail ("Cannot process " + options.input.getFullPathName() + ": it has "
                                   + juce::String (reader->numChannels)
                                   + " channels; only mono and stereo are supported");

    summary.sampleRate = reader->sampleRate;
    summary.inputChannels = static_cast<int> (reader->numChannels);
    summary.outputChannels = summary.inputChannels == 1 && ! options.stereoOutput ? 1 : 2;
    summary.bitsPerSample = options.bitsPerSample;

    OrluneAudioProcessor processor;
    if (const auto result = configureProcessor (processor, options); result.failed())
        return result;

    FixedTempoPlayHead playHead (options.bpm.value_or (0.0));
    if (options.bpm)
        processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (summary.sampleRate, options.blockSize);
    processor.prepareToPlay (summary.sampleRate, options.blockSize);

    options.output.getParentDirectory().createDirectory();
    juce::TemporaryFile temporary (options.output);
    {
        auto writer =
            createWavWriter (temporary.getFile(), summary.sampleRate, summary.outputChannels, options.bitsPerSample);
        if (writer == nullptr)
            return juce::Result::fail ("Cannot write output file: " + options.output.getFullPathName());

        const auto result = streamThroughProcessor (*reader, *writer, processor, options.blockSize, progress, summary);
        processor.setPlayHead (nullptr);
        if (result.failed())
            return result;
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Cannot write output file: " + options.output.getFullPathName());
    return juce::Result::ok();
}

std::unique_ptr<juce::AudioFormatWriter> createWavWriter (const juce::File& file, double sampleRate, int numChannels,
                                                          int bitsPerSample)
{
    // A file output stream appends to an existing file, so start from none.
    if (! file.deleteFile())
        return nullptr;
    std::unique_ptr<juce::OutputStream> stream = file.createOutputStream();
    if (stream == nullptr)
        return nullptr;

    juce::WavAudioFormat wav;
#if JUCE_MAJOR_VERSION >= 8
    using Format = juce::AudioFormatWriterOptions::SampleFormat;
    const auto writerOptions = juce::AudioFormatWriterOptions {}
                                   .withSampleRate (sampleRate)
                                   .withNumChannels (numChannels)
                                   .withBitsPerSample (bitsPerSample)
                                   .withSampleFormat (bitsPerSample == 32 ? Format::floatingPoint : Format::integral);
    return wav.createWriterFor (stream, writerOptions);
#else
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (numChannels),
                             static_cast<unsigned int> (bitsPerSample), {}, 0));
    if (writer != nullptr)
        stream.release(); // now owned by the writer
    return writer;
#endif
}

juce::File dryDemoFile (const juce::File& output)
{
    return output.getSiblingFile (output.getFileNameWithoutExtension() + "-dry.wav");
}

juce::Result renderDemo (const RenderOptions& options, const ProgressCallback& progress, RenderSummary& summary)
{
    auto demoOptions = options;
    demoOptions.input = dryDemoFile (options.output);
    if (demoOptions.preset.isEmpty())
        demoOptions.preset = demoPreset;

    if (! options.output.hasFileExtension ("wav"))
        return juce::Result::fail ("The demo is written as WAV; give it the extension .wav: "
                                   + options.output.getFullPathName());
    if (const auto result = writeDryGroove (demoOptions.input); result.failed())
        return result;
    return renderFile (demoOptions, progress, summary);
}

} // namespace velmora::orlune::render
