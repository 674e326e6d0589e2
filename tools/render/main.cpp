// orlune-render: runs audio files through the Orlune processor without a host.
// Usage: orlune-render IN OUT [options], or orlune-render --demo OUT.wav; see --help.

#include "Renderer.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <unistd.h>

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // The progress bar redraws one line, which only makes sense on a terminal.
    const bool progressBar = ::isatty (STDERR_FILENO) != 0;
    return velmora::orlune::render::runCommandLine (arguments, std::cout, std::cerr, progressBar);
}
