// orlune-render: runs audio files through the Orlune processor without a host.
// Usage: orlune-render IN OUT [options], or orlune-render --demo OUT.wav; see --help.

#include "Renderer.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <unistd.h>

namespace
{

// Set by the signal handler, read by the render loop; a signal handler may touch nothing else.
std::atomic<bool> stopRequested { false };
std::atomic<int> caughtSignal { 0 };
static_assert (std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

extern "C" void requestStop (int signalNumber)
{
    caughtSignal.store (signalNumber);
    stopRequested.store (true);
}

/** Ctrl-C and SIGTERM stop the render at its next block, which removes its temporary files. */
void installStopHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = requestStop;
    sigemptyset (&action.sa_mask);
    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);
}

} // namespace

int main (int argc, char* argv[])
{
    installStopHandlers();
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // The progress bar redraws one line, which only makes sense on a terminal.
    const bool progressBar = ::isatty (STDERR_FILENO) != 0;
    const int exitCode =
        velmora::orlune::render::runCommandLine (arguments, std::cout, std::cerr, progressBar, &stopRequested);
    // A stopped render exits as the shell reports a process ended by that signal.
    return exitCode != 0 && caughtSignal.load() != 0 ? 128 + caughtSignal.load() : exitCode;
}
