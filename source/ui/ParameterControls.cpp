#include "ui/ParameterControls.h"

#include "ui/JuceCompat.h"
#include "ui/Theme.h"

namespace velmora::orlune::ui
{

const parameters::ParameterDefinition& definitionOf (const juce::String& parameterId)
{
    return *parameters::findParameter (parameterId.toStdString());
}

void setTooltips (juce::Label& label, juce::SettableTooltipClient& control,
                  const parameters::ParameterDefinition& definition)
{
    control.setTooltip (juce::String (definition.tooltip));
    label.setTooltip (juce::String (definition.labelTooltip.empty() ? definition.tooltip : definition.labelTooltip));
}

void styleLabel (juce::Label& label, juce::Colour colour, juce::Justification justification)
{
    const auto font = makeFont (10.0f);
    if (label.getFont() != font)
        label.setFont (font);

    label.setColour (juce::Label::textColourId, colour);
    label.setJustificationType (justification);
    label.setInterceptsMouseClicks (false, false);
}

void styleComboBox (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, theme::controlFill);
    box.setColour (juce::ComboBox::outlineColourId, theme::accentDim);
    box.setColour (juce::ComboBox::textColourId, theme::labelWarm);
    box.setColour (juce::ComboBox::arrowColourId, theme::accent);
}

void styleFader (juce::Slider& slider, juce::Slider::SliderStyle style)
{
    slider.setSliderStyle (style);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour (juce::Slider::trackColourId, theme::accent.withAlpha (0.78f));
    slider.setColour (juce::Slider::backgroundColourId, theme::accentDim);
    slider.setColour (juce::Slider::thumbColourId, theme::text);
}

//==============================================================================
ParameterKnob::ParameterKnob (juce::AudioProcessorValueTreeState& parameterState, const juce::String& parameterId)
    : state (parameterState)
{
    styleLabel (label, theme::labelWarm, juce::Justification::centred);
    attachTo (parameterId);
}

void ParameterKnob::attachTo (const juce::String& parameterId)
{
    const auto& definition = definitionOf (parameterId);
    label.setText (juce::String (definition.shortLabel), juce::dontSendNotification);
    setTooltips (label, slider, definition);

    if (attachedId == parameterId && attachment != nullptr)
        return;

    attachment.reset();
    attachedId = parameterId;
    applySliderFormatting (slider, parameterId);
    attachment = attachIfPresent<juce::SliderParameterAttachment> (state, parameterId, slider);
}

void ParameterKnob::addTo (juce::Component& parent)
{
    parent.addAndMakeVisible (label);
    parent.addAndMakeVisible (slider);
}

void ParameterKnob::setBounds (const KnobBounds& bounds)
{
    slider.setBounds (bounds.knob);
    label.setBounds (bounds.label);
}

void ParameterKnob::setVisible (bool shouldBeVisible)
{
    label.setVisible (shouldBeVisible);
    slider.setVisible (shouldBeVisible);
}

//==============================================================================
ParameterChoice::ParameterChoice (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    const auto& definition = definitionOf (parameterId);
    styleLabel (label, theme::labelWarm, juce::Justification::centredLeft);
    label.setText (juce::String (definition.shortLabel), juce::dontSendNotification);

    const auto& items = parameters::displayChoices (definition);
    for (size_t i = 0; i < items.size(); ++i)
        box.addItem (juce::String (items[i]), static_cast<int> (i) + 1);

    styleComboBox (box);
    setTooltips (label, box, definition);
    attachment = attachIfPresent<juce::ComboBoxParameterAttachment> (state, parameterId, box);
}

//==============================================================================
ParameterSwitch::ParameterSwitch (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    const auto& definition = definitionOf (parameterId);
    button.setButtonText (juce::String (definition.shortLabel));
    button.setColour (juce::ToggleButton::textColourId, theme::text);
    button.setColour (juce::ToggleButton::tickColourId, theme::accent);
    button.setColour (juce::ToggleButton::tickDisabledColourId, theme::mutedText);
    button.setTooltip (juce::String (definition.tooltip));
    attachment = attachIfPresent<juce::ButtonParameterAttachment> (state, parameterId, button);
}

} // namespace velmora::orlune::ui
