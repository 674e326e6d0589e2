#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "support/UiTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace velmora::orlune::test
{
using namespace ui;
namespace
{

using Access = UiTestAccess;
using Bounds = juce::Rectangle<int>;
using Lane = dsp::MotionLane;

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
    const auto knob = [&e] (const char* parameterId) -> ParameterKnob& { return Access::knob (e, parameterId); };
    const Case cases[] {
        { "status label", &Access::statusLabel (e), { 272, 604, 416, 16 } },
        { "preset box", &Access::presetBox (e), { 518, 28, 280, 22 } },
        { "load button", &Access::loadButton (e), { 806, 28, 58, 22 } },
        { "save button", &Access::saveButton (e), { 870, 28, 58, 22 } },
        { "Attack knob", &knob ("attack").slider, { 41, 116, 86, 78 } },
        { "Attack label", &knob ("attack").label, { 41, 194, 86, 18 } },
        { "Sustain knob", &knob ("sustain").slider, { 137, 116, 86, 78 } },
        { "Sustain label", &knob ("sustain").label, { 137, 194, 86, 18 } },
        { "lane Atk", &Access::lane (e, Lane::Attack), { 36, 212, 192, 44 } },
        { "lane Sus", &Access::lane (e, Lane::Sustain), { 36, 256, 192, 44 } },
        { "body Gain knob", &knob ("body_gain").slider, { 41, 328, 54, 74 } },
        { "body Gain label", &knob ("body_gain").label, { 41, 402, 54, 18 } },
        { "Tilt knob", &knob ("body_tilt").slider, { 105, 328, 54, 74 } },
        { "Tilt label", &knob ("body_tilt").label, { 105, 402, 54, 18 } },
        { "Damp knob", &knob ("body_damp").slider, { 169, 328, 54, 74 } },
        { "Damp label", &knob ("body_damp").label, { 169, 402, 54, 18 } },
        { "lane Gain", &Access::lane (e, Lane::BodyGain), { 36, 428, 192, 44 } },
        { "lane Tilt", &Access::lane (e, Lane::BodyTilt), { 36, 472, 192, 44 } },
        { "lane Damp", &Access::lane (e, Lane::BodyDamp), { 36, 514, 192, 44 } },
        { "engine cycler", &Access::engineCycler (e), { 260, 116, 440, 54 } },
        { "Cycle switch", &Access::cycleSwitch (e), { 321, 172, 86, 24 } },
        { "Mode label", &Access::cycleMode (e).label, { 417, 172, 36, 24 } },
        { "Mode box", &Access::cycleMode (e).box, { 453, 172, 82, 24 } },
        { "Hold label", &Access::cycleHold (e).label, { 543, 172, 32, 24 } },
        { "Hold box", &Access::cycleHold (e).box, { 575, 172, 64, 24 } },
        { "engine knob A", &Access::engineKnobA (e).slider, { 265, 208, 210, 64 } },
        { "engine label A", &Access::engineKnobA (e).label, { 265, 272, 210, 18 } },
        { "engine knob B", &Access::engineKnobB (e).slider, { 485, 208, 210, 64 } },
        { "engine label B", &Access::engineKnobB (e).label, { 485, 272, 210, 18 } },
        { "lane A", &Access::lane (e, Lane::SynthParamA), { 320, 290, 320, 44 } },
        { "lane B", &Access::lane (e, Lane::SynthParamB), { 320, 334, 320, 44 } },
        { "Level knob", &knob ("syn_level").slider, { 335, 406, 140, 64 } },
        { "Level label", &knob ("syn_level").label, { 335, 470, 140, 18 } },
        { "Decay knob", &knob ("syn_decay").slider, { 485, 406, 140, 64 } },
        { "Decay label", &knob ("syn_decay").label, { 485, 470, 140, 18 } },
        { "lane Level", &Access::lane (e, Lane::SynthLevel), { 315, 488, 330, 26 } },
        { "lane Decay", &Access::lane (e, Lane::SynthDecay), { 315, 514, 330, 26 } },
        { "Mix knob", &knob ("dry_wet").slider, { 737, 116, 86, 86 } },
        { "Mix label", &knob ("dry_wet").label, { 737, 202, 86, 18 } },
        { "output Gain knob", &knob ("output_gain").slider, { 833, 116, 86, 86 } },
        { "output Gain label", &knob ("output_gain").label, { 833, 202, 86, 18 } },
        { "Sens fader", &knob ("env_sens").slider, { 749, 247, 30, 48 } },
        { "Sens label", &knob ("env_sens").label, { 736, 300, 56, 18 } },
        { "Atk fader", &knob ("env_attack").slider, { 813, 247, 30, 48 } },
        { "Atk label", &knob ("env_attack").label, { 800, 300, 56, 18 } },
        { "Rel fader", &knob ("env_release").slider, { 877, 247, 30, 48 } },
        { "Rel label", &knob ("env_release").label, { 864, 300, 56, 18 } },
        { "hit Sens knob", &knob ("det_sens").slider, { 737, 340, 54, 62 } },
        { "hit Sens label", &knob ("det_sens").label, { 737, 402, 54, 18 } },
        { "Dyn knob", &knob ("syn_dynamics").slider, { 801, 340, 54, 62 } },
        { "Dyn label", &knob ("syn_dynamics").label, { 801, 402, 54, 18 } },
        { "trigger lamp", &Access::triggerLamp (e), { 886, 349, 12, 12 } },
        { "Focus box", &Access::hitFocus (e).box, { 864, 370, 56, 22 } },
        { "Focus label", &Access::hitFocus (e).label, { 864, 402, 56, 18 } },
        { "input meter", &Access::inputMeter (e), { 734, 442, 188, 54 } },
        { "output meter", &Access::outputMeter (e), { 734, 502, 188, 54 } },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (editor->isParentOf (c.component)) << c.name;
        EXPECT_EQ (editor->getLocalArea (c.component, c.component->getLocalBounds()), c.bounds) << c.name;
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
    auto& e = *editor;
    EXPECT_FALSE (Access::engineChoice (e).box.isVisible());
    EXPECT_FALSE (Access::engineChoice (e).label.isVisible());
    EXPECT_EQ (Access::cycleMode (e).box.getNumItems(), 3);
    EXPECT_EQ (Access::cycleHold (e).box.getItemText (3), "8");
    EXPECT_TRUE (Access::knob (e, "env_release").slider.isVisible());
    EXPECT_EQ (Access::knob (e, "env_release").slider.getSliderStyle(), juce::Slider::LinearVertical);

    // The editor holds the sixteen knobs and faders, and no others.
    std::vector<juce::Component*> sliders;
    const std::function<void (juce::Component&)> collect = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (dynamic_cast<PhosphorSlider*> (child) != nullptr)
                sliders.push_back (child);
            collect (*child);
        }
    };
    collect (e);
    EXPECT_EQ (sliders.size(), 16u);
    for (auto* knob : Access::knobs (e))
        EXPECT_NE (std::find (sliders.begin(), sliders.end(), &knob->slider), sliders.end()) << knob->parameterId();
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

        EXPECT_EQ (Access::engineKnobA (e).label.getText(), c.firstLabel) << c.engine;
        EXPECT_EQ (Access::engineKnobA (e).parameterId(), c.firstId) << c.engine;
        EXPECT_EQ (Access::label (Access::lane (e, Lane::SynthParamA)), c.firstLabel) << c.engine;
        EXPECT_EQ (Access::engineKnobB (e).slider.isVisible(), showsSecond) << c.engine;
        EXPECT_EQ (Access::engineKnobB (e).label.isVisible(), showsSecond) << c.engine;
        EXPECT_EQ (Access::lane (e, Lane::SynthParamB).isVisible(), showsSecond) << c.engine;

        if (showsSecond)
        {
            EXPECT_EQ (Access::engineKnobB (e).label.getText(), c.secondLabel) << c.engine;
            EXPECT_EQ (Access::engineKnobB (e).parameterId(), c.secondId) << c.engine;
            EXPECT_EQ (Access::label (Access::lane (e, Lane::SynthParamB)), c.secondLabel) << c.engine;
        }
    }
}

