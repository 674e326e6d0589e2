#include "ui/PhosphorLookAndFeel.h"

#include "ui/JuceCompat.h"
#include "ui/PhosphorSlider.h"
#include "ui/Theme.h"

#include <cmath>

namespace velmora::orlune::ui
{
namespace
{

constexpr float tooltipWrapWidth = 270.0f;

juce::Font regularFont (float height) { return makeFont (height); }
juce::Font boldFont (float height) { return makeFont (height, juce::Font::bold); }

/** Fill of buttons and toggles: lit, pressed, hovered or idle. */
juce::Colour switchFillColour (const juce::Button& button, bool highlighted, bool down)
{
    if (button.getToggleState())
        return theme::accent;
    if (down)
        return theme::accentMid;
    if (highlighted)
        return theme::controlFill.brighter (0.12f);
    return theme::controlFill;
}

void drawArc (juce::Graphics& g, juce::Point<float> centre, float radius, float startAngle, float endAngle,
              juce::Colour colour, float thickness)
{
    if (radius <= 0.0f)
        return;

    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, startAngle, endAngle, true);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void fillDot (juce::Graphics& g, juce::Point<float> centre, float diameter)
{
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}

juce::StringArray wrapTooltipText (const juce::String& text, const juce::Font& font, float maximumWidth)
{
    juce::StringArray tokens;
    tokens.addTokens (text, " ", "");

    juce::StringArray lines;
    juce::String currentLine;

    for (const auto& token : tokens)
    {
        if (currentLine.isEmpty())
        {
            currentLine = token;
            continue;
        }

        const auto candidate = currentLine + " " + token;

        if (glyphWidth (font, candidate) > maximumWidth)
        {
            lines.add (currentLine);
            currentLine = token;
        }
        else
        {
            currentLine = candidate;
        }
    }

    if (currentLine.isNotEmpty())
        lines.add (currentLine);

    if (lines.isEmpty())
        lines.add (text);

    return lines;
}

/** Sizes of a rotary knob, from its available area and style. */
struct KnobGeometry
{
    juce::Point<float> centre;
    float diameter = 0.0f;
    float knobRadius = 0.0f;
    float arcRadius = 0.0f;
    float trailRadius = 0.0f;
    bool large = false;

    float left() const { return centre.x - knobRadius; }
    float top() const { return centre.y - knobRadius; }
    juce::Rectangle<float> body() const { return { left(), top(), diameter, diameter }; }
    float pick (float largeValue, float standardValue) const { return large ? largeValue : standardValue; }
};

KnobGeometry knobGeometry (int x, int y, int width, int height, bool large)
{
    const auto innerWidth = static_cast<float> (juce::jmax (0, width - 14));
    const auto innerHeight = static_cast<float> (juce::jmax (0, height - 10));
    const auto shortSide = juce::jmin (innerWidth, innerHeight);

    KnobGeometry knob;
    knob.large = large;
    knob.centre = { static_cast<float> (x) + 7.0f + innerWidth / 2.0f,
                    static_cast<float> (y) + 5.0f + innerHeight / 2.0f };
    knob.diameter = large ? juce::jmin (0.62f * shortSide, 48.0f) : juce::jmin (shortSide / 2.0f, 34.0f);
    knob.knobRadius = knob.diameter / 2.0f;
    knob.arcRadius = knob.knobRadius + knob.pick (9.0f, 7.0f);
    knob.trailRadius = knob.knobRadius + knob.pick (5.0f, 4.0f);
    return knob;
}

void drawScaleTicks (juce::Graphics& g, const KnobGeometry& knob, float startAngle, float endAngle)
{
    constexpr int lastTick = 28;

    for (int i = 0; i <= lastTick; ++i)
    {
        const auto angle =
            startAngle + (static_cast<float> (i) / static_cast<float> (lastTick)) * (endAngle - startAngle);
        const auto major = i % 4 == 0;
        g.setColour (theme::mutedText.withAlpha (major ? 0.24f : 0.13f));
        g.drawLine ({ knob.centre.getPointOnCircumference (knob.arcRadius + 2.5f, angle),
                      knob.centre.getPointOnCircumference (knob.arcRadius + 6.0f, angle) },
                    major ? 1.1f : 0.8f);
    }
}

void drawKnobBody (juce::Graphics& g, const KnobGeometry& knob)
{
    const auto left = knob.left();
    const auto top = knob.top();
    const auto d = knob.diameter;

    g.setColour (juce::Colours::black.withAlpha (knob.pick (0.44f, 0.36f)));
    fillDot (g, knob.centre.translated (0.0f, knob.pick (2.2f, 1.6f)), d + knob.pick (6.0f, 4.0f));

    juce::ColourGradient bodyGradient (theme::knobBodyLight, left + 0.34f * d, top + 0.16f * d, theme::knobBodyDark,
                                       left + 0.64f * d, top + d, false);
    bodyGradient.addColour (0.54, theme::knobBodyMid);
    g.setGradientFill (bodyGradient);
    g.fillEllipse (knob.body());

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (knob.pick (0.18f, 0.13f)), left + 0.3f * d,
                                             top + 0.18f * d, juce::Colours::transparentWhite, left + 0.72f * d,
                                             top + d, false));
    const auto sheenInset = 0.08f * knob.knobRadius;
    const auto sheenDiameter = juce::jmax (0.0f, d - 0.16f * knob.knobRadius);
    g.fillEllipse (left + sheenInset, top + sheenInset, sheenDiameter, sheenDiameter);

