#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "ui/UiTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::orlune::ui
{
namespace
{

using Access = UiTestAccess;
using Bounds = juce::Rectangle<int>;

class EditorTest : public ::testing::Test
{
protected:
    void selectEngine (int engine)
    {
        setPlainValue (processor.apvts, "syn_engine", static_cast<float> (engine));
        editor->timerCallback();
    }

    OrluneAudioProcessor processor;
    std::unique_ptr<OrluneAudioProcessorEditor> editor = std::make_unique<OrluneAudioProcessorEditor> (processor);
};

using EditorLayout = EditorTest;
using EditorControls = EditorTest;

TEST_F (EditorLayout, ControlsSitWhereTheLayoutPutsThemAt960By640)
{
    ASSERT_EQ (editor->getBounds(), Bounds (0, 0, 960, 640));
    selectEngine (1);

    struct Case
    {
        const char* name;
        juce::Component* component;
        Bounds bounds;
    };

    auto& e = *editor;
    const Case cases[] {
        { "status label", &Access::statusLabel (e), { 272, 604, 416, 16 } },
        { "preset box", &Access::presetBox (e), { 518, 28, 280, 22 } },
        { "load button", &Access::loadButton (e), { 806, 28, 58, 22 } },
        { "save button", &Access::saveButton (e), { 870, 28, 58, 22 } },
        { "Attack knob", &Access::slider (e, 0), { 41, 116, 86, 78 } },
        { "Attack label", &Access::sliderLabel (e, 0), { 41, 194, 86, 18 } },
        { "Sustain knob", &Access::slider (e, 1), { 137, 116, 86, 78 } },
        { "Sustain label", &Access::sliderLabel (e, 1), { 137, 194, 86, 18 } },
        { "lane Atk", &Access::lane (e, 0), { 36, 212, 192, 44 } },
        { "lane Sus", &Access::lane (e, 1), { 36, 256, 192, 44 } },
        { "body Gain knob", &Access::slider (e, 2), { 41, 328, 54, 74 } },
        { "body Gain label", &Access::sliderLabel (e, 2), { 41, 402, 54, 18 } },
        { "Tilt knob", &Access::slider (e, 3), { 105, 328, 54, 74 } },
        { "Tilt label", &Access::sliderLabel (e, 3), { 105, 402, 54, 18 } },
        { "Damp knob", &Access::slider (e, 4), { 169, 328, 54, 74 } },
        { "Damp label", &Access::sliderLabel (e, 4), { 169, 402, 54, 18 } },
        { "lane Gain", &Access::lane (e, 2), { 36, 428, 192, 44 } },
        { "lane Tilt", &Access::lane (e, 3), { 36, 472, 192, 44 } },
        { "lane Damp", &Access::lane (e, 4), { 36, 514, 192, 44 } },
        { "engine cycler", &Access::engineCycler (e), { 260, 116, 440, 54 } },
        { "Cycle toggle", &Access::cycleToggle (e), { 321, 172, 86, 24 } },
        { "Mode label", &Access::comboLabel (e, 1), { 417, 172, 36, 24 } },
        { "Mode box", &Access::comboBox (e, 1), { 453, 172, 82, 24 } },
        { "Hold label", &Access::comboLabel (e, 2), { 543, 172, 32, 24 } },
        { "Hold box", &Access::comboBox (e, 2), { 575, 172, 64, 24 } },
        { "engine knob A", &Access::slider (e, 7), { 265, 208, 210, 64 } },
        { "engine label A", &Access::sliderLabel (e, 7), { 265, 272, 210, 18 } },
        { "engine knob B", &Access::slider (e, 8), { 485, 208, 210, 64 } },
        { "engine label B", &Access::sliderLabel (e, 8), { 485, 272, 210, 18 } },
        { "lane A", &Access::lane (e, 7), { 320, 290, 320, 44 } },
        { "lane B", &Access::lane (e, 8), { 320, 334, 320, 44 } },
        { "Level knob", &Access::slider (e, 5), { 335, 406, 140, 64 } },
        { "Level label", &Access::sliderLabel (e, 5), { 335, 470, 140, 18 } },
        { "Decay knob", &Access::slider (e, 6), { 485, 406, 140, 64 } },
        { "Decay label", &Access::sliderLabel (e, 6), { 485, 470, 140, 18 } },
        { "lane Level", &Access::lane (e, 5), { 315, 488, 330, 26 } },
        { "lane Decay", &Access::lane (e, 6), { 315, 514, 330, 26 } },
        { "Mix knob", &Access::slider (e, 9), { 737, 116, 86, 86 } },
        { "Mix label", &Access::sliderLabel (e, 9), { 737, 202, 86, 18 } },
        { "output Gain knob", &Access::slider (e, 10), { 833, 116, 86, 86 } },
        { "output Gain label", &Access::sliderLabel (e, 10), { 833, 202, 86, 18 } },
        { "Sens fader", &Access::slider (e, 11), { 749, 267, 30, 68 } },
        { "Sens label", &Access::sliderLabel (e, 11), { 736, 340, 56, 18 } },
        { "Atk fader", &Access::slider (e, 12), { 813, 267, 30, 68 } },
        { "Atk label", &Access::sliderLabel (e, 12), { 800, 340, 56, 18 } },
        { "Rel fader", &Access::slider (e, 13), { 877, 267, 30, 68 } },
        { "Rel label", &Access::sliderLabel (e, 13), { 864, 340, 56, 18 } },
        { "input meter", &Access::inputSparkline (e), { 734, 390, 188, 82 } },
        { "output meter", &Access::outputSparkline (e), { 734, 480, 188, 76 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.name;
        EXPECT_EQ (c.component->getParentComponent(), editor.get()) << c.name;
    }
}

TEST_F (EditorLayout, StatusLabelClearsTheTempoBox)
{
    const auto tempoBox = Access::tempoBox (*editor);
    EXPECT_FALSE (Access::statusLabel (*editor).getBounds().intersects (tempoBox));
    EXPECT_EQ (tempoBox.getWidth(), 86);
    EXPECT_EQ (tempoBox.getCentreY(), 612);
}

TEST_F (EditorLayout, HiddenEngineComboAndVisibleControls)
{
    EXPECT_FALSE (Access::comboBox (*editor, 0).isVisible());
    EXPECT_FALSE (Access::comboLabel (*editor, 0).isVisible());
    EXPECT_EQ (Access::comboBox (*editor, 1).getNumItems(), 3);
    EXPECT_EQ (Access::comboBox (*editor, 2).getItemText (3), "8");
    EXPECT_EQ (Access::numSliders (*editor), 14);
    EXPECT_TRUE (Access::slider (*editor, 13).isVisible());
    EXPECT_EQ (Access::slider (*editor, 13).getSliderStyle(), juce::Slider::LinearVertical);
}

TEST_F (EditorControls, EngineKnobsFollowTheSelectedEngine)
{
    struct Case
    {
        int engine;
        const char* firstLabel;
        const char* firstId;
        const char* secondLabel;
        const char* secondId;
    };

    for (const auto& c : { Case { 1, "Freq", "syn_imp_freq", "Res", "syn_imp_res" },
                           Case { 2, "Ratio", "syn_fm_ratio", "Idx", "syn_fm_index" },
                           Case { 3, "Drive", "syn_ws_drive", "Tone", "syn_ws_tone" },
                           Case { 4, "Brt", "syn_add_bright", "Inhrm", "syn_add_inharm" },
                           Case { 5, "Freq", "syn_air_freq", "Wdth", "syn_air_bw" },
                           Case { 6, "Ptch", "syn_click_pitch", "Swp", "syn_click_sweep" },
                           Case { 0, "Duration", "syn_noise_dur", "", "" } })
    {
        selectEngine (c.engine);
        auto& e = *editor;
        const auto showsSecond = juce::String (c.secondId).isNotEmpty();

        EXPECT_EQ (Access::sliderLabel (e, 7).getText(), c.firstLabel) << c.engine;
        EXPECT_EQ (Access::sliderParameterId (e, 7), c.firstId) << c.engine;
        EXPECT_EQ (Access::label (Access::lane (e, 7)), c.firstLabel) << c.engine;
        EXPECT_EQ (Access::slider (e, 8).isVisible(), showsSecond) << c.engine;
        EXPECT_EQ (Access::sliderLabel (e, 8).isVisible(), showsSecond) << c.engine;
        EXPECT_EQ (Access::lane (e, 8).isVisible(), showsSecond) << c.engine;

        if (showsSecond)
        {
            EXPECT_EQ (Access::sliderLabel (e, 8).getText(), c.secondLabel) << c.engine;
            EXPECT_EQ (Access::sliderParameterId (e, 8), c.secondId) << c.engine;
            EXPECT_EQ (Access::label (Access::lane (e, 8)), c.secondLabel) << c.engine;
        }
    }
}

TEST_F (EditorControls, OpeningWithNoiseShowsDurationAndHidesKnobB)
{
    EXPECT_EQ (Access::sliderLabel (*editor, 7).getText(), "Duration");
    EXPECT_EQ (Access::slider (*editor, 7).getTextFromValue (50.0), "50.0 ms");
    EXPECT_FALSE (Access::slider (*editor, 8).isVisible());
    EXPECT_FALSE (Access::lane (*editor, 8).isVisible());
}

TEST_F (EditorControls, RetargetedKnobsMoveTheNewEngineParameters)
{
    selectEngine (4);
    Access::slider (*editor, 7).setValue (0.8, juce::sendNotificationSync);
    Access::slider (*editor, 8).setValue (0.3, juce::sendNotificationSync);

    EXPECT_NEAR (plainValue (processor.apvts, "syn_add_bright"), 0.8f, 1.0e-6f);
    EXPECT_NEAR (plainValue (processor.apvts, "syn_add_inharm"), 0.3f, 1.0e-6f);
    EXPECT_EQ (plainValue (processor.apvts, "syn_noise_dur"), 50.0f);

    // And show them: the knob takes the parameter's range and value.
    setPlainValue (processor.apvts, "syn_add_bright", 0.25f);
    EXPECT_NEAR (Access::slider (*editor, 7).getValue(), 0.25, 1.0e-6);
    EXPECT_EQ (Access::slider (*editor, 7).getTextFromValue (0.25), "25%");
}

TEST_F (EditorControls, SameEngineKeepsTheAttachments)
{
    selectEngine (2);
    const auto* attachmentA = Access::sliderAttachment (*editor, 7);
    const auto* attachmentB = Access::sliderAttachment (*editor, 8);

    editor->timerCallback();
    setPlainValue (processor.apvts, "syn_engine", 2.2f);
    editor->updateEngineParameterControls();

    EXPECT_EQ (Access::sliderAttachment (*editor, 7), attachmentA);
    EXPECT_EQ (Access::sliderAttachment (*editor, 8), attachmentB);
}

TEST_F (EditorControls, KnobsShowValuesInTheirUnits)
{
    auto& e = *editor;
    EXPECT_EQ (Access::slider (e, 10).getKnobStyle(), KnobStyle::Large);
    EXPECT_EQ (Access::slider (e, 10).getTextFromValue (1.0), "0.0 dB");
    EXPECT_EQ (Access::slider (e, 5).getTextFromValue (0.001), "-60.0 dB");
    EXPECT_EQ (Access::slider (e, 4).getTextFromValue (0.25), "25%");
    EXPECT_EQ (Access::slider (e, 6).getTextFromValue (0.5), "0.50");
    EXPECT_EQ (Access::slider (e, 2).getKnobStyle(), KnobStyle::Standard);

    for (const auto index : { 0, 1, 9, 10 })
        EXPECT_EQ (Access::slider (e, index).getKnobStyle(), KnobStyle::Large) << index;
}

TEST_F (EditorControls, LabelsLetThePointerThroughAndShareTheSliderTooltip)
{
    auto& e = *editor;

    for (int i = 0; i < Access::numSliders (e); ++i)
    {
        bool clicks = true;
        bool childClicks = true;
        Access::sliderLabel (e, i).getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks) << i;
        EXPECT_FALSE (childClicks) << i;
        EXPECT_EQ (Access::sliderLabel (e, i).getTooltip(), Access::slider (e, i).getTooltip()) << i;
    }

    EXPECT_EQ (Access::slider (e, 0).getTooltip(), "Boost or reduce transient attack before resynthesis.");
    selectEngine (6);
    EXPECT_EQ (Access::slider (e, 8).getTooltip(), "Set click pitch sweep amount.");
    EXPECT_EQ (Access::cycleToggle (e).getTooltip(), "Enable resynthesis engine cycling.");
}

TEST_F (EditorControls, CycleControlsDriveTheCyclingParameters)
{
    Access::cycleToggle (*editor).setToggleState (true, juce::sendNotificationSync);
    Access::comboBox (*editor, 1).setSelectedId (3, juce::sendNotificationSync);
    Access::comboBox (*editor, 2).setSelectedId (4, juce::sendNotificationSync);

    EXPECT_EQ (plainValue (processor.apvts, "eng_cycle_en"), 1.0f);
    EXPECT_EQ (plainValue (processor.apvts, "eng_cycle_mode"), 2.0f);
    EXPECT_EQ (plainValue (processor.apvts, "eng_cycle_hold"), 3.0f);
}

TEST_F (EditorControls, MetersReadTheProcessorFeed)
{
    juce::AudioBuffer<float> block (1, velmora::orlune::plugin::EditorFeed::waveformPoints);
    block.clear();
    velmora::orlune::plugin::EditorFeed::Readings readings;
    readings.gainChange = -1.0f;
    processor.editorFeed.publish (block, readings);
    juce::FloatVectorOperations::fill (block.getWritePointer (0), 0.5f, block.getNumSamples());
    processor.editorFeed.publishInput (block);

    Access::inputSparkline (*editor).timerCallback();
    Access::outputSparkline (*editor).timerCallback();

    EXPECT_FLOAT_EQ (Access::display (Access::inputSparkline (*editor), 0), std::pow (0.5f, 0.72f));
    EXPECT_EQ (Access::display (Access::outputSparkline (*editor), 0), 0.0f);
    EXPECT_FLOAT_EQ (Access::smoothedActivity (Access::outputSparkline (*editor)), std::sqrt (0.7f));
}

TEST_F (EditorControls, TempoBoxTurnsGreenWithAHostTempo)
{
    const auto tempoOutline = [this]
    {
        Canvas canvas (960, 640);
        editor->paint (canvas.graphics);
        const auto box = Access::tempoBox (*editor);
        return canvas.image.getPixelAt (box.getX() + 30, box.getY());
    };

    const auto internal = tempoOutline();
    velmora::orlune::plugin::EditorFeed::Readings readings;
    readings.bpm = 97.5f;
    readings.hostTempo = true;
    processor.editorFeed.publish (juce::AudioBuffer<float>(), readings);
    const auto host = tempoOutline();

    EXPECT_GT (internal.getBlue(), internal.getGreen() + 10);
    EXPECT_GT (host.getGreen(), host.getBlue() + 5);
}

TEST_F (EditorControls, EditorPaintsAndReopensWhileTheProcessorLives)
{
    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_EQ (snapshot.getWidth(), 960);
    EXPECT_EQ (snapshot.getPixelAt (5, 5).getAlpha(), 255);

    for (int i = 0; i < 3; ++i)
    {
        editor.reset();
        editor.reset (dynamic_cast<OrluneAudioProcessorEditor*> (processor.createEditor()));
        ASSERT_NE (editor, nullptr);
    }
}

} // namespace
} // namespace velmora::orlune::ui
