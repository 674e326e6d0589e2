// Checks that need a real X display: the editor inside a VST3 host window, and the Standalone app.
// They skip themselves without a display; ctest runs them under Xvfb when it is installed.

#include "support/HostedPlugin.h"
#include "ui/EditorLayout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace velmora::orlune::test
{

namespace
{

bool hasDisplay() { return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty(); }

// Modal loops are off in this build, so the test cannot pump messages itself; the windows are
// still created, mapped and destroyed on the X server while audio runs.
void waitAWhile (int milliseconds) { juce::Thread::sleep (milliseconds); }

} // namespace

TEST (DisplayHostedEditor, OpensAtItsLastSizeResizesAndClosesRepeatedlyWhileProcessing)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no X display";

    juce::String error;
    auto plugin = velmora::orlune::test::loadBuiltVst3 (error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<bool> finite { true };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            juce::Random random (7);
            while (running)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int n = 0; n < 256; ++n)
                        buffer.setSample (ch, n, random.nextFloat() * 2.0f - 1.0f);

                plugin->processBlock (buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int n = 0; n < 256; ++n)
                        if (! std::isfinite (buffer.getSample (ch, n)))
                            finite = false;
            }
        });

    // Each round opens the editor at the size the last one was left at, resizes it the way a host
    // does and closes it: 75, 100, 150 and 200 % in turn.
    constexpr float scales[] { 0.75f, 1.0f, 1.5f, 2.0f };
    auto expected = velmora::orlune::ui::scaledDesignBounds (1.0f);
    for (int round = 0; round < 100; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getLocalBounds(), expected) << "round " << round;

        juce::DocumentWindow window ("Orlune", juce::Colours::black, 0);
        window.setContentNonOwned (editor.get(), true);
        window.setVisible (true);
        waitAWhile (10);

        expected = velmora::orlune::ui::scaledDesignBounds (scales[round % 4]);
        editor->setSize (expected.getWidth(), expected.getHeight());
        waitAWhile (10);
        EXPECT_EQ (editor->getLocalBounds(), expected) << "round " << round;

        window.clearContentComponent();
        editor.reset();
        waitAWhile (10);
    }

    running = false;
    audio.join();
    EXPECT_TRUE (finite);
    plugin->releaseResources();
}

TEST (DisplayStandalone, RunsWithItsWindowWithoutCrashing)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no X display";

    const juce::File app (ORLUNE_STANDALONE_APP);
    ASSERT_TRUE (app.existsAsFile()) << app.getFullPathName();

    juce::ChildProcess process;
    ASSERT_TRUE (process.start (app.getFullPathName()));
    juce::Thread::sleep (4000);
    EXPECT_TRUE (process.isRunning()) << process.readAllProcessOutput();
    process.kill();
}

} // namespace velmora::orlune::test