    g.setColour (juce::Colours::black.withAlpha (0.64f));
    g.drawEllipse (knob.body(), knob.pick (2.2f, 1.6f));
    const auto innerDiameter = juce::jmax (0.0f, d - 2.6f);
    g.setColour (juce::Colours::white.withAlpha (knob.pick (0.08f, 0.06f)));
    g.drawEllipse (left + 1.3f, top + 1.3f, innerDiameter, innerDiameter, 1.0f);
}

void drawTrail (juce::Graphics& g, const KnobGeometry& knob, const PhosphorSlider& slider, float startAngle,
                float endAngle, juce::Colour valueColour, double now)
{
    for (const auto& point : slider.getTrail())
    {
        if (! PhosphorSlider::isTrailPointVisible (point, now))
            continue;

        const auto fade = static_cast<float> (1.0 - (now - point.timeMs) / PhosphorSlider::trailFadeMs);
        const auto angle = startAngle + juce::jlimit (0.0f, 1.0f, point.proportion) * (endAngle - startAngle);
        g.setColour (valueColour.withAlpha (0.55f * fade));
        fillDot (g, knob.centre.getPointOnCircumference (knob.trailRadius, angle), 1.0f + 1.3f * fade);
    }
}

void drawNeedleAndTip (juce::Graphics& g, const KnobGeometry& knob, float valueAngle)
{
    const juce::Line<float> needle (knob.centre.getPointOnCircumference (0.24f * knob.knobRadius, valueAngle),
                                    knob.centre.getPointOnCircumference (0.7f * knob.knobRadius, valueAngle));
    g.setColour (juce::Colours::black.withAlpha (0.52f));
    g.drawLine ({ needle.getStart().translated (0.9f, 1.0f), needle.getEnd().translated (0.9f, 1.0f) },
                knob.pick (3.2f, 2.5f));
    g.setColour (theme::text.withAlpha (0.86f));
    g.drawLine (needle, knob.pick (2.2f, 1.7f));

    const auto tip = knob.centre.getPointOnCircumference (knob.arcRadius, valueAngle);
    g.setColour (theme::background.withAlpha (0.86f));
    fillDot (g, tip, knob.pick (6.6f, 5.4f));
    g.setColour (theme::text);
    fillDot (g, tip, knob.pick (3.8f, 3.2f));
}

} // namespace

float glyphWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

void PhosphorLookAndFeel::setClock (Clock newClock) { clock = std::move (newClock); }

PhosphorLookAndFeel::PhosphorLookAndFeel()
{
    setColour (juce::Slider::textBoxTextColourId, theme::text);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::textColourId, theme::mutedText);
}

void PhosphorLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, static_cast<float> (juce::jmax (0, button.getWidth() - 1)),
                                              static_cast<float> (juce::jmax (0, button.getHeight() - 1)));
    g.setColour (switchFillColour (button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown));

    if (area.getWidth() <= 22.0f && area.getHeight() <= 22.0f)
    {
        g.fillEllipse (area);
        g.setColour (juce::Colours::white.withAlpha (0.58f));
        g.drawEllipse (area, 0.75f);
        return;
    }

    g.fillRoundedRectangle (area, 3.0f);
    g.setColour ((button.getToggleState() ? theme::accent : theme::panelOutline).withAlpha (0.95f));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
}

juce::Font PhosphorLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return boldFont (buttonHeight > 20 ? 11.0f : 9.0f);
}

void PhosphorLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const auto isOn = button.getToggleState();
    const auto circle = juce::Rectangle<float> (18.0f, 18.0f)
                            .withCentre ({ static_cast<float> (width - 12), static_cast<float> (height / 2) });

    g.setColour (switchFillColour (button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown));
    g.fillEllipse (circle);
    g.setColour (juce::Colours::white.withAlpha (0.88f));
    g.drawEllipse (circle, 1.0f);

    const auto& text = button.getButtonText();
    g.setFont (boldFont (10.0f));
    g.setColour (isOn ? theme::background : theme::labelWarm);
    g.drawText (text.substring (0, 1), circle.toNearestInt(), juce::Justification::centred, false);

    g.setFont (boldFont (11.0f));
    g.setColour (theme::labelWarm);
    g.drawText (text, juce::Rectangle<int> (0, 0, juce::jmax (0, width - 28), height),
                juce::Justification::centredRight, false);
}

juce::Font PhosphorLookAndFeel::getPopupMenuFont() { return regularFont (10.5f); }

void PhosphorLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                        juce::ComboBox& box)
{
    const auto area =
        juce::Rectangle<float> (0.5f, 0.5f, static_cast<float> (width - 1), static_cast<float> (height - 1));
    g.setColour (isButtonDown ? theme::accentMid : box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);

    const auto ax = static_cast<float> (width) - 10.0f;
    const auto cy = static_cast<float> (height) * 0.5f;
    juce::Path arrow;
    arrow.startNewSubPath (ax - 4.0f, cy - 2.0f);
    arrow.lineTo (ax, cy + 2.0f);
    arrow.lineTo (ax + 4.0f, cy - 2.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.strokePath (arrow, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font PhosphorLookAndFeel::getComboBoxFont (juce::ComboBox&) { return regularFont (10.5f); }

void PhosphorLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (5, 1, juce::jmax (1, box.getWidth() - 18), box.getHeight() - 2);

    const auto font = regularFont (10.5f);
    if (label.getFont() != font)
        label.setFont (font);

    label.setJustificationType (juce::Justification::centredLeft);
}

void PhosphorLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPosition, float rotaryStartAngle, float rotaryEndAngle,
                                            juce::Slider& slider)
{
    const auto* phosphorSlider = dynamic_cast<const PhosphorSlider*> (&slider);
    const auto large = phosphorSlider != nullptr && phosphorSlider->getKnobStyle() == KnobStyle::Large;
    const auto knob = knobGeometry (x, y, width, height, large);
    const auto valueAngle =
        rotaryStartAngle + juce::jlimit (0.0f, 1.0f, sliderPosition) * (rotaryEndAngle - rotaryStartAngle);
    const auto valueColour = slider.findColour (juce::Slider::rotarySliderFillColourId);

    if (large)
        drawScaleTicks (g, knob, rotaryStartAngle, rotaryEndAngle);

    drawKnobBody (g, knob);
    drawArc (g, knob.centre, knob.arcRadius, rotaryStartAngle, rotaryEndAngle, theme::accentDim,
             knob.pick (2.6f, 2.1f));

    if (sliderPosition > 0.001f)
        drawArc (g, knob.centre, knob.arcRadius, rotaryStartAngle, valueAngle, valueColour, knob.pick (3.4f, 2.8f));

    if (phosphorSlider != nullptr)
        drawTrail (g, knob, *phosphorSlider, rotaryStartAngle, rotaryEndAngle, valueColour,
                   clock ? clock() : juce::Time::getMillisecondCounterHiRes());

    drawNeedleAndTip (g, knob, valueAngle);
}

juce::Rectangle<int> PhosphorLookAndFeel::getTooltipBounds (const juce::String& tipText,
                                                            juce::Point<int> screenPosition,
                                                            juce::Rectangle<int> parentArea)
{
    const auto font = regularFont (11.0f);
    const auto lines = wrapTooltipText (tipText, font, tooltipWrapWidth);

    auto textWidth = 0.0f;
    for (const auto& line : lines)
        textWidth = juce::jmax (textWidth, glyphWidth (font, line));

    const auto w = static_cast<int> (std::ceil (textWidth)) + 20;
    const auto h = static_cast<int> (std::ceil (font.getHeight() * static_cast<float> (lines.size()) + 14.0f));

    auto x = screenPosition.x > parentArea.getX() + parentArea.getWidth() / 2 ? screenPosition.x - w - 12
                                                                              : screenPosition.x + 18;
    auto y = screenPosition.y > parentArea.getY() + parentArea.getHeight() / 2 ? screenPosition.y - h - 8
                                                                               : screenPosition.y + 10;

    x = x < parentArea.getX() ? parentArea.getX()
                              : juce::jmin (x, parentArea.getX() + juce::jmax (0, parentArea.getWidth() - w));
    y = y < parentArea.getY() ? parentArea.getY()
                              : juce::jmin (y, parentArea.getY() + juce::jmax (0, parentArea.getHeight() - h));

    return { x, y, juce::jmin (w, parentArea.getWidth()), juce::jmin (h, parentArea.getHeight()) };
}

void PhosphorLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, static_cast<float> (juce::jmax (0, width - 1)),
                                              static_cast<float> (juce::jmax (0, height - 1)));
    g.setColour (theme::background.withAlpha (0.88f));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (theme::accentDim.withAlpha (0.75f));
    g.drawRoundedRectangle (area, 3.0f, 1.0f);

    const auto font = regularFont (11.0f);
    const auto lineHeight = static_cast<int> (std::ceil (font.getHeight()));
    const auto lines = wrapTooltipText (text, font, tooltipWrapWidth);
    g.setFont (font);
    g.setColour (theme::text.withAlpha (0.86f));

    for (int k = 0; k < lines.size(); ++k)
        g.drawText (lines[k], juce::Rectangle<int> (10, 7 + k * lineHeight, juce::jmax (1, width - 20), lineHeight),
                    juce::Justification::centredLeft, false);
}

