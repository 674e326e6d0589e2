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
    using Bounds = juce::Rectangle<int>;
    auto inner = columnArea().reduced (14, 34);

    // Each section's header sits 4 px below the row above it, its row 22 px below that row.
    const auto takeHeader = [&inner] (Bounds rowAbove)
    {
        inner.removeFromTop (22);
        return sectionHeaderBelow (inner, rowAbove.getBottom() + 4);
    };

    // Mix and output gain: knobs of at most 86 px over their labels.
    const auto outputRow = inner.removeFromTop (104);
    const auto outputCells = splitRow<2> (outputRow);
    const auto outputKnob = [&outputRow] (Bounds cell) -> KnobBounds
    {
        const auto knob = cell.reduced (5, 0).withHeight (juce::jmin (86, outputRow.getHeight() - 18));
        return { knob, knob.withY (knob.getBottom()).withHeight (18) };
    };
    mix.setBounds (outputKnob (outputCells[0]));
    outputGain.setBounds (outputKnob (outputCells[1]));

    // The envelope faders: a 30 px track centred in each cell over its label.
    envHeader = takeHeader (outputRow);
    const auto faderRow = inner.removeFromTop (76);
    const auto faderCells = splitRow<3> (faderRow);
    const auto fader = [] (Bounds cell) -> KnobBounds
    {
        cell = cell.reduced (4, 0);
        const auto label = cell.removeFromBottom (18);
        const auto track = cell.reduced (0, 5);
        return { track.withSizeKeepingCentre (30, track.getHeight()), label };
    };
    envSensitivity.setBounds (fader (faderCells[0]));
    envAttack.setBounds (fader (faderCells[1]));
    envRelease.setBounds (fader (faderCells[2]));

    // Hit detection, next to the input meter that shows its triggers: two knobs, then the lamp
    // over the focus box, whose label lines up with the knobs' labels.
    hitHeader = takeHeader (faderRow);
    const auto hitRow = inner.removeFromTop (80);
    const auto hitCells = splitRow<3> (hitRow);
    hitSensitivity.setBounds (knobCell (hitCells[0]));
    layerDynamics.setBounds (knobCell (hitCells[1]));
    auto focusCell = hitCells[2].reduced (4, 0);
    hitFocus.label.setBounds (focusCell.removeFromBottom (18));
    triggerLamp.setBounds (focusCell.removeFromTop (30).withSizeKeepingCentre (12, 12));
    hitFocus.box.setBounds (focusCell.removeFromTop (22));

    meterHeader = takeHeader (hitRow);
    auto meters = inner.reduced (2, 0);
    const auto meterHeight = (meters.getHeight() - 6) / 2;
    inputMeter.setBounds (meters.removeFromTop (meterHeight));
    meters.removeFromTop (6);
    outputMeter.setBounds (meters.removeFromTop (meterHeight));
}

} // namespace velmora::orlune::ui
