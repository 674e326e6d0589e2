#include "ui/WaveformSparklineComponent.h"

#include "ui/JuceCompat.h"
#include "ui/Theme.h"

#include <cmath>

namespace velmora::orlune::ui
{
namespace
{

constexpr auto lastColumn = WaveformSparklineComponent::numColumns - 1;
constexpr auto lastPoint = WaveformSparklineComponent::numPoints - 1;
constexpr auto rowCount = static_cast<float> (WaveformSparklineComponent::numRows);

float shape (float x) { return std::pow (x, 0.72f); }

float columnWeight (int column)
{
    return 0.72f
        + 0.28f
        * std::sin (juce::MathConstants<float>::pi * static_cast<float> (column) / static_cast<float> (lastColumn));
}

/** Smoothing that follows a rise at once and a fall by the given share of the new value. */
float riseInstantly (float current, float target, float fallShare)
{
    return target > current ? target : fallShare * target + (1.0f - fallShare) * current;
}

int barCellCount (float value)
{
    if (value < 0.0f)
        return 0;
    if (value > 1.0f)
        return WaveformSparklineComponent::numRows;
    return juce::jmin (WaveformSparklineComponent::numRows, static_cast<int> (std::ceil (rowCount * value)));
}

/** Cell positions of the plot, from the component size. */
struct SparklineGeometry
{
    juce::Rectangle<int> labelBox;
    float plotLeft = 0.0f;
    float plotHeight = 0.0f;
    float columnPitch = 0.0f;
    float rowPitch = 0.0f;

    SparklineGeometry (int width, int height)
    {
        const auto innerWidth = juce::jmax (0, width - 4);
        const auto innerHeight = juce::jmax (0, height - 4);
        const auto labelWidth = juce::jmin (22, innerWidth);
        labelBox = { 2, 2, labelWidth, innerHeight };
        plotLeft = static_cast<float> (labelWidth + 3);

        const auto plotWidth = static_cast<float> (innerWidth - labelWidth - 2);
        columnPitch = plotWidth > 0.0f ? plotWidth / static_cast<float> (WaveformSparklineComponent::numColumns) : 0.0f;

        const auto plotRows = static_cast<float> (innerHeight - 2);
        plotHeight = plotRows > 0.0f ? plotRows : 0.0f;
        rowPitch = plotHeight / rowCount;
    }

