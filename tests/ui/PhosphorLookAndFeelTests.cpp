#include "ui/PhosphorLookAndFeel.h"

#include "support/UiTestAccess.h"
#include "ui/JuceCompat.h"
#include "ui/PhosphorSlider.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::orlune::test
{
using namespace ui;
namespace
{

const juce::Rectangle<int> largeParent { 0, 0, 1000, 1000 };

/** A word of capital Ws at least minimumWidth wide in the tooltip font. */
juce::String wordAtLeast (float minimumWidth)
{
    juce::String word ("W");
    while (glyphWidth (makeFont (11.0f), word) < minimumWidth)
        word << "W";
    return word;
}

TEST (PhosphorLookAndFeel, TextButtonFontIsBoldAndShrinksForLowButtons)
{
    PhosphorLookAndFeel lookAndFeel;
    juce::TextButton button;

    for (const auto& [height, expectedFontHeight] :
         { std::pair { 21, 11.0f }, { 40, 11.0f }, { 20, 9.0f }, { 12, 9.0f } })
    {
        const auto font = lookAndFeel.getTextButtonFont (button, height);
        EXPECT_FLOAT_EQ (font.getHeight(), expectedFontHeight) << "button height " << height;
        EXPECT_TRUE (font.isBold());
    }
}

TEST (PhosphorLookAndFeel, ComboBoxTextSitsLeftOfTheArrow)
{
    PhosphorLookAndFeel lookAndFeel;
    juce::ComboBox box;
    juce::Label label;

    box.setSize (120, 24);
    lookAndFeel.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (5, 1, 102, 22));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 10.5f);
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);

    box.setSize (10, 20);
    lookAndFeel.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (5, 1, 1, 18));
}

TEST (PhosphorLookAndFeel, EmptyTooltipIsOneEmptyLine)
{
    PhosphorLookAndFeel lookAndFeel;
    const auto bounds = lookAndFeel.getTooltipBounds ({}, { 100, 100 }, largeParent);
    EXPECT_EQ (
        bounds,
        juce::Rectangle<int> (118, 110, 20, static_cast<int> (std::ceil (makeFont (11.0f).getHeight() + 14.0f))));
}

TEST (PhosphorLookAndFeel, TooltipOpensAwayFromTheNearestParentEdges)
{
    PhosphorLookAndFeel lookAndFeel;
    const juce::String tip ("Short tip");
    const auto size = lookAndFeel.getTooltipBounds (tip, { 100, 100 }, largeParent);

    // Left of and above the centre: below right of the pointer.
    EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, { 100, 100 }, largeParent).getPosition(),
               juce::Point<int> (118, 110));
    // Right of and below the centre: above left of the pointer.
    EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, { 900, 800 }, largeParent).getPosition(),
               juce::Point<int> (900 - size.getWidth() - 12, 800 - size.getHeight() - 8));
    // Exactly on the centre counts as left / above.
    EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, { 500, 500 }, largeParent).getPosition(),
               juce::Point<int> (518, 510));
}

TEST (PhosphorLookAndFeel, TooltipWrapsWordsGreedilyAtTheMaximumWidth)
{
    PhosphorLookAndFeel lookAndFeel;
    const auto lineHeight = makeFont (11.0f).getHeight();
    const auto heightFor = [lineHeight] (int lines)
    { return static_cast<int> (std::ceil (lineHeight * static_cast<float> (lines) + 14.0f)); };

    const auto half = wordAtLeast (120.0f);
    ASSERT_LE (glyphWidth (makeFont (11.0f), half + " " + half), 270.0f);
    EXPECT_EQ (lookAndFeel.getTooltipBounds (half + " " + half, { 0, 0 }, largeParent).getHeight(), heightFor (1));
    EXPECT_EQ (lookAndFeel.getTooltipBounds (half + " " + half + " " + half, { 0, 0 }, largeParent).getHeight(),
               heightFor (2));

    // A single word wider than the limit stays whole on its own line.
    const auto wide = wordAtLeast (300.0f);
    const auto wideWidth = static_cast<int> (std::ceil (glyphWidth (makeFont (11.0f), wide)));
    const auto wideTip = lookAndFeel.getTooltipBounds ("a " + wide + " b", { 0, 0 }, largeParent);
    EXPECT_EQ (wideTip.getWidth(), wideWidth + 20);
    EXPECT_EQ (wideTip.getHeight(), heightFor (3));
}

TEST (PhosphorLookAndFeel, TooltipIsKeptInsideTheParentArea)
{
    PhosphorLookAndFeel lookAndFeel;
    const auto wide = wordAtLeast (300.0f);
    const juce::Rectangle<int> parent (50, 40, 200, 20);

    const auto bounds = lookAndFeel.getTooltipBounds (wide, { 60, 45 }, parent);
    EXPECT_EQ (bounds, juce::Rectangle<int> (50, 40, 200, 20));

    const auto small = lookAndFeel.getTooltipBounds ("x", { 240, 45 }, { 0, 0, 250, 300 });
    EXPECT_LE (small.getRight(), 250);
    EXPECT_GE (small.getX(), 0);
}