void drawTextWithGlow (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                       juce::Justification justification, const juce::Font& font, juce::Colour colour)
{
    static constexpr float haloOffsets[6][2] { { -1.0f, 0.0f }, { 1.0f, 0.0f },   { 0.0f, -1.0f },
                                               { 0.0f, 1.0f },  { -0.7f, -0.7f }, { 0.7f, 0.7f } };
    const auto drawAt = [&] (float dx, float dy)
    {
        const auto moved = area.translated (dx, dy);
        const juce::Rectangle<int> box (juce::roundToInt (moved.getX()), juce::roundToInt (moved.getY()),
                                        juce::roundToInt (moved.getWidth()), juce::roundToInt (moved.getHeight()));
        g.drawFittedText (text, box, justification, 1);
    };

    g.setFont (font);
    g.setColour (colour.withAlpha (0.08f));
    for (const auto& offset : haloOffsets)
        drawAt (offset[0], offset[1]);

    g.setColour (colour);
    drawAt (0.0f, 0.0f);
}

void drawSectionHeader (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& title)
{
    const auto titleWidth = juce::jmax (70.0f, 8.0f * static_cast<float> (title.length()) + 20.0f);
    const auto halfWidth = titleWidth / 2.0f;
    const auto bounds = area.toFloat();
    const auto cx = bounds.getCentreX();
    const auto cy = bounds.getCentreY();

    g.setColour (theme::accentDim.withAlpha (0.9f));
    g.drawLine (bounds.getX(), cy, cx - halfWidth - 8.0f, cy, 1.0f);
    g.drawLine (cx + halfWidth + 8.0f, cy, bounds.getRight(), cy, 1.0f);

    drawTextWithGlow (g, { cx - halfWidth, bounds.getY(), 2.0f * halfWidth, bounds.getHeight() }, title,
                      juce::Justification::centred, boldFont (11.0f), theme::text);
}

} // namespace velmora::orlune::ui