    juce::Rectangle<float> cell (int column, int row) const
    {
        return { plotLeft + static_cast<float> (column) * columnPitch + 0.8f,
                 plotHeight + 4.0f - static_cast<float> (row) * rowPitch, juce::jmax (1.0f, columnPitch - 1.6f),
                 juce::jmax (1.0f, rowPitch - 1.0f) };
    }
};

} // namespace

WaveformSparklineComponent::WaveformSparklineComponent (juce::String labelText, WaveformSource waveform,
                                                        juce::Colour wave, ActivitySource activity,
                                                        juce::Colour activityTint, MarkSource marksFrom)
    : label (std::move (labelText)), waveformSource (std::move (waveform)), activitySource (std::move (activity)),
      markSource (std::move (marksFrom)), waveColour (wave), activityColour (activityTint)
{
    startTimer (timerIntervalMs);
}

WaveformSparklineComponent::~WaveformSparklineComponent() { stopTimer(); }

float WaveformSparklineComponent::columnValue (int column) const
{
    const auto position =
        static_cast<float> (column) / static_cast<float> (lastColumn) * static_cast<float> (lastPoint);
    const auto index = static_cast<int> (std::floor (position));
    const auto point = [this] (int i) { return display[static_cast<size_t> (i)]; };
    const auto value = index >= lastPoint
        ? point (lastPoint)
        : point (index) + (point (index + 1) - point (index)) * (position - static_cast<float> (index));

    return columnWeight (column) * shape (value) + 0.08f * smoothedLevel;
}

void WaveformSparklineComponent::timerCallback()
{
    updateDisplay (waveformSource ? waveformSource() : std::array<float, numPoints> {});
    updateActivity();
    updateColumns();
    updateMarks();
    repaint();
}

void WaveformSparklineComponent::updateMarks()
{
    for (auto& mark : marks)
        mark = mark * markFadePerTick < 0.02f ? 0.0f : mark * markFadePerTick;

    if (! markSource)
        return;

    Marks positions {};
    const auto count = juce::jlimit (0, maxMarksPerTick, markSource (positions));
    for (int i = 0; i < count; ++i)
    {
        const auto position = juce::jlimit (0.0f, 1.0f, positions[static_cast<size_t> (i)]);
        marks[static_cast<size_t> (juce::roundToInt (position * static_cast<float> (lastColumn)))] = 1.0f;
    }
}

void WaveformSparklineComponent::updateDisplay (const std::array<float, numPoints>& snapshot)
{
    auto peak = 0.0f;
    auto sumOfSquares = 0.0f;

    for (size_t i = 0; i < display.size(); ++i)
    {
        const auto s = shape (juce::jmin (1.0f, std::abs (snapshot[i])));
        display[i] = riseInstantly (display[i], s, 0.22f);
        peak = juce::jmax (peak, s);
        sumOfSquares += s * s;
    }

    const auto level =
        juce::jlimit (0.0f, 1.0f, 0.42f * std::sqrt (sumOfSquares / static_cast<float> (numPoints)) + 0.72f * peak);
    smoothedLevel = riseInstantly (smoothedLevel, level, 0.18f);
}

void WaveformSparklineComponent::updateActivity()
{
    if (! activitySource)
        return;

    const auto activity = activitySource();
    const auto target = activity < 0.0f ? 0.0f : (activity > 1.0f ? 1.0f : std::sqrt (activity));
    smoothedActivity = riseInstantly (smoothedActivity, target, 0.16f);
}

void WaveformSparklineComponent::updateColumns()
{
    for (int j = 0; j < numColumns; ++j)
    {
        const auto h = juce::jlimit (0.0f, 1.0f, columnValue (j));
        auto& height = columns[static_cast<size_t> (j)];
        auto& glow = columnGlow[static_cast<size_t> (j)];

        if (h >= height)
        {
            height = h;
            glow = juce::jmax (glow, 0.42f + 0.32f * smoothedActivity);
        }
        else
        {
            height = juce::jmax (height * 0.974f - 0.001f, h);
            glow *= 0.955f;
        }
    }
}

void WaveformSparklineComponent::paint (juce::Graphics& g)
{
    const SparklineGeometry geometry (getWidth(), getHeight());

    g.setColour (theme::labelWarm);
    g.setFont (makeFont (8.0f, juce::Font::bold));
    g.drawFittedText (label, geometry.labelBox, juce::Justification::centredLeft, 1);

    const auto peakColour = waveColour.interpolatedWith (activityColour, 0.24f);

    for (int j = 0; j < numColumns; ++j)
    {
        const auto cells = barCellCount (columnValue (j));

        for (int row = 1; row <= cells; ++row)
        {
            g.setColour (waveColour.withAlpha (0.5f + 0.36f * static_cast<float> (row) / rowCount));
            g.fillRect (geometry.cell (j, row));
        }

        const auto glow = columnGlow[static_cast<size_t> (j)];

        if (glow > 0.015f)
        {
            const auto peakRow =
                juce::jlimit (1, numRows, static_cast<int> (std::ceil (rowCount * columns[static_cast<size_t> (j)])));
            g.setColour (peakColour.withAlpha (0.22f + 0.54f * glow));
            g.fillRect (geometry.cell (j, peakRow));
        }

        if (const auto mark = marks[static_cast<size_t> (j)]; mark > 0.0f)
        {
            const auto top = geometry.cell (j, numRows);
            const auto bottom = geometry.cell (j, 1);
            g.setColour (activityColour.brighter (0.6f).withAlpha (0.35f + 0.6f * mark));
            g.fillRect (
                juce::Rectangle<float> (top.getCentreX() - 0.6f, top.getY(), 1.2f, bottom.getBottom() - top.getY()));
        }
    }
}

} // namespace velmora::orlune::ui
