#pragma once

#include "ui/ColumnPanel.h"
#include "ui/ParameterControls.h"
#include "ui/TriggerLamp.h"
#include "ui/WaveformSparklineComponent.h"

namespace velmora::orlune::ui
{

struct UiTestAccess;

/** The right column, "MASTER OUTPUT": mix and output gain, under "ENV" the envelope follower's
    three faders, under "HIT" the hit detection's sensitivity, the layer's dynamics, the focus and
    the trigger lamp, and under "METER" the input meter with the triggers marked and the output
    meter. */
class MasterOutputPanel : public ColumnPanel
{
public:
    /** Where the meters read: the waveforms before and after processing, the transient activity
        (0..1) shown over the input and the gain change (-1..1) shown over the output; the triggers
        marked on the input and those that light the lamp (each source sees every trigger once).
        Any may be empty: the meter then shows silence, no activity or no triggers. */
    struct MeterSources
    {
        WaveformSparklineComponent::WaveformSource input, output;
        WaveformSparklineComponent::ActivitySource transientActivity, gainChange;
        WaveformSparklineComponent::MarkSource triggerMarks;
        TriggerLamp::TriggerSource triggered;
    };

    MasterOutputPanel (juce::AudioProcessorValueTreeState& state, MeterSources sources);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct UiTestAccess;

    ParameterKnob mix, outputGain;
    ParameterKnob envSensitivity, envAttack, envRelease;
    ParameterKnob hitSensitivity, layerDynamics;
    ParameterChoice hitFocus;
    TriggerLamp triggerLamp;
    WaveformSparklineComponent inputMeter, outputMeter;
    juce::Rectangle<int> envHeader, hitHeader, meterHeader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterOutputPanel)
};

} // namespace velmora::orlune::ui
