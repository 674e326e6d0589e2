#include "ui/MasterOutputPanel.h"

#include "ui/PhosphorLookAndFeel.h"
#include "ui/Theme.h"

#include <cmath>

namespace velmora::orlune::ui
{
namespace
{

/** The output meter's overlay: the size of the gain change, either way, at 70 %. */
WaveformSparklineComponent::ActivitySource gainChangeOverlay (WaveformSparklineComponent::ActivitySource gainChange)
{
    if (! gainChange)
        return {};

    return [gainChange = std::move (gainChange)] { return std::abs (gainChange()) * 0.7f; };
}

} // namespace

MasterOutputPanel::MasterOutputPanel (juce::AudioProcessorValueTreeState& state, MeterSources sources)
    : ColumnPanel ("MASTER OUTPUT"), mix (state, "dry_wet"), outputGain (state, "output_gain"),
      envSensitivity (state, "env_sens"), envAttack (state, "env_attack"), envRelease (state, "env_release"),
      hitSensitivity (state, "det_sens"), layerDynamics (state, "syn_dynamics"), hitFocus (state, "det_focus"),
      triggerLamp (std::move (sources.triggered)),
      inputMeter ("IN", std::move (sources.input), theme::phosphorHot, std::move (sources.transientActivity),
                  theme::phosphor, std::move (sources.triggerMarks)),
      outputMeter ("OUT", std::move (sources.output), theme::accentBright,
                   gainChangeOverlay (std::move (sources.gainChange)), theme::accent)
{
    for (auto* knob : { &mix, &outputGain, &envSensitivity, &envAttack, &envRelease, &hitSensitivity, &layerDynamics })
        knob->addTo (*this);

    hitFocus.label.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (hitFocus.label);
    addAndMakeVisible (hitFocus.box);
    triggerLamp.setTooltip ("Lights when a hit triggers the layer; the input meter marks where it fell.");
    addAndMakeVisible (triggerLamp);

    for (auto* fader : { &envSensitivity, &envAttack, &envRelease })
        styleFader (fader->slider, juce::Slider::LinearVertical);

    inputMeter.setTooltip ("Input level meter with transient activity overlay and a line at each trigger.");
    addAndMakeVisible (inputMeter);
    outputMeter.setTooltip ("Output level meter with gain-change overlay.");
    addAndMakeVisible (outputMeter);
}

void MasterOutputPanel::paint (juce::Graphics& g)
{
    ColumnPanel::paint (g);
    drawSectionHeader (g, envHeader, "ENV");
    drawSectionHeader (g, hitHeader, "HIT");
    drawSectionHeader (g, meterHeader, "METER");
}

void MasterOutputPanel::resized()
{
    const auto layout = layOutMasterOutput (columnArea());
    mix.setBounds (layout.mix);
    outputGain.setBounds (layout.outputGain);
    envHeader = layout.envHeader;

    envSensitivity.setBounds (layout.envSensitivity);
    envAttack.setBounds (layout.envAttack);
    envRelease.setBounds (layout.envRelease);

    hitHeader = layout.hitHeader;
    hitSensitivity.setBounds (layout.hitSensitivity);
    layerDynamics.setBounds (layout.layerDynamics);
    triggerLamp.setBounds (layout.triggerLamp);
    hitFocus.box.setBounds (layout.focusBox);
    hitFocus.label.setBounds (layout.focusLabel);
    meterHeader = layout.meterHeader;

    inputMeter.setBounds (layout.inputMeter);
    outputMeter.setBounds (layout.outputMeter);
}

} // namespace velmora::orlune::ui
