#include "ParameterText.h"
#include "ProcessorSetup.h"
#include "Renderer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <ostream>
#include <string>

namespace velmora::orlune::render
{
namespace
{

constexpr double progressBarMinimumSeconds = 20.0;
constexpr int progressBarWidth = 40;

/** Draws "[#####.....]  45%" on one line of err, redrawn only when the percentage changes. */
class ProgressBar
{
public:
    explicit ProgressBar (std::ostream& stream) : err (stream) {}

    void update (double fraction)
    {
        const int percent = static_cast<int> (fraction * 100.0);
        if (percent == lastPercent)
            return;

        lastPercent = percent;
        const int filled = percent * progressBarWidth / 100;
        err << "\r[" << std::string (static_cast<size_t> (filled), '#')
            << std::string (static_cast<size_t> (progressBarWidth - filled), '.') << "] " << percent << "%"
            << std::flush;
        if (percent >= 100)
            err << "\r" << std::string (progressBarWidth + 8, ' ') << "\r" << std::flush;
    }

private:
    std::ostream& err;
    int lastPercent = -1;
};

/** The number of seconds of audio in the input, or 0 when that cannot be told up front. */
double inputSeconds (const juce::File& input)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (input));
    return reader != nullptr && reader->sampleRate > 0.0
        ? static_cast<double> (reader->lengthInSamples) / reader->sampleRate
        : 0.0;
}

} // namespace

int runCommandLine (const juce::StringArray& arguments, std::ostream& out, std::ostream& err, bool progressBar,
                    const std::atomic<bool>* stop)
{
    RenderOptions options;
    if (const auto parsed = parseArguments (arguments, juce::File::getCurrentWorkingDirectory(), options);
        parsed.failed())
    {
        err << "orlune-render: " << parsed.getErrorMessage() << "\n\n" << usageText();
        return 2;
    }
    if (options.printsOnly())
    {
        out << (options.help ? usageText() : juce::String()) << (options.listPresets ? presetListing() : juce::String())
            << (options.listParameters ? parameterListing() : juce::String());
        return 0;
    }

    ProgressBar bar (err);
    const bool showProgress =
        progressBar && ! options.quiet && ! options.demo && inputSeconds (options.input) >= progressBarMinimumSeconds;
    const ProgressCallback progress =
        showProgress ? ProgressCallback ([&bar] (double f) { bar.update (f); }) : ProgressCallback {};

    RenderSummary summary;
    const auto result =
        options.demo ? renderDemo (options, progress, summary, stop) : renderFile (options, progress, summary, stop);
    if (showProgress && result.failed())
        err << "\n"; // off the progress bar's line
    for (const auto& warning : summary.warnings)
        err << "orlune-render: warning: " << warning << "\n";
    if (result.failed())
    {
        err << "orlune-render: " << result.getErrorMessage() << "\n";
        return 1;
    }
    if (options.quiet)
        return 0;

    out << formatSummary (summary) << "\n";
    if (options.demo)
        out << "Demo written to " << options.output.getFullPathName() << "\n"
            << "Dry groove:      " << summary.input.getFullPathName() << "\n";
    return 0;
}

} // namespace velmora::orlune::render
