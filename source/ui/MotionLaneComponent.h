#pragma once

#include "dsp/MotionSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace velmora::orlune::ui
{

struct UiTestAccess;

/** The control strip of one motion lane: an on/off button, a tempo-division box, a shape box and
    a depth fader attached to the lane's four parameters, plus the lane's name. A normal strip has
    the boxes on top and the fader below; a compact one puts everything on one row. */
class MotionLaneComponent : public juce::Component
{
public:
    /** Attaches to prefix + "_en", "_rate", "_depth" and "_shape" in state; a missing parameter
        leaves its control working but unattached. */
    MotionLaneComponent (juce::AudioProcessorValueTreeState& state, const juce::String& parameterPrefix,
                         const juce::String& laneLabel);

    /** The strip of one of the nine lanes, labelled with its group's short label. */
    MotionLaneComponent (juce::AudioProcessorValueTreeState& state, dsp::MotionLane lane);
    ~MotionLaneComponent() override;

    /** Renames the lane (tooltips included); nothing happens when the text is unchanged. */
    void setLabel (const juce::String& newLabel);
    void setCompact (bool shouldBeCompact);
    void updateTooltips();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct UiTestAccess;

    void layOutNormal();
    void layOutCompact();

    juce::String label;
    juce::TextButton enableButton { "M" };
    juce::ComboBox rateBox;
    juce::Slider depthSlider;
    juce::ComboBox shapeBox;
    std::unique_ptr<juce::ButtonParameterAttachment> enableAttachment;
    std::unique_ptr<juce::ComboBoxParameterAttachment> rateAttachment;
    std::unique_ptr<juce::SliderParameterAttachment> depthAttachment;
    std::unique_ptr<juce::ComboBoxParameterAttachment> shapeAttachment;
    bool compact = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MotionLaneComponent)
};

} // namespace velmora::orlune::ui