TEST_F (EditorControls, OpeningWithNoiseShowsDurationAndHidesKnobB)
{
    EXPECT_EQ (Access::engineKnobA (*editor).label.getText(), "Duration");
    EXPECT_EQ (Access::engineKnobA (*editor).slider.getTextFromValue (50.0), "50.0 ms");
    EXPECT_FALSE (Access::engineKnobB (*editor).slider.isVisible());
    EXPECT_FALSE (Access::lane (*editor, Lane::SynthParamB).isVisible());
}

TEST_F (EditorControls, RetargetedKnobsMoveTheNewEngineParameters)
{
    selectEngine (4);
    Access::engineKnobA (*editor).slider.setValue (0.8, juce::sendNotificationSync);
    Access::engineKnobB (*editor).slider.setValue (0.3, juce::sendNotificationSync);

    EXPECT_NEAR (plainValue (processor.apvts, "syn_add_bright"), 0.8f, 1.0e-6f);
    EXPECT_NEAR (plainValue (processor.apvts, "syn_add_inharm"), 0.3f, 1.0e-6f);
    EXPECT_EQ (plainValue (processor.apvts, "syn_noise_dur"), 50.0f);

    // And show them: the knob takes the parameter's range and value.
    setPlainValue (processor.apvts, "syn_add_bright", 0.25f);
    EXPECT_NEAR (Access::engineKnobA (*editor).slider.getValue(), 0.25, 1.0e-6);
    EXPECT_EQ (Access::engineKnobA (*editor).slider.getTextFromValue (0.25), "25%");
}

