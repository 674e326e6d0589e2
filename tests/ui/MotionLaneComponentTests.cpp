#include "ui/MotionLaneComponent.h"

#include "support/UiTestAccess.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace velmora::orlune::test
{
using namespace ui;
namespace
{

using Bounds = juce::Rectangle<int>;

class UiMotionLane : public ::testing::Test
{
protected:
    OrluneAudioProcessor processor;
    MotionLaneComponent lane { processor.apvts, "mot_sus", "Sus" };
};

TEST_F (UiMotionLane, LaysOutItsControlsAtTheEditorSizes)
{
    struct Case
    {
        int width;
        int height;
        bool compact;
        Bounds rate, shape, enable, depth;
    };

    for (const auto& c :
         { Case { 192, 44, false, { 0, 6, 52, 22 }, { 140, 6, 52, 22 }, { 87, 12, 18, 18 }, { 4, 33, 184, 8 } },
           Case { 320, 44, false, { 0, 6, 52, 22 }, { 268, 6, 52, 22 }, { 151, 12, 18, 18 }, { 4, 33, 312, 8 } },
           Case { 330, 26, true, { 70, 4, 52, 20 }, { 128, 4, 52, 20 }, { 44, 5, 18, 18 }, { 188, 6, 142, 16 } } })
    {
        lane.setCompact (c.compact);
        lane.setSize (c.width, c.height);

        EXPECT_EQ (UiTestAccess::rateBox (lane).getBounds(), c.rate) << c.width;
        EXPECT_EQ (UiTestAccess::shapeBox (lane).getBounds(), c.shape) << c.width;
        EXPECT_EQ (UiTestAccess::enableButton (lane).getBounds(), c.enable) << c.width;
        EXPECT_EQ (UiTestAccess::depthSlider (lane).getBounds(), c.depth) << c.width;
    }
}

TEST_F (UiMotionLane, SwitchingToCompactRelaysAtOnce)
{
    lane.setSize (330, 26);
    lane.setCompact (true);
    EXPECT_EQ (UiTestAccess::rateBox (lane).getBounds(), Bounds (70, 4, 52, 20));
    lane.setCompact (false);
    EXPECT_EQ (UiTestAccess::rateBox (lane).getX(), 0);
}

TEST_F (UiMotionLane, NarrowStripLetsItsBoxesOverlap)
{
    lane.setSize (80, 44);
    EXPECT_GT (UiTestAccess::rateBox (lane).getRight(), UiTestAccess::shapeBox (lane).getX());
    EXPECT_EQ (UiTestAccess::rateBox (lane).getWidth(), 52);
    EXPECT_EQ (UiTestAccess::shapeBox (lane).getWidth(), 52);
}

TEST_F (UiMotionLane, ControlsMoveTheLaneParameters)
{
    UiTestAccess::enableButton (lane).setToggleState (true, juce::sendNotificationSync);
    UiTestAccess::rateBox (lane).setSelectedId (8, juce::sendNotificationSync);
    UiTestAccess::depthSlider (lane).setValue (0.2, juce::sendNotificationSync);
    UiTestAccess::shapeBox (lane).setSelectedId (5, juce::sendNotificationSync);

    EXPECT_EQ (plainValue (processor.apvts, "mot_sus_en"), 1.0f);
    EXPECT_EQ (plainValue (processor.apvts, "mot_sus_rate"), 7.0f);
    EXPECT_NEAR (plainValue (processor.apvts, "mot_sus_depth"), 0.2f, 1.0e-6f);
    EXPECT_EQ (plainValue (processor.apvts, "mot_sus_shape"), 4.0f);
    EXPECT_EQ (plainValue (processor.apvts, "mot_atk_en"), 0.0f);
}

TEST_F (UiMotionLane, ControlsShowTheLaneParameters)
{
    setPlainValue (processor.apvts, "mot_sus_rate", 12.0f);
    setPlainValue (processor.apvts, "mot_sus_shape", 2.0f);

    EXPECT_EQ (UiTestAccess::rateBox (lane).getText(), "1/8D");
    EXPECT_EQ (UiTestAccess::shapeBox (lane).getText(), "Saw");
    EXPECT_EQ (UiTestAccess::rateBox (lane).getNumItems(), 13);
}

TEST_F (UiMotionLane, MissingParametersLeaveWorkingUnattachedControls)
{
    MotionLaneComponent orphan (processor.apvts, "mot_nothing", "X");
    orphan.setSize (192, 44);
    UiTestAccess::enableButton (orphan).setToggleState (true, juce::sendNotificationSync);
    UiTestAccess::rateBox (orphan).setSelectedId (3, juce::sendNotificationSync);

    EXPECT_TRUE (UiTestAccess::enableButton (orphan).getToggleState());
    EXPECT_EQ (UiTestAccess::rateBox (orphan).getText(), "1b");
}

TEST_F (UiMotionLane, RenamingRewritesEveryTooltip)
{
    EXPECT_EQ (UiTestAccess::enableButton (lane).getTooltip(), "Enable or disable Sus motion modulation.");

    lane.setLabel ("Inhrm");
    EXPECT_EQ (UiTestAccess::label (lane), "Inhrm");
    EXPECT_EQ (UiTestAccess::enableButton (lane).getTooltip(), "Enable or disable Inhrm motion modulation.");
    EXPECT_EQ (UiTestAccess::rateBox (lane).getTooltip(), "Choose the host-tempo division for Inhrm motion.");
    EXPECT_EQ (UiTestAccess::depthSlider (lane).getTooltip(), "Set Inhrm motion depth.");
    EXPECT_EQ (UiTestAccess::shapeBox (lane).getTooltip(), "Choose the LFO shape for Inhrm motion.");
}

TEST_F (UiMotionLane, NameIsLitWhileTheLaneIsOn)
{
    lane.setSize (192, 44);

    // The most opaque pixel of the name is drawn in the name's colour.
    const auto nameColour = [this]
    {
        Canvas canvas (192, 44);
        lane.paint (canvas.graphics);
        juce::Colour strongest;
        for (int y = 0; y < 14; ++y)
            for (int x = 54; x < 138; ++x)
                if (canvas.image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                    strongest = canvas.image.getPixelAt (x, y);
        return strongest;
    };

    const auto off = nameColour();
    UiTestAccess::enableButton (lane).setToggleState (true, juce::dontSendNotification);
    const auto on = nameColour();

    EXPECT_NEAR (off.getBlue(), theme::labelWarm.getBlue(), 8);
    EXPECT_NEAR (on.getBlue(), theme::accentBright.getBlue(), 8);
}

} // namespace
} // namespace velmora::orlune::test
