// Shared set-up of the fuzz targets: JUCE initialised once for the whole run, and every preset and
// settings file sent to a private temporary folder.

#pragma once

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace velmora::orlune::test
{

inline void initialiseJuce()
{
    static const auto configHome = []
    {
        auto folder = juce::File::createTempFile ("orlune-fuzz-config");
        folder.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
        return folder;
    }();
    // Never shut down: JUCE's list of objects to delete at shutdown is itself a static, made after
    // this one, so a static initialiser would be destroyed after the list and then use it.
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    (void) configHome;
    (void) juce;
}

/** Reports a failed check and stops, so the fuzzer keeps the input that caused it. */
inline void abortOnFailure (const std::optional<std::string>& failure)
{
    if (! failure)
        return;

    std::fprintf (stderr, "Check failed: %s\n", failure->c_str());
    std::abort();
}

} // namespace velmora::orlune::test