TEST_F (EditorControls, SameEngineKeepsTheAttachments)
{
    selectEngine (2);
    const auto* attachmentA = Access::attachment (Access::engineKnobA (*editor));
    const auto* attachmentB = Access::attachment (Access::engineKnobB (*editor));

    editor->timerCallback();
    setPlainValue (processor.apvts, "syn_engine", 2.2f);
    editor->updateEngineParameterControls();

    EXPECT_EQ (Access::attachment (Access::engineKnobA (*editor)), attachmentA);
    EXPECT_EQ (Access::attachment (Access::engineKnobB (*editor)), attachmentB);
}

TEST_F (EditorControls, KnobsShowValuesInTheirUnits)
{
    auto& e = *editor;
    EXPECT_EQ (Access::knob (e, "output_gain").slider.getKnobStyle(), KnobStyle::Large);
    EXPECT_EQ (Access::knob (e, "output_gain").slider.getTextFromValue (1.0), "0.0 dB");
    EXPECT_EQ (Access::knob (e, "syn_level").slider.getTextFromValue (0.001), "-60.0 dB");
    EXPECT_EQ (Access::knob (e, "body_damp").slider.getTextFromValue (0.25), "25%");
    EXPECT_EQ (Access::knob (e, "syn_decay").slider.getTextFromValue (0.5), "0.50");
    EXPECT_EQ (Access::knob (e, "body_gain").slider.getKnobStyle(), KnobStyle::Standard);

    for (const auto* id : { "attack", "sustain", "dry_wet", "output_gain" })
        EXPECT_EQ (Access::knob (e, id).slider.getKnobStyle(), KnobStyle::Large) << id;
}

TEST_F (EditorControls, LabelsLetThePointerThroughAndShareTheSliderTooltip)
{
    auto& e = *editor;

    for (auto* knob : Access::knobs (e))
    {
        bool clicks = true;
        bool childClicks = true;
        knob->label.getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks) << knob->parameterId();
        EXPECT_FALSE (childClicks) << knob->parameterId();
        EXPECT_EQ (knob->label.getTooltip(), knob->slider.getTooltip()) << knob->parameterId();
    }

    EXPECT_EQ (Access::knob (e, "attack").slider.getTooltip(), "Boost or reduce transient attack before resynthesis.");
    selectEngine (6);
    EXPECT_EQ (Access::engineKnobB (e).slider.getTooltip(), "Set click pitch sweep amount.");
    EXPECT_EQ (Access::cycleSwitch (e).getTooltip(), "Enable resynthesis engine cycling.");
}

TEST_F (EditorControls, CycleControlsDriveTheCyclingParameters)
{
    Access::cycleSwitch (*editor).setToggleState (true, juce::sendNotificationSync);
    Access::cycleMode (*editor).box.setSelectedId (3, juce::sendNotificationSync);
    Access::cycleHold (*editor).box.setSelectedId (4, juce::sendNotificationSync);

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

    Access::inputMeter (*editor).timerCallback();
    Access::outputMeter (*editor).timerCallback();

    EXPECT_FLOAT_EQ (Access::display (Access::inputMeter (*editor), 0), std::pow (0.5f, 0.72f));
    EXPECT_EQ (Access::display (Access::outputMeter (*editor), 0), 0.0f);
    EXPECT_FLOAT_EQ (Access::smoothedActivity (Access::outputMeter (*editor)), std::sqrt (0.7f));
}

TEST_F (EditorControls, TempoBoxTurnsGreenWithAHostTempo)
{
    const auto tempoOutline = [this]
    {
        const auto window = editor->createComponentSnapshot (editor->getLocalBounds());
        const auto box = Access::tempoBox (*editor);
        return window.getPixelAt (box.getX() + 30, box.getY());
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
} // namespace velmora::orlune::test
