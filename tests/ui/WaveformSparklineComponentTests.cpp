#include "ui/WaveformSparklineComponent.h"

#include "support/UiTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velmora::orlune::test
{
using namespace ui;
namespace
{

using Snapshot = std::array<float, WaveformSparklineComponent::numPoints>;

Snapshot filled (float value)
{
    Snapshot snapshot;
    snapshot.fill (value);
    return snapshot;
}

class UiSparkline : public ::testing::Test
{
protected:
    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            meter.timerCallback();
    }

    /** Rows (1 = bottom) of column j that are lit, read back from the painted image at the
        cells' centres. */
    std::vector<int> litRows (int column)
    {
        const auto width = meter.getWidth();
        const auto height = meter.getHeight();
        Canvas canvas (width, height);
        meter.paint (canvas.graphics);

        const auto columnPitch = static_cast<float> (width - 4 - 22 - 2) / 58.0f;
        const auto rowPitch = static_cast<float> (height - 4 - 2) / 15.0f;
        const auto x =
            static_cast<int> (25.0f + static_cast<float> (column) * columnPitch + 0.8f + (columnPitch - 1.6f) / 2.0f);

        std::vector<int> rows;
        for (int row = 1; row <= 15; ++row)
        {
            const auto y = static_cast<int> (static_cast<float> (height - 6) + 4.0f
                                             - static_cast<float> (row) * rowPitch + (rowPitch - 1.0f) / 2.0f);
            if (canvas.alphaAt (x, y) > 0.0f)
                rows.push_back (row);
        }
        return rows;
    }

    int paintedCells (int column)
    {
        const auto rows = litRows (column);
        return rows.empty() || rows.back() == static_cast<int> (rows.size()) ? static_cast<int> (rows.size()) : -1;
    }

    Snapshot input {};
    float activity = 0.0f;
    WaveformSparklineComponent meter { "IN", [this] { return input; }, juce::Colours::white,
                                       [this] { return activity; }, juce::Colours::green };
};

TEST_F (UiSparkline, SteadyFullScaleFillsTheTaperedBars)
{
    meter.setSize (188, 82);
    input = filled (-1.0f);
    tick();

    EXPECT_EQ (UiTestAccess::smoothedLevel (meter), 1.0f);
    for (const auto& [column, cells] : { std::pair { 0, 12 },
                                         { 57, 12 },
                                         { 1, 13 },
                                         { 4, 13 },
                                         { 53, 13 },
                                         { 56, 13 },
                                         { 5, 14 },
                                         { 9, 14 },
                                         { 48, 14 },
                                         { 52, 14 },
                                         { 10, 15 },
                                         { 28, 15 },
                                         { 47, 15 } })
        EXPECT_EQ (paintedCells (column), cells) << "column " << column;
}

TEST_F (UiSparkline, SnapshotValuesCountByMagnitudeUpToOne)
{
    input = filled (0.0f);
    input[0] = -3.0f;
    input[1] = 0.5f;
    input[2] = -0.5f;
    tick();

    EXPECT_EQ (UiTestAccess::display (meter, 0), 1.0f);
    EXPECT_FLOAT_EQ (UiTestAccess::display (meter, 1), std::pow (0.5f, 0.72f));
    EXPECT_FLOAT_EQ (UiTestAccess::display (meter, 2), std::pow (0.5f, 0.72f));
    EXPECT_EQ (UiTestAccess::display (meter, 3), 0.0f);
}

TEST_F (UiSparkline, SilenceAfterFullScaleFallsAway)
{
    input = filled (1.0f);
    tick();
    input = filled (0.0f);

    tick();
    EXPECT_FLOAT_EQ (UiTestAccess::display (meter, 7), 0.78f);
    EXPECT_FLOAT_EQ (UiTestAccess::smoothedLevel (meter), 0.82f);

    // The middle column's peak hold falls by x 0.974 - 0.001 per tick: down to row 1 after 87
    // ticks; its cell, lit at 0.42 without activity, fades below visibility after 73.
    tick (71);
    EXPECT_GT (UiTestAccess::columnGlow (meter, 28), 0.015f);
    tick (1);
    EXPECT_LE (UiTestAccess::columnGlow (meter, 28), 0.015f);
    tick (13);
    EXPECT_GT (UiTestAccess::column (meter, 28), 1.0f / 15.0f);
    tick (1);
    EXPECT_LE (UiTestAccess::column (meter, 28), 1.0f / 15.0f);
}

TEST_F (UiSparkline, ActivityIsLimitedSquareRootedAndSmoothed)
{
    for (const auto& [value, expected] : { std::pair { -1.0f, 0.0f }, { 0.25f, 0.5f }, { 4.0f, 1.0f } })
    {
        WaveformSparklineComponent fresh (
            "OUT", {}, juce::Colours::white, [value = value] { return value; }, juce::Colours::green);
        fresh.timerCallback();
        EXPECT_FLOAT_EQ (UiTestAccess::smoothedActivity (fresh), expected) << value;
    }

    activity = 1.0f;
    tick();
    activity = 0.0f;
    tick();
    EXPECT_FLOAT_EQ (UiTestAccess::smoothedActivity (meter), 0.84f);
}

TEST_F (UiSparkline, FullActivityKeepsPeakCellsLitLonger)
{
    activity = 1.0f;
    input = filled (1.0f);
    tick();
    EXPECT_FLOAT_EQ (UiTestAccess::columnGlow (meter, 28), 0.74f);

    input = filled (0.0f);
    tick (84);
    EXPECT_GT (UiTestAccess::columnGlow (meter, 28), 0.015f);
    tick (1);
    EXPECT_LE (UiTestAccess::columnGlow (meter, 28), 0.015f);
}

TEST_F (UiSparkline, MissingSourcesReadAsSilence)
{
    WaveformSparklineComponent empty ("IN", {}, juce::Colours::white, {}, juce::Colours::green);
    empty.setSize (188, 82);
    empty.timerCallback();

    EXPECT_EQ (UiTestAccess::smoothedLevel (empty), 0.0f);
    EXPECT_EQ (UiTestAccess::smoothedActivity (empty), 0.0f);
    for (int j = 0; j < WaveformSparklineComponent::numColumns; ++j)
        EXPECT_EQ (UiTestAccess::column (empty, j), 0.0f);
}

TEST_F (UiSparkline, PeakHoldCellFloatsAboveTheFallingBar)
{
    meter.setSize (188, 76);
    input = filled (1.0f);
    tick();
    input = filled (0.0f);
    tick (40);

    // The bar is down to a single cell (any level above 0 lights one); the held peak is higher.
    const auto peakRow = static_cast<int> (std::ceil (15.0f * UiTestAccess::column (meter, 28)));
    ASSERT_GT (peakRow, 2);
    ASSERT_GT (UiTestAccess::columnGlow (meter, 28), 0.015f);
    EXPECT_EQ (litRows (28), (std::vector<int> { 1, peakRow }));
}

} // namespace
} // namespace velmora::orlune::test
