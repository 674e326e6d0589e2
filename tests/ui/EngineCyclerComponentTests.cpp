#include "ui/EngineCyclerComponent.h"

#include "parameters/ParameterDefinitions.h"
#include "support/UiTestAccess.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::orlune::test
{
using namespace ui;
namespace
{

class UiEngineCycler : public ::testing::Test
{
protected:
    UiEngineCycler() { cycler.setSize (440, 54); }

    void tick (int count)
    {
        for (int i = 0; i < count; ++i)
            cycler.timerCallback();
    }

    void releaseAt (float x, float y) { cycler.mouseUp (mouseEventAt (cycler, { x, y })); }

    int selectedEngine() { return static_cast<int> (plainValue (processor.apvts, "syn_engine")); }

    OrluneAudioProcessor processor;
    int cyclePosition = 3;
    EngineCyclerComponent cycler { [this] { return cyclePosition; }, processor.apvts };
};

TEST_F (UiEngineCycler, CycledNodeGlowsUpInSevenTicksWhileCycling)
{
    setPlainValue (processor.apvts, "eng_cycle_en", 1.0f);

    tick (6);
    EXPECT_NEAR (UiTestAccess::glow (cycler, 3), 0.9f, 1.0e-5f);
    tick (1);
    EXPECT_EQ (UiTestAccess::glow (cycler, 3), 1.0f);

    for (const auto node : { 0, 1, 2, 4, 5, 6 })
        EXPECT_EQ (UiTestAccess::glow (cycler, node), 0.0f) << node;
}

TEST_F (UiEngineCycler, GlowFadesOutWhenCyclingStopsOrThePositionMoves)
{
    setPlainValue (processor.apvts, "eng_cycle_en", 1.0f);
    tick (7);

    cyclePosition = 5;
    tick (1);
    EXPECT_NEAR (UiTestAccess::glow (cycler, 3), 0.92f, 1.0e-5f);
    EXPECT_NEAR (UiTestAccess::glow (cycler, 5), 0.15f, 1.0e-5f);

    // With cycling off every node fades, although the cycle position stays where it was.
    setPlainValue (processor.apvts, "eng_cycle_en", 0.0f);
    tick (55);
    EXPECT_GT (UiTestAccess::glow (cycler, 3), 0.0f);
    tick (1);
    EXPECT_EQ (UiTestAccess::glow (cycler, 3), 0.0f);
    EXPECT_EQ (UiTestAccess::glow (cycler, 5), 0.0f);
}

TEST_F (UiEngineCycler, WithoutACyclePositionTheSelectedEngineGlows)
{
    EngineCyclerComponent noPosition ({}, processor.apvts);
    setPlainValue (processor.apvts, "syn_engine", 4.0f);
    setPlainValue (processor.apvts, "eng_cycle_en", 1.0f);

    noPosition.timerCallback();
    EXPECT_NEAR (UiTestAccess::glow (noPosition, 4), 0.15f, 1.0e-6f);
}

TEST_F (UiEngineCycler, ReleaseOnANodeSelectsItsEngine)
{
    // At 440 px the node centres are at x = 119 + 40 j; each hit box is 36 px wide.
    struct Case
    {
        float x;
        float y;
        int engine;
    };

    for (const auto& c : { Case { 119.0f, 18.0f, 0 }, Case { 101.0f, 0.0f, 0 }, Case { 136.9f, 35.9f, 0 },
                           Case { 141.0f, 10.0f, 1 }, Case { 199.0f, 30.0f, 2 }, Case { 376.9f, 5.0f, 6 } })
    {
        setPlainValue (processor.apvts, "syn_engine", 3.0f);
        releaseAt (c.x, c.y);
        EXPECT_EQ (selectedEngine(), c.engine) << c.x << ", " << c.y;
    }
}

TEST_F (UiEngineCycler, ReleaseOutsideTheHitBoxesSelectsNothing)
{
    setPlainValue (processor.apvts, "syn_engine", 3.0f);

    for (const auto& [x, y] : { std::pair { 137.0f, 10.0f },
                                { 140.9f, 10.0f },
                                { 119.0f, 36.0f },
                                { 119.0f, 50.0f },
                                { 119.0f, -1.0f },
                                { 100.9f, 10.0f },
                                { 377.0f, 10.0f } })
    {
        releaseAt (x, y);
        EXPECT_EQ (selectedEngine(), 3) << x << ", " << y;
    }
}

TEST_F (UiEngineCycler, SelectedNodeIsFilledAndOthersOutlined)
{
    setPlainValue (processor.apvts, "syn_engine", 2.0f);
    Canvas canvas (440, 54);
    cycler.paint (canvas.graphics);

    // 9 px left of a node's centre: inside its disc, clear of its letter and of its outline.
    EXPECT_GT (canvas.alphaAt (199 - 9, 18), 0.9f);
    EXPECT_EQ (canvas.alphaAt (239 - 9, 18), 0.0f);
    EXPECT_EQ (canvas.alphaAt (159 - 9, 18), 0.0f);
}

TEST_F (UiEngineCycler, NarrowComponentStartsTheRowLeftOfItsEdge)
{
    cycler.setSize (10, 54);
    setPlainValue (processor.apvts, "syn_engine", 3.0f);

    // cx = 8, so node 4 is centred at x = 8 - 101 + 160 = 67.
    releaseAt (67.0f, 18.0f);
    EXPECT_EQ (selectedEngine(), 4);
}

// The engines' names give today's letters; a generator added to the list gets a letter and a
// colour no earlier node has.
TEST (UiEngineCyclerNodes, EachGeneratorHasALetterAndAColourOfItsOwn)
{
    const auto& names = parameters::findParameter ("syn_engine")->choices;
    EXPECT_EQ (EngineCyclerComponent::nodeLetters (names),
               (std::vector<juce::String> { "N", "I", "F", "W", "A", "R", "C" }));

    auto longer = names;
    longer.push_back ("Noise Gate");
    EXPECT_EQ (EngineCyclerComponent::nodeLetters (longer).back(), "O");

    for (int node = 0; node < 8; ++node)
        for (int earlier = 0; earlier < node; ++earlier)
            EXPECT_NE (theme::engineNode (node), theme::engineNode (earlier)) << node << " and " << earlier;
    EXPECT_EQ (theme::engineNode (0), theme::engineNodes[0]);
}

} // namespace
} // namespace velmora::orlune::test
