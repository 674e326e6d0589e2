#include "Renderer.h"

#include "DrumPattern.h"
#include "HitExport.h"
#include "ProcessorSetup.h"
#include "plugin/PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

namespace velmora::orlune::render
{
namespace
{

constexpr double demoSampleRate = 48000.0;
constexpr double demoSeconds = 6.0;
constexpr const char* demoPreset = "Punchy Drums";
constexpr double defaultBpm = 120.0; // the tempo the plug-in assumes without a host's
// The groove peaks at about -1 dBFS; the demo plays it 8 dB down (peaks near -9 dBFS, as a drum
// bus might arrive), which leaves the presets' +3 dB output gain room below full scale.
constexpr float demoInputGain = 0.4f;

// The engine lists a hit 10 ms after its trigger; silence after the input lets the last ones
// through. Far more than that is a fault.
constexpr double hitFlushLimitSeconds = 1.0;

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

/** A file for a hit list may not be a folder, the input or the audio output. */
juce::Result checkHitFile (const std::optional<juce::File>& file, const char* what, const RenderOptions& options)
{
    if (! file)
        return juce::Result::ok();
    if (file->isDirectory())
        return juce::Result::fail (juce::String ("The ") + what + " file is a folder: " + file->getFullPathName());
    if (isSameFile (options.input, *file))
        return juce::Result::fail (juce::String ("The ") + what + " file is the input file (" + file->getFullPathName()
                                   + "); refusing to overwrite the input");
    if (isSameFile (options.output, *file))
        return juce::Result::fail (juce::String ("The ") + what
                                   + " file is the audio output: " + file->getFullPathName());
    return juce::Result::ok();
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
    if (options.triggersFile && options.midiFile && isSameFile (*options.triggersFile, *options.midiFile))
        return juce::Result::fail ("The triggers file and the MIDI file are the same file: "
                                   + options.midiFile->getFullPathName());
    if (const auto result = checkHitFile (options.triggersFile, "triggers", options); result.failed())
        return result;
    return checkHitFile (options.midiFile, "MIDI", options);
}

juce::Result configureProcessor (OrluneAudioProcessor& processor, const RenderOptions& options, RenderSummary& summary)
{
    AppliedPreset applied;
    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();
    if (const auto result = applyPresetArgument (processor, options.preset, workingDirectory, applied); result.failed())
        return result;

    summary.preset = applied.description;
    summary.warnings = applied.warnings;
    for (const auto& [id, value] : options.settings)
        if (const auto result = applyParameterSetting (processor, id, value); result.failed())
            return result;

    return juce::Result::ok();
}

bool isStopped (const std::atomic<bool>* stop) { return stop != nullptr && stop->load(); }

juce::Result stopped() { return juce::Result::fail ("Interrupted; the unfinished output was removed"); }

/** Reads, processes and writes block by block, so files of any length stream through. */
juce::Result streamThroughProcessor (juce::AudioFormatReader& reader, juce::AudioFormatWriter& writer,
                                     OrluneAudioProcessor& processor, int blockSize, const ProgressCallback& progress,
                                     const std::atomic<bool>* stop, RenderSummary& summary, HitLog& hits)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto length = reader.lengthInSamples;

    for (juce::int64 position = 0; position < length;)
    {
        if (isStopped (stop))
            return stopped();

        const int n = static_cast<int> (std::min<juce::int64> (blockSize, length - position));
        buffer.clear();
        if (! reader.read (&buffer, 0, n, position, true, true))
            return juce::Result::fail ("Cannot read input file: " + summary.input.getFullPathName()
                                       + " (read failed at sample " + juce::String (position) + ")");
        if (summary.inputChannels == 1)
            buffer.copyFrom (1, 0, buffer, 0, 0, n);

        summary.inputLevels.add (buffer, summary.inputChannels, n);

        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, n);
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (block, midi);
        summary.processingSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        hits.collect (processor.engine, true);

        summary.outputLevels.add (block, summary.outputChannels, n);
        if (! writer.writeFromAudioSampleBuffer (block, 0, n))
            return juce::Result::fail ("Cannot write output file: " + summary.output.getFullPathName());

        position += n;
        summary.frames = position;
        if (progress)
            progress (static_cast<double> (position) / static_cast<double> (length));
    }

    summary.transients = hits.getTriggerCount();
    return juce::Result::ok();
}

/** Processes silence after the input (its output unused) until the hits of the input's last
    triggers are listed. */
