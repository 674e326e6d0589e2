#include "ui/TransientCorePanel.h"

#include "ui/PhosphorLookAndFeel.h"

namespace velmora::orlune::ui
{

using Lane = dsp::MotionLane;

TransientCorePanel::TransientCorePanel (juce::AudioProcessorValueTreeState& state)
    : ColumnPanel ("TRANSIENTCORE"), attack (state, "attack"), sustain (state, "sustain"),
      bodyGain (state, "body_gain"), bodyTilt (state, "body_tilt"), bodyDamp (state, "body_damp"),
      attackLane (state, Lane::Attack), sustainLane (state, Lane::Sustain), bodyGainLane (state, Lane::BodyGain),
      bodyTiltLane (state, Lane::BodyTilt), bodyDampLane (state, Lane::BodyDamp)
{
    for (auto* knob : { &attack, &sustain, &bodyGain, &bodyTilt, &bodyDamp })
        knob->addTo (*this);

    for (auto* lane : { &attackLane, &sustainLane, &bodyGainLane, &bodyTiltLane, &bodyDampLane })
        addAndMakeVisible (*lane);
}

void TransientCorePanel::paint (juce::Graphics& g)
{
    ColumnPanel::paint (g);
    drawSectionHeader (g, refineHeader, "REFINE");
}

void TransientCorePanel::resized()
{
    const auto column = columnArea();
    auto inner = column.reduced (14, 34);
    const auto laneWidth = column.getWidth() >= 348 ? 320 : inner.getWidth();

    const auto [attackCell, sustainCell] = knobPair (inner.removeFromTop (96));
    attack.setBounds (attackCell);
    sustain.setBounds (sustainCell);
    const auto [attackBand, sustainBand] = lanePair (inner.removeFromTop (88), laneWidth, 44);
    attackLane.setBounds (attackBand);
    sustainLane.setBounds (sustainBand);
    refineHeader = sectionHeaderBelow (inner, sustainBand.getBottom() + 10);

    inner.removeFromTop (28);
    const auto bodyRow = splitRow<3> (inner.removeFromTop (92));
    bodyGain.setBounds (knobCell (bodyRow[0]));
    bodyTilt.setBounds (knobCell (bodyRow[1]));
    bodyDamp.setBounds (knobCell (bodyRow[2]));

    inner.removeFromTop (8);
    auto bodyLanes = inner.removeFromTop (132);
    for (auto* lane : { &bodyGainLane, &bodyTiltLane, &bodyDampLane })
        lane->setBounds (takeLane (bodyLanes, inner.getWidth(), 44));
}

} // namespace velmora::orlune::ui
