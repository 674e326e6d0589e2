#include "ui/ResynthesisPanel.h"

#include "ui/PhosphorLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::ui
{
namespace
{

using Lane = dsp::MotionLane;

/** The parameter an engine knob starts on, so that it is attached even while a generator without
    a setting on its slot hides it: the first generator setting on that slot. */
juce::String firstSlotParameter (parameters::MotionSlot slot)
{
    const auto& catalogue = parameters::allParameters();
    return juce::String (std::find_if (catalogue.begin(), catalogue.end(),
                                       [slot] (const auto& definition) { return definition.motionSlot == slot; })
                             ->id);
}

} // namespace

ResynthesisPanel::ResynthesisPanel (juce::AudioProcessorValueTreeState& state, std::function<int()> activeEngine)
    : ColumnPanel ("RESYNTHESIS"), engineValue (state.getRawParameterValue ("syn_engine")),
      engineCycler (std::move (activeEngine), state), engineChoice (state, "syn_engine"),
      cycleSwitch (state, "eng_cycle_en"), cycleMode (state, "eng_cycle_mode"), cycleHold (state, "eng_cycle_hold"),
      engineKnobA (state, firstSlotParameter (parameters::MotionSlot::A)),
      engineKnobB (state, firstSlotParameter (parameters::MotionSlot::B)), engineLaneA (state, Lane::SynthParamA),
      engineLaneB (state, Lane::SynthParamB), level (state, "syn_level"), decay (state, "syn_decay"),
      levelLane (state, Lane::SynthLevel), decayLane (state, Lane::SynthDecay)
{
    engineCycler.setTooltip (juce::String (definitionOf ("syn_engine").tooltip));
    addAndMakeVisible (engineCycler);
    addChildComponent (engineChoice.label);
    addChildComponent (engineChoice.box);

    addAndMakeVisible (cycleSwitch.button);
    for (auto* choice : { &cycleMode, &cycleHold })
    {
        addAndMakeVisible (choice->label);
        addAndMakeVisible (choice->box);
    }

    for (auto* knob : { &engineKnobA, &engineKnobB, &level, &decay })
        knob->addTo (*this);

    levelLane.setCompact (true);
    decayLane.setCompact (true);
    for (auto* lane : { &engineLaneA, &engineLaneB, &levelLane, &decayLane })
        addAndMakeVisible (*lane);

    updateEngineControls();
}

int ResynthesisPanel::selectedEngine() const
{
    if (engineValue == nullptr)
        return 0;

    return juce::jlimit (0, dsp::synthTypeCount - 1,
                         static_cast<int> (std::round (engineValue->load (std::memory_order_relaxed))));
}

void ResynthesisPanel::updateEngineControls()
{
    const auto engine = selectedEngine();
    if (engine == lastEngine)
        return;

    lastEngine = engine;
    const auto* slotA = parameters::slotParameter (engine, parameters::MotionSlot::A);
    const auto* slotB = parameters::slotParameter (engine, parameters::MotionSlot::B);

    engineKnobA.attachTo (juce::String (slotA->id));
    engineLaneA.setLabel (juce::String (slotA->shortLabel));

    const auto showKnobB = slotB != nullptr;
    engineKnobB.setVisible (showKnobB);
    engineLaneB.setVisible (showKnobB);

    if (showKnobB)
    {
        engineKnobB.attachTo (juce::String (slotB->id));
        engineLaneB.setLabel (juce::String (slotB->shortLabel));
    }
}

void ResynthesisPanel::paint (juce::Graphics& g)
{
    ColumnPanel::paint (g);
    drawSectionHeader (g, outputHeader, "OUTPUT");
}

void ResynthesisPanel::resized()
{
    const auto column = columnArea();
    auto inner = column.reduced (18, 34);
    engineCycler.setBounds (inner.removeFromTop (54));

    // The cycle controls: 86 + 10 + 36 + 82 + 8 + 32 + 64 = 318 px, centred in the 440 px column.
    auto controls = inner.removeFromTop (30).reduced (61, 0).withTrimmedTop (2).withHeight (24);
    cycleSwitch.button.setBounds (controls.removeFromLeft (86));
    controls.removeFromLeft (10);
    cycleMode.label.setBounds (controls.removeFromLeft (36));
    cycleMode.box.setBounds (controls.removeFromLeft (82));
    controls.removeFromLeft (8);
    cycleHold.label.setBounds (controls.removeFromLeft (32));
    cycleHold.box.setBounds (controls.removeFromLeft (64));

    inner.removeFromTop (8);
    const auto [knobA, knobB] = knobPair (inner.removeFromTop (82));
    engineKnobA.setBounds (knobA);
    engineKnobB.setBounds (knobB);
    const auto engineLaneWidth = column.getWidth() < 356 ? inner.getWidth() : 320;
    const auto [laneA, laneB] = lanePair (inner.removeFromTop (88), engineLaneWidth, 44);
    engineLaneA.setBounds (laneA);
    engineLaneB.setBounds (laneB);
    outputHeader = sectionHeaderBelow (inner, laneB.getBottom() + 10);

    inner.removeFromTop (28);
    auto levelRow = inner.removeFromTop (82);
    if (column.getWidth() > 335)
        levelRow = levelRow.withSizeKeepingCentre (300, levelRow.getHeight());
    const auto [levelCell, decayCell] = knobPair (levelRow);
    level.setBounds (levelCell);
    decay.setBounds (decayCell);
    const auto levelLaneWidth = column.getWidth() < 366 ? inner.getWidth() : 330;
    const auto [levelBand, decayBand] = lanePair (inner.removeFromTop (54), levelLaneWidth, 26);
    levelLane.setBounds (levelBand);
    decayLane.setBounds (decayBand);
}

} // namespace velmora::orlune::ui
