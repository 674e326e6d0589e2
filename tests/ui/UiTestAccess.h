#pragma once

// Reaches the private parts of the editor and its components that the tests inspect.

#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::orlune::ui
{

struct UiTestAccess
{
    using Editor = OrluneAudioProcessorEditor;

    static PhosphorSlider& slider (Editor& editor, int index) { return editor.sliders.at (static_cast<size_t> (index))->slider; }
    static juce::Label& sliderLabel (Editor& editor, int index) { return editor.sliders.at (static_cast<size_t> (index))->label; }
    static juce::String sliderParameterId (Editor& editor, int index) { return editor.sliders.at (static_cast<size_t> (index))->parameterId; }
    static const juce::SliderParameterAttachment* sliderAttachment (Editor& editor, int index)
    {
        return editor.sliders.at (static_cast<size_t> (index))->attachment.get();
    }
    static int numSliders (Editor& editor) { return static_cast<int> (editor.sliders.size()); }
    static juce::ComboBox& comboBox (Editor& editor, int index) { return editor.combos.at (static_cast<size_t> (index))->box; }
    static juce::Label& comboLabel (Editor& editor, int index) { return editor.combos.at (static_cast<size_t> (index))->label; }
    static juce::ToggleButton& cycleToggle (Editor& editor) { return editor.toggles.at (0)->button; }
    static MotionLaneComponent& lane (Editor& editor, int index) { return *editor.motionLanes.at (static_cast<size_t> (index)); }
    static EngineCyclerComponent& engineCycler (Editor& editor) { return editor.engineCycler; }
    static WaveformSparklineComponent& inputSparkline (Editor& editor) { return editor.inputSparkline; }
    static WaveformSparklineComponent& outputSparkline (Editor& editor) { return editor.outputSparkline; }
    static juce::ComboBox& presetBox (Editor& editor) { return editor.presetBox; }
    static juce::TextButton& loadButton (Editor& editor) { return editor.loadButton; }
    static juce::TextButton& saveButton (Editor& editor) { return editor.saveButton; }
    static juce::Label& statusLabel (Editor& editor) { return editor.statusLabel; }
    static juce::Rectangle<int> tempoBox (const Editor& editor) { return editor.tempoBoxBounds(); }
    static const std::vector<presets::PresetLibraryEntry>& presetEntries (Editor& editor) { return editor.presetEntries; }

    static void loadChosenPresetFile (Editor& editor, const juce::File& file) { editor.loadChosenPresetFile (file); }
    static void requestPresetSave (Editor& editor, const juce::String& name) { editor.requestPresetSave (name); }
    static void replaceDialogFinished (Editor& editor, int result, const juce::String& name)
    {
        editor.replaceDialogFinished (result, name);
    }

    static juce::TextButton& enableButton (MotionLaneComponent& lane) { return lane.enableButton; }
    static juce::ComboBox& rateBox (MotionLaneComponent& lane) { return lane.rateBox; }
    static juce::Slider& depthSlider (MotionLaneComponent& lane) { return lane.depthSlider; }
    static juce::ComboBox& shapeBox (MotionLaneComponent& lane) { return lane.shapeBox; }
    static juce::String label (const MotionLaneComponent& lane) { return lane.label; }

    static float glow (const EngineCyclerComponent& cycler, int node) { return cycler.glow.at (static_cast<size_t> (node)); }

    static float display (const WaveformSparklineComponent& meter, int point) { return meter.display.at (static_cast<size_t> (point)); }
    static float column (const WaveformSparklineComponent& meter, int index) { return meter.columns.at (static_cast<size_t> (index)); }
    static float columnGlow (const WaveformSparklineComponent& meter, int index) { return meter.columnGlow.at (static_cast<size_t> (index)); }
    static float smoothedLevel (const WaveformSparklineComponent& meter) { return meter.smoothedLevel; }
    static float smoothedActivity (const WaveformSparklineComponent& meter) { return meter.smoothedActivity; }
};

/** A mouse event at a position in the component, as the framework would deliver it. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false };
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
