#pragma once

#include "ui/ColumnPanel.h"
#include "ui/EngineCyclerComponent.h"
#include "ui/MotionLaneComponent.h"
#include "ui/ParameterControls.h"

#include <atomic>
#include <functional>

namespace velmora::orlune::ui
{

struct UiTestAccess;

/** The centre column, "RESYNTHESIS": the engine cycler with the cycling switch, mode and hold,
    the two knobs and lanes of the selected engine's own settings, and under "OUTPUT" the synth
    level and decay with their compact lanes. A hidden choice box is attached to the engine too. */
class ResynthesisPanel : public ColumnPanel
{
public:
    /** activeEngine gives the engine cycle's position (may be empty). */
    ResynthesisPanel (juce::AudioProcessorValueTreeState& state, std::function<int()> activeEngine);

    /** Points the engine knobs and lanes at the selected engine's parameters, hiding the second
        pair when the engine has one setting only (no-op when the engine has not changed since the
        last call). */
    void updateEngineControls();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct UiTestAccess;

    int selectedEngine() const;

    std::atomic<float>* engineValue = nullptr;
    EngineCyclerComponent engineCycler;
    ParameterChoice engineChoice;
    ParameterSwitch cycleSwitch;
    ParameterChoice cycleMode, cycleHold;
    ParameterKnob engineKnobA, engineKnobB;
    MotionLaneComponent engineLaneA, engineLaneB;
    ParameterKnob level, decay;
    MotionLaneComponent levelLane, decayLane;
    juce::Rectangle<int> outputHeader;
    int lastEngine = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResynthesisPanel)
};

} // namespace velmora::orlune::ui
