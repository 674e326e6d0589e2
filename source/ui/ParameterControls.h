#pragma once

#include "parameters/ParameterDefinitions.h"
#include "ui/EditorLayout.h"
#include "ui/PhosphorSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The editor's controls bound to one parameter each, and the styling they share. Every label,
// tooltip and option text comes from the parameter catalogue.
namespace velmora::orlune::ui
{

struct UiTestAccess;

/** The catalogue entry of parameterId, which must be in the catalogue. */
const parameters::ParameterDefinition& definitionOf (const juce::String& parameterId);

/** Attaches control to the parameter of state with this identifier; nullptr when state has none,
    which leaves the control working but unattached. */
template <typename Attachment, typename Control>
std::unique_ptr<Attachment> attachIfPresent (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                                             Control& control)
{
    if (auto* parameter = state.getParameter (parameterId))
        return std::make_unique<Attachment> (*parameter, control, state.undoManager);

    return nullptr;
}

/** The catalogue's tooltips on a control and its label. */
void setTooltips (juce::Label& label, juce::SettableTooltipClient& control,
                  const parameters::ParameterDefinition& definition);

/** A small label that lets the pointer through to what lies under it. */
void styleLabel (juce::Label& label, juce::Colour colour, juce::Justification justification);

void styleComboBox (juce::ComboBox& box);

/** A linear slider without a text box, in the accent colours. */
void styleFader (juce::Slider& slider, juce::Slider::SliderStyle style);

/** A knob (or fader) with its label under it, attached to one parameter; it can be pointed at
    another, as the engine knobs are whenever the engine changes. */
class ParameterKnob
{
public:
    ParameterKnob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    /** Shows and moves parameterId from now on: label, tooltips, range and value text. Keeps the
        attachment when the knob is already attached there. */
    void attachTo (const juce::String& parameterId);

    const juce::String& parameterId() const noexcept { return attachedId; }

    void addTo (juce::Component& parent);
    void setBounds (const KnobBounds& bounds);
    void setVisible (bool shouldBeVisible);

    juce::Label label;
    PhosphorSlider slider;

private:
    friend struct UiTestAccess;

    juce::AudioProcessorValueTreeState& state;
    juce::String attachedId;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
};

/** A choice parameter's label and option box. */
class ParameterChoice
{
public:
    ParameterChoice (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    juce::Label label;
    juce::ComboBox box;

private:
    std::unique_ptr<juce::ComboBoxParameterAttachment> attachment;
};

/** An on/off parameter's switch, lettered with the parameter's label. */
class ParameterSwitch
{
public:
    ParameterSwitch (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    juce::ToggleButton button;

private:
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;
};

} // namespace velmora::orlune::ui
