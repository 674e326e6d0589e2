#include "ui/MotionLaneComponent.h"

#include "parameters/ParameterDefinitions.h"
#include "ui/JuceCompat.h"
#include "ui/ParameterControls.h"
#include "ui/Theme.h"

namespace velmora::orlune::ui
{
namespace
{

constexpr int boxWidth = 52;
constexpr int buttonSize = 18;

/** Adds the short option names of a lane's rate or shape. Every lane has the same options, so the
    first group's parameter names them, also for a lane whose own parameters are missing. */
void addItems (juce::ComboBox& box, parameters::LaneMember member)
{
    const auto id = parameters::motionParameterId (parameters::motionGroups().front().prefix, member);
    const auto& items = parameters::displayChoices (*parameters::findParameter (id));
    for (size_t i = 0; i < items.size(); ++i)
        box.addItem (juce::String (items[i]), static_cast<int> (i) + 1);
}

void styleBox (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, theme::controlFill.withAlpha (0.88f));
    box.setColour (juce::ComboBox::outlineColourId, theme::accentDim);
    box.setColour (juce::ComboBox::textColourId, theme::labelWarm);
    box.setColour (juce::ComboBox::arrowColourId, theme::accent);
}

/** Places a component of a fixed size in a slot, centred on the slot when the slot is smaller. */
void placeInSlot (juce::Component& component, juce::Rectangle<int> slot, int width, int height)
{
    const auto x = slot.getX() + juce::jmin (0, (slot.getWidth() - width) / 2);
    component.setBounds (x, slot.getY(), width, height);
}

const parameters::MotionGroup& groupOf (dsp::MotionLane lane)
{
    return parameters::motionGroups()[static_cast<size_t> (lane)];
}

} // namespace

MotionLaneComponent::MotionLaneComponent (juce::AudioProcessorValueTreeState& state,
                                          const juce::String& parameterPrefix, const juce::String& laneLabel)
    : label (laneLabel)
{
    enableButton.setClickingTogglesState (true);
    enableButton.setColour (juce::TextButton::buttonColourId, theme::controlFill.withAlpha (0.9f));
    enableButton.setColour (juce::TextButton::buttonOnColourId, theme::accentMid);
    enableButton.setColour (juce::TextButton::textColourOffId, theme::labelWarm);
    enableButton.setColour (juce::TextButton::textColourOnId, theme::text);
    addAndMakeVisible (enableButton);

    addItems (rateBox, parameters::LaneMember::Rate);
    styleBox (rateBox);
    addAndMakeVisible (rateBox);

    styleFader (depthSlider, juce::Slider::LinearHorizontal);
    addAndMakeVisible (depthSlider);

    addItems (shapeBox, parameters::LaneMember::Shape);
    styleBox (shapeBox);
    addAndMakeVisible (shapeBox);

    const auto idOf = [prefix = parameterPrefix.toStdString()] (parameters::LaneMember member)
    { return juce::String (parameters::motionParameterId (prefix, member)); };
    enableAttachment =
        attachIfPresent<juce::ButtonParameterAttachment> (state, idOf (parameters::LaneMember::Enabled), enableButton);
    rateAttachment =
        attachIfPresent<juce::ComboBoxParameterAttachment> (state, idOf (parameters::LaneMember::Rate), rateBox);
    depthAttachment =
        attachIfPresent<juce::SliderParameterAttachment> (state, idOf (parameters::LaneMember::Depth), depthSlider);
    shapeAttachment =
        attachIfPresent<juce::ComboBoxParameterAttachment> (state, idOf (parameters::LaneMember::Shape), shapeBox);

    updateTooltips();
}

MotionLaneComponent::MotionLaneComponent (juce::AudioProcessorValueTreeState& state, dsp::MotionLane lane)
    : MotionLaneComponent (state, juce::String (groupOf (lane).prefix), juce::String (groupOf (lane).shortLabel))
{
}

MotionLaneComponent::~MotionLaneComponent()
{
    shapeAttachment.reset();
    depthAttachment.reset();
    rateAttachment.reset();
    enableAttachment.reset();
}

void MotionLaneComponent::setLabel (const juce::String& newLabel)
{
    if (newLabel == label)
        return;

    label = newLabel;
    updateTooltips();
    repaint();
}

void MotionLaneComponent::setCompact (bool shouldBeCompact)
{
    if (shouldBeCompact == compact)
        return;

    compact = shouldBeCompact;
    resized();
    repaint();
}

void MotionLaneComponent::updateTooltips()
{
    enableButton.setTooltip ("Enable or disable " + label + " motion modulation.");
    rateBox.setTooltip ("Choose the host-tempo division for " + label + " motion.");
    depthSlider.setTooltip ("Set " + label + " motion depth.");
    shapeBox.setTooltip ("Choose the LFO shape for " + label + " motion.");
}

void MotionLaneComponent::paint (juce::Graphics& g)
{
    g.setColour (enableButton.getToggleState() ? theme::accentBright : theme::labelWarm);
    g.setFont (makeFont (8.5f, juce::Font::bold));

    if (compact)
        g.drawText (label, juce::Rectangle<int> (0, 8, 34, 12), juce::Justification::centredRight, false);
    else
        g.drawText (label, juce::Rectangle<int> (54, 1, juce::jmax (1, getWidth() - 108), 11),
                    juce::Justification::centred, false);
}

void MotionLaneComponent::resized()
{
    if (compact)
        layOutCompact();
    else
        layOutNormal();
}

void MotionLaneComponent::layOutNormal()
{
    const auto available = juce::jmax (0, getHeight() - 4);
    const auto comboRowHeight = juce::jmin (30, available);
    const auto comboTop = (comboRowHeight - 22) / 2 + 2;

    auto row = juce::Rectangle<int> (0, comboTop, getWidth(), 22);
    placeInSlot (rateBox, row.removeFromLeft (boxWidth), boxWidth, 22);
    placeInSlot (shapeBox, row.removeFromRight (boxWidth), boxWidth, 22);

    enableButton.setBounds (
        juce::Rectangle<int> (buttonSize, buttonSize).withCentre ({ row.getCentreX(), 0 }).withY (12));
    depthSlider.setBounds (4, comboRowHeight + 3, getWidth() - 8, juce::jmax (0, available - comboRowHeight - 2));
}

void MotionLaneComponent::layOutCompact()
{
    auto row = getLocalBounds();
    row.removeFromLeft (42);
    const auto buttonCell = row.removeFromLeft (22);
    enableButton.setBounds (
        juce::Rectangle<int> (buttonSize, buttonSize).withCentre ({ buttonCell.getCentreX(), 0 }).withY (5));
    row.removeFromLeft (6);
    placeInSlot (rateBox, row.removeFromLeft (boxWidth).withY (4), boxWidth, 20);
    row.removeFromLeft (6);
    placeInSlot (shapeBox, row.removeFromLeft (boxWidth).withY (4), boxWidth, 20);
    row.removeFromLeft (8);
    depthSlider.setBounds (row.getX(), 6, row.getWidth(), 16);
}

} // namespace velmora::orlune::ui
