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
      inputMeter ("IN", std::move (sources.input), theme::phosphorHot, std::move (sources.transientActivity),
                  theme::phosphor),
      outputMeter ("OUT", std::move (sources.output), theme::accentBright,
                   gainChangeOverlay (std::move (sources.gainChange)), theme::accent)
{
    for (auto* knob : { &mix, &outputGain, &envSensitivity, &envAttack, &envRelease })
        knob->addTo (*this);

    for (auto* fader : { &envSensitivity, &envAttack, &envRelease })
        styleFader (fader->slider, juce::Slider::LinearVertical);

    inputMeter.setTooltip ("Input level meter with transient activity overlay.");
    addAndMakeVisible (inputMeter);
    outputMeter.setTooltip ("Output level meter with gain-change overlay.");
    addAndMakeVisible (outputMeter);
}

void MasterOutputPanel::paint (juce::Graphics& g)
{
    ColumnPanel::paint (g);
    drawSectionHeader (g, envHeader, "ENV");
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
    meterHeader = layout.meterHeader;

    inputMeter.setBounds (layout.inputMeter);
    outputMeter.setBounds (layout.outputMeter);
}

} // namespace velmora::orlune::ui
