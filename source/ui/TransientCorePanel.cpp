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
    const auto layout = layOutTransientCore (columnArea());
    attack.setBounds (layout.attack);
    sustain.setBounds (layout.sustain);
    attackLane.setBounds (layout.attackLane);
    sustainLane.setBounds (layout.sustainLane);
    refineHeader = layout.refineHeader;

    bodyGain.setBounds (layout.bodyGain);
    bodyTilt.setBounds (layout.bodyTilt);
    bodyDamp.setBounds (layout.bodyDamp);
    bodyGainLane.setBounds (layout.bodyGainLane);
    bodyTiltLane.setBounds (layout.bodyTiltLane);
    bodyDampLane.setBounds (layout.bodyDampLane);
}

} // namespace velmora::orlune::ui
