#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace velmora::orlune::ui
{

/** The phosphor look: glowing rotary knobs with fading trails, round or rounded buttons, toggles
    with a lettered switch, dark combo boxes and word-wrapped tooltips. Everything else is drawn by
    juce::LookAndFeel_V4. Keeps no state between calls; the trails fade by a clock that can be
    fixed, so a picture of the same state draws the same pixels. */
class PhosphorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Milliseconds on the scale of juce::Time::getMillisecondCounterHiRes, which is the default. */
    using Clock = std::function<double()>;

    PhosphorLookAndFeel();

    void setClock (Clock newClock);

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosition,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    Clock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhosphorLookAndFeel)
};

/** Single-line text with a soft halo: six faint offset copies under the text itself. */
void drawTextWithGlow (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                       juce::Justification justification, const juce::Font& font, juce::Colour colour);

/** A centred, glowing title between two horizontal rules. */
void drawSectionHeader (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title);

/** Width of the glyphs of text laid out on one line, whitespace included. */
float glyphWidth (const juce::Font& font, const juce::String& text);

} // namespace velmora::orlune::ui
