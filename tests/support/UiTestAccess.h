#pragma once

// Reaches the private parts of the editor and its components that the tests inspect.

#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace velmora::orlune::ui
{

struct UiTestAccess
{
    using Editor = OrluneAudioProcessorEditor;

    /** Every knob and fader of the editor, column by column. */
    static std::vector<ParameterKnob*> knobs (Editor& editor)
    {
        auto& left = editor.transientCore;
        auto& centre = editor.resynthesis;
        auto& right = editor.masterOutput;
        return { &left.attack,     &left.sustain,       &left.bodyGain,        &left.bodyTilt,
                 &left.bodyDamp,   &centre.engineKnobA, &centre.engineKnobB,   &centre.level,
                 &centre.decay,    &right.mix,          &right.outputGain,     &right.envSensitivity,
                 &right.envAttack, &right.envRelease,   &right.hitSensitivity, &right.layerDynamics };
    }

    /** The knob or fader attached to parameterId. */
    static ParameterKnob& knob (Editor& editor, const juce::String& parameterId)
    {
        for (auto* knob : knobs (editor))
            if (knob->parameterId() == parameterId)
                return *knob;

        throw std::invalid_argument ("no knob is attached to " + parameterId.toStdString());
    }

    static ParameterKnob& engineKnobA (Editor& editor) { return editor.resynthesis.engineKnobA; }
    static ParameterKnob& engineKnobB (Editor& editor) { return editor.resynthesis.engineKnobB; }
    static const juce::SliderParameterAttachment* attachment (const ParameterKnob& knob)
    {
        return knob.attachment.get();
    }
    static ParameterChoice& engineChoice (Editor& editor) { return editor.resynthesis.engineChoice; }
    static ParameterChoice& cycleMode (Editor& editor) { return editor.resynthesis.cycleMode; }
    static ParameterChoice& cycleHold (Editor& editor) { return editor.resynthesis.cycleHold; }
    static juce::ToggleButton& cycleSwitch (Editor& editor) { return editor.resynthesis.cycleSwitch.button; }
    static ParameterChoice& hitFocus (Editor& editor) { return editor.masterOutput.hitFocus; }
    static TriggerLamp& triggerLamp (Editor& editor) { return editor.masterOutput.triggerLamp; }
    /** The component that holds the panels at the design size. */
    static juce::Component& design (Editor& editor) { return editor.design; }

    static MotionLaneComponent& lane (Editor& editor, dsp::MotionLane lane)
    {
        auto& left = editor.transientCore;
        auto& centre = editor.resynthesis;
        const std::array<MotionLaneComponent*, dsp::motionLaneCount> lanes {
            &left.attackLane,  &left.sustainLane, &left.bodyGainLane,  &left.bodyTiltLane, &left.bodyDampLane,
            &centre.levelLane, &centre.decayLane, &centre.engineLaneA, &centre.engineLaneB
        };
        return *lanes.at (static_cast<size_t> (lane));
    }

    static EngineCyclerComponent& engineCycler (Editor& editor) { return editor.resynthesis.engineCycler; }
    static WaveformSparklineComponent& inputMeter (Editor& editor) { return editor.masterOutput.inputMeter; }
    static WaveformSparklineComponent& outputMeter (Editor& editor) { return editor.masterOutput.outputMeter; }
    static juce::ComboBox& presetBox (Editor& editor) { return editor.presetBar.presetBox; }
    static juce::TextButton& loadButton (Editor& editor) { return editor.presetBar.loadButton; }
    static juce::TextButton& saveButton (Editor& editor) { return editor.presetBar.saveButton; }
    static juce::Label& statusLabel (Editor& editor) { return editor.footer.statusLabel; }

    /** The footer's tempo box in the editor's coordinates. */
    static juce::Rectangle<int> tempoBox (const Editor& editor)
    {
        return editor.getLocalArea (&editor.footer, editor.footer.layout().tempoBox);
    }

    static const std::vector<presets::PresetLibraryEntry>& presetEntries (Editor& editor)
    {
        return editor.presetBar.presetEntries;
    }
    static void loadChosenPresetFile (Editor& editor, const juce::File& file)
    {
        editor.presetBar.loadChosenPresetFile (file);
    }
    static void requestPresetSave (Editor& editor, const juce::String& name)
    {
        editor.presetBar.requestPresetSave (name);
    }
    static void replaceDialogFinished (Editor& editor, int result, const juce::String& name)
    {
        editor.presetBar.replaceDialogFinished (result, name);
    }

    static juce::TextButton& enableButton (MotionLaneComponent& lane) { return lane.enableButton; }
    static juce::ComboBox& rateBox (MotionLaneComponent& lane) { return lane.rateBox; }
    static juce::Slider& depthSlider (MotionLaneComponent& lane) { return lane.depthSlider; }
    static juce::ComboBox& shapeBox (MotionLaneComponent& lane) { return lane.shapeBox; }
    static juce::String label (const MotionLaneComponent& lane) { return lane.label; }

    static float glow (const EngineCyclerComponent& cycler, int node)
    {
        return cycler.glow.at (static_cast<size_t> (node));
    }

    static float display (const WaveformSparklineComponent& meter, int point)
    {
        return meter.display.at (static_cast<size_t> (point));
    }
    static float column (const WaveformSparklineComponent& meter, int index)
    {
        return meter.columns.at (static_cast<size_t> (index));
    }
    static float columnGlow (const WaveformSparklineComponent& meter, int index)
    {
        return meter.columnGlow.at (static_cast<size_t> (index));
    }
    static float smoothedLevel (const WaveformSparklineComponent& meter) { return meter.smoothedLevel; }
    static float smoothedActivity (const WaveformSparklineComponent& meter) { return meter.smoothedActivity; }
    static float mark (const WaveformSparklineComponent& meter, int column)
    {
        return meter.marks.at (static_cast<size_t> (column));
    }
};

/** A mouse event at a position in the component, as the framework would deliver it. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys(),
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             position,
             now,
             1,
             false };
}

/** Sets a parameter to a plain value the way the host or a preset does. */
inline void setPlainValue (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float value)
{
    auto* parameter = state.getParameter (parameterId);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline float plainValue (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    return state.getRawParameterValue (parameterId)->load();
}

/** A transparent ARGB image with a graphics context drawing into it. */
struct Canvas
{
    Canvas (int width, int height) : image (juce::Image::ARGB, width, height, true), graphics (image) {}

    float alphaAt (int x, int y) const { return image.getPixelAt (x, y).getFloatAlpha(); }

    juce::Image image;
    juce::Graphics graphics;
};

} // namespace velmora::orlune::ui