TEST (PhosphorLookAndFeel, SmallButtonsAreRoundAndLargerOnesRounded)
{
    PhosphorLookAndFeel lookAndFeel;

    // The pixel at (2, 2) lies outside the circle but inside the rounded rectangle.
    for (const auto& [width, height, isCircle] :
         { std::tuple { 23, 23, true }, { 22, 22, true }, { 24, 23, false }, { 23, 24, false } })
    {
        juce::TextButton button;
        button.setSize (width, height);
        Canvas canvas (width, height);
        lookAndFeel.drawButtonBackground (canvas.graphics, button, juce::Colours::red, false, false);

        EXPECT_EQ (canvas.alphaAt (2, 2) == 0.0f, isCircle) << width << " x " << height;
        EXPECT_GT (canvas.alphaAt (width / 2, height / 2), 0.9f);
    }
}

TEST (PhosphorLookAndFeel, KnobShowsTheValueArcOnlyAboveItsMinimum)
{
    PhosphorLookAndFeel lookAndFeel;
    PhosphorSlider slider;
    const auto [start, end, stops] = slider.getRotaryParameters();

    // A standard knob in 100 x 100 has its centre at (50, 50) and its arc at radius 24, so the
    // top of the arc (twelve o'clock, half of the travel) covers pixel (50, 26).
    const auto redAtTopOfArc = [&, start = start, end = end] (float position)
    {
        Canvas canvas (100, 100);
        lookAndFeel.drawRotarySlider (canvas.graphics, 0, 0, 100, 100, position, start, end, slider);
        return canvas.image.getPixelAt (50, 26).getRed();
    };

    EXPECT_EQ (redAtTopOfArc (0.0f), theme::accentDim.getRed());
    EXPECT_EQ (redAtTopOfArc (0.001f), theme::accentDim.getRed());
    EXPECT_EQ (redAtTopOfArc (0.4f), theme::accentDim.getRed());
    EXPECT_EQ (redAtTopOfArc (0.6f), theme::accent.getRed());
    EXPECT_EQ (redAtTopOfArc (1.0f), theme::accent.getRed());
}

TEST (PhosphorLookAndFeel, KnobTravelsFromSevenThirtyOverTheTopToFourThirty)
{
    PhosphorLookAndFeel lookAndFeel;
    PhosphorSlider slider;
    const auto [start, end, stops] = slider.getRotaryParameters();
    EXPECT_TRUE (stops);

    // The tip is a dot of the text colour on the arc (radius 24 around (50, 50) for a standard knob
    // in 100 x 100); the needle points the same way from the centre, 4 to 12 px out. The clock
    // angle is in degrees clockwise from twelve o'clock; 270 degrees of travel.
    for (const auto& [position, clock, degrees] : { std::tuple { 0.0f, "7:30", 225.0f },
                                                    { 1.0f / 6.0f, "9:00", 270.0f },
                                                    { 0.5f, "12:00", 360.0f },
                                                    { 5.0f / 6.0f, "3:00", 450.0f },
                                                    { 1.0f, "4:30", 495.0f } })
    {
        Canvas canvas (100, 100);
        lookAndFeel.drawRotarySlider (canvas.graphics, 0, 0, 100, 100, position, start, end, slider);
        const auto angle = juce::degreesToRadians (degrees);
        const auto at = [&canvas, angle = angle] (float radius)
        {
            return canvas.image.getPixelAt (juce::roundToInt (50.0f + radius * std::sin (angle)),
                                            juce::roundToInt (50.0f - radius * std::cos (angle)));
        };

        EXPECT_EQ (at (24.0f), theme::text) << clock;
        EXPECT_GT (at (9.0f).getBrightness(), at (-9.0f).getBrightness() + 0.15f) << clock << ": the needle";
    }
}

TEST (PhosphorLookAndFeel, LargeKnobsDrawAWiderArc)
{
    PhosphorLookAndFeel lookAndFeel;
    PhosphorSlider slider;
    const auto [start, end, stops] = slider.getRotaryParameters();

    // In 100 x 100 a large knob has D = 48 and its arc at radius 33, a standard one at radius 24.
    const auto alphaAtTop = [&, start = start, end = end] (KnobStyle style, int y)
    {
        slider.setKnobStyle (style);
        Canvas canvas (100, 100);
        lookAndFeel.drawRotarySlider (canvas.graphics, 0, 0, 100, 100, 1.0f, start, end, slider);
        return canvas.alphaAt (50, y);
    };

    EXPECT_GT (alphaAtTop (KnobStyle::Large, 50 - 33), 0.9f);
    EXPECT_EQ (alphaAtTop (KnobStyle::Standard, 50 - 33), 0.0f);
    EXPECT_GT (alphaAtTop (KnobStyle::Standard, 50 - 24), 0.9f);
}

TEST (PhosphorLookAndFeel, SectionHeaderRulesStopBeforeTheTitleBox)
{
    // In a 300 px area the title box is centred on x = 150; rules end 8 px before it.
    for (const auto& [title, ruleEnd] : { std::pair { "ENV", 107 }, { "REFINE", 107 }, { "TRANSIENTCORE", 80 } })
    {
        Canvas canvas (300, 18);
        drawSectionHeader (canvas.graphics, { 0, 0, 300, 18 }, title);

        EXPECT_GT (canvas.alphaAt (ruleEnd - 4, 8), 0.0f) << title;
        EXPECT_EQ (canvas.alphaAt (ruleEnd + 3, 8), 0.0f) << title;
        EXPECT_GT (canvas.alphaAt (300 - ruleEnd + 3, 8), 0.0f) << title;
    }
}

} // namespace
} // namespace velmora::orlune::test
