#pragma once

#include "RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace velmora::orlune::render
{

/** Peak and RMS over every sample of every channel fed to it. */
class SignalLevels
{
public:
    void add (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples);
    float getPeak() const { return peak; }
    float getRms() const;

private:
    float peak = 0.0f;
    double sumOfSquares = 0.0;
    std::int64_t count = 0;
};

/** What one render did, for the one-line summary. */
struct RenderSummary
{
    juce::File input;
    juce::File output;
    double sampleRate = 0.0;
    std::int64_t frames = 0;
    int inputChannels = 0;
    int outputChannels = 0;
    int bitsPerSample = 32;
    SignalLevels inputLevels;
    SignalLevels outputLevels;
    juce::String preset;            // which preset was used
    juce::StringArray warnings;     // what the preset file held outside the parameters' ranges
    int transients = 0;             // hits the engine triggered the layer on
    double processingSeconds = 0.0; // time spent in the processor

    double durationSeconds() const { return sampleRate > 0.0 ? static_cast<double> (frames) / sampleRate : 0.0; }
    double realtimeFactor() const { return processingSeconds > 0.0 ? durationSeconds() / processingSeconds : 0.0; }
};

/** One line: duration, peak and RMS in and out, transients, realtime factor, the preset, and a
    warning when a 16- or 24-bit output had to clip peaks above full scale. */
juce::String formatSummary (const RenderSummary& summary);

/** Called after every block with the fraction of the input done so far. */
using ProgressCallback = std::function<void (double fraction)>;

/** Renders options.input into options.output (and the hit lists options ask for) through a fresh
    processor set up from the options. Every file is written under a temporary name beside its
    target and moved over it only when all are complete; the input file is never written. When stop
    is given and becomes true (a signal handler may set it), the render ends at the next block,
    removes its temporary files and fails. */
juce::Result renderFile (const RenderOptions& options, const ProgressCallback& progress, RenderSummary& summary,
                         const std::atomic<bool>* stop = nullptr);

/** A writer of 24-bit integer or 32-bit float WAV data into file (replacing it), or nullptr. */
std::unique_ptr<juce::AudioFormatWriter> createWavWriter (const juce::File& file, double sampleRate, int numChannels,
                                                          int bitsPerSample);

/** The file the demo writes its dry groove to: OUT-dry.wav beside OUT. */
juce::File dryDemoFile (const juce::File& output);

/** Synthesises a few seconds of drums at 48 kHz, writes them to dryDemoFile(options.output) and
    renders that through the processor (preset "Punchy Drums" unless options name another). */
juce::Result renderDemo (const RenderOptions& options, const ProgressCallback& progress, RenderSummary& summary,
                         const std::atomic<bool>* stop = nullptr);

/** Runs the command line: parses the arguments, renders (stopping as renderFile does), and prints
    the summary to out and errors, warnings and the progress bar to err. Returns the process exit
    code. */
int runCommandLine (const juce::StringArray& arguments, std::ostream& out, std::ostream& err, bool progressBar,
                    const std::atomic<bool>* stop = nullptr);

} // namespace velmora::orlune::render