juce::Result completeHitLog (OrluneAudioProcessor& processor, int blockSize, const std::atomic<bool>* stop,
                             const RenderSummary& summary, HitLog& hits)
{
    juce::AudioBuffer<float> silence (2, blockSize);
    juce::MidiBuffer midi;
    const auto limit = static_cast<juce::int64> (hitFlushLimitSeconds * summary.sampleRate);
    for (juce::int64 done = 0; ! hits.isComplete() && done < limit; done += blockSize)
    {
        if (isStopped (stop))
            return stopped();
        silence.clear();
        processor.processBlock (silence, midi);
        hits.collect (processor.engine, false);
    }

    if (! hits.isComplete())
        return juce::Result::fail ("The engine listed " + juce::String (hits.getHits().size()) + " of "
                                   + juce::String (hits.getTriggerCount())
                                   + " hits; a smaller --block lets it list them all");
    return juce::Result::ok();
}

using TemporaryFiles = std::vector<std::unique_ptr<juce::TemporaryFile>>;

/** Writes a file through a stream under a temporary name beside target, added to files. */
juce::Result writeThroughTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write,
                                    TemporaryFiles& files)
{
    target.getParentDirectory().createDirectory();
    auto& temporary = *files.emplace_back (std::make_unique<juce::TemporaryFile> (target));
    juce::FileOutputStream stream (temporary.getFile());
    const bool written = stream.openedOk() && stream.setPosition (0) && stream.truncate().wasOk() && write (stream);
    stream.flush();
    if (! written || stream.getStatus().failed())
        return juce::Result::fail ("Cannot write " + target.getFullPathName());
    return juce::Result::ok();
}

/** The hit lists the options ask for, each into a temporary file added to files. */
juce::Result writeHitFiles (const RenderOptions& options, const HitLog& hits, double sampleRate, TemporaryFiles& files)
{
    if (options.triggersFile)
    {
        const auto csv = hitsAsCsv (hits.getHits(), sampleRate);
        const auto result = writeThroughTemporary (
            *options.triggersFile, [&csv] (juce::OutputStream& out) { return out.writeText (csv, false, false, "\n"); },
            files);
        if (result.failed())
            return result;
    }
    if (! options.midiFile)
        return juce::Result::ok();

    const auto midi = hitsAsMidi (hits.getHits(), sampleRate, options.bpm.value_or (defaultBpm));
    return writeThroughTemporary (
        *options.midiFile, [&midi] (juce::OutputStream& out) { return midi.writeTo (out, 0); }, files);
}

/** Moves every file over its target, the audio first. */
juce::Result moveIntoPlace (const TemporaryFiles& files)
{
    for (const auto& file : files)
        if (! file->overwriteTargetFileWithTemporary())
            return juce::Result::fail ("Cannot write output file: " + file->getTargetFile().getFullPathName());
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
        + decibels (summary.outputLevels.getRms()) + "; " + juce::String (summary.transients)
        + (summary.transients == 1 ? " transient; " : " transients; ")
        + juce::String (juce::roundToInt (summary.realtimeFactor())) + "x realtime; preset " + summary.preset
        + (summary.bitsPerSample < 32 && summary.outputLevels.getPeak() > 1.0f
               ? " (peaks above 0 dBFS were clipped in the " + juce::String (summary.bitsPerSample)
                   + "-bit file; the default 32-bit float keeps them)"
               : "");
}

juce::Result renderFile (const RenderOptions& options, const ProgressCallback& progress, RenderSummary& summary,
                         const std::atomic<bool>* stop)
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
    if (const auto result = configureProcessor (processor, options, summary); result.failed())
        return result;

    FixedTempoPlayHead playHead (options.bpm.value_or (0.0));
    if (options.bpm)
        processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (summary.sampleRate, options.blockSize);
    processor.prepareToPlay (summary.sampleRate, options.blockSize);

    options.output.getParentDirectory().createDirectory();
    TemporaryFiles files;
    auto& audio = *files.emplace_back (std::make_unique<juce::TemporaryFile> (options.output));
    HitLog hits;
    {
        auto writer =
            createWavWriter (audio.getFile(), summary.sampleRate, summary.outputChannels, options.bitsPerSample);
        if (writer == nullptr)
            return juce::Result::fail ("Cannot write output file: " + options.output.getFullPathName());

        auto result =
            streamThroughProcessor (*reader, *writer, processor, options.blockSize, progress, stop, summary, hits);
        if (result.wasOk() && (options.triggersFile || options.midiFile))
            result = completeHitLog (processor, options.blockSize, stop, summary, hits);
        processor.setPlayHead (nullptr);
        if (result.failed())
            return result;
    }

    if (const auto result = writeHitFiles (options, hits, summary.sampleRate, files); result.failed())
        return result;
    return moveIntoPlace (files);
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

juce::Result renderDemo (const RenderOptions& options, const ProgressCallback& progress, RenderSummary& summary,
                         const std::atomic<bool>* stop)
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
    return renderFile (demoOptions, progress, summary, stop);
}

} // namespace velmora::orlune::render
