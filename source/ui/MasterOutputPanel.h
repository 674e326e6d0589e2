#pragma once

#include "ui/ColumnPanel.h"
#include "ui/ParameterControls.h"
#include "ui/WaveformSparklineComponent.h"

namespace velmora::orlune::ui
{

struct UiTestAccess;

/** The right column, "MASTER OUTPUT": mix and output gain, under "ENV" the envelope follower's
    three faders, and under "METER" the input and output meters. */
class MasterOutputPanel : public ColumnPanel
{
public:
    /** Where the meters read: the waveforms before and after processing, the transient activity
        (0..1) shown over the input and the gain change (-1..1) shown over the output. Any may be
        empty: the meter then shows silence or no activity. */
    struct MeterSources
    {
        WaveformSparklineComponent::WaveformSource input, output;
        WaveformSparklineComponent::ActivitySource transientActivity, gainChange;
    };

    MasterOutputPanel (juce::AudioProcessorValueTreeState& state, MeterSources sources);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct UiTestAccess;

    ParameterKnob mix, outputGain;
    ParameterKnob envSensitivity, envAttack, envRelease;
    WaveformSparklineComponent inputMeter, outputMeter;
    juce::Rectangle<int> envHeader, meterHeader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterOutputPanel)
};

} // namespace velmora::orlune::ui
