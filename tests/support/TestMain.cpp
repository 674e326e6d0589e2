// Test entry point for everything that uses JUCE: sets up the message manager and sends every
// preset and settings file into a private temporary home and configuration folder, never the
// user's own.

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    const auto configHome = juce::File::createTempFile ("orlune-tests-config");
    configHome.createDirectory();
    ::setenv ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8(), 1);
    // JUCE resolves the application-data folder from the home folder, so that moves too.
    ::setenv ("HOME", configHome.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    configHome.deleteRecursively();
    return result;
}
