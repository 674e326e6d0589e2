#include "ui/PhosphorSlider.h"

#include "parameters/ParameterDefinitions.h"
#include "ui/Theme.h"

#include <algorithm>

namespace velmora::orlune::ui
{

PhosphorSlider::PhosphorSlider() : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow)
{
    setTextBoxStyle (juce::Slider::TextBoxBelow, false, 76, 16);
    // Angles run clockwise from twelve o'clock: the travel goes from 7:30 over the top to 4:30,
    // the gap sits at the bottom and a centred value points straight up.
    setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    setColour (juce::Slider::rotarySliderFillColourId, theme::accent);
    setColour (juce::Slider::rotarySliderOutlineColourId, theme::accentDim);
    setColour (juce::Slider::thumbColourId, theme::text);
    setColour (juce::Slider::textBoxTextColourId, theme::text);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
}

void PhosphorSlider::mouseDown (const juce::MouseEvent& event)
{
    juce::Slider::mouseDown (event);
    recordTrailPoint();
}

void PhosphorSlider::mouseDrag (const juce::MouseEvent& event)
{
    juce::Slider::mouseDrag (event);
    recordTrailPoint();
}

void PhosphorSlider::mouseUp (const juce::MouseEvent& event)
{
    juce::Slider::mouseUp (event);
    recordTrailPoint();
}

void PhosphorSlider::timerCallback() { updateTrailAnimation (juce::Time::getMillisecondCounterHiRes()); }

void PhosphorSlider::recordTrailPoint() { recordTrailPoint (juce::Time::getMillisecondCounterHiRes()); }

void PhosphorSlider::recordTrailPoint (double nowMs)
{
    if (nowMs - lastTrailTime < minimumTrailIntervalMs)
        return;

    trail[trailWriteIndex] = { static_cast<float> (valueToProportionOfLength (getValue())), nowMs };
    lastTrailTime = nowMs;
    trailWriteIndex = (trailWriteIndex + 1) % trailLength;
    startTimer (trailTimerIntervalMs);
    repaint();
}

void PhosphorSlider::updateTrailAnimation (double nowMs)
{
    // A fresh point is hidden for its first 20 ms, so the timer must outlast that stage: it runs
    // while any point is younger than the fade time, and repaints only while one is visible.
    const auto isYoung = [nowMs] (const TrailPoint& point) { return nowMs - point.timeMs < trailFadeMs; };
    const auto isVisible = [nowMs] (const TrailPoint& point) { return isTrailPointVisible (point, nowMs); };

    if (std::any_of (trail.begin(), trail.end(), isVisible))
        repaint();

    if (! std::any_of (trail.begin(), trail.end(), isYoung))
        stopTimer();
}

void PhosphorSlider::setKnobStyle (KnobStyle newStyle)
{
    if (knobStyle == newStyle)
        return;

    knobStyle = newStyle;
    repaint();
}

bool PhosphorSlider::isTrailPointVisible (const TrailPoint& point, double nowMs) noexcept
{
    const auto age = nowMs - point.timeMs;
    return age > trailHiddenBelowMs && age < trailFadeMs;
}

void applySliderFormatting (PhosphorSlider& slider, const juce::String& parameterId)
{
    static const juce::StringArray largeKnobIds { "attack", "sustain", "dry_wet", "output_gain" };
    slider.setKnobStyle (largeKnobIds.contains (parameterId) ? KnobStyle::Large : KnobStyle::Standard);

    if (const auto* definition = parameters::findParameter (parameterId.toStdString()))
    {
        const auto displayKind = definition->displayKind;
        slider.textFromValueFunction = [displayKind] (double value)
        { return parameters::formatValue (displayKind, static_cast<float> (value)); };
    }
    else
    {
        slider.textFromValueFunction = nullptr;
    }

    slider.updateText();
}

} // namespace velmora::orlune::ui
