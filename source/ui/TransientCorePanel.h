#pragma once

#include "ui/ColumnPanel.h"
#include "ui/MotionLaneComponent.h"
#include "ui/ParameterControls.h"

namespace velmora::orlune::ui
{

struct UiTestAccess;

/** The left column, "TRANSIENTCORE": attack and sustain with their motion lanes, and under
    "REFINE" the body's gain, tilt and damping with theirs. */
class TransientCorePanel : public ColumnPanel
{
public:
    explicit TransientCorePanel (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct UiTestAccess;

    ParameterKnob attack, sustain, bodyGain, bodyTilt, bodyDamp;
    MotionLaneComponent attackLane, sustainLane, bodyGainLane, bodyTiltLane, bodyDampLane;
    juce::Rectangle<int> refineHeader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransientCorePanel)
};

} // namespace velmora::orlune::ui
