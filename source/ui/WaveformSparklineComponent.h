#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace velmora::orlune::ui
{

struct UiTestAccess;

/** A small level meter: the latest 16-point waveform snapshot drawn as 58 columns of up to 15
    stacked cells, stretched over the width and tapered towards both ends, with a peak-hold cell
    per column whose brightness follows an activity value. Marks, when it has a mark source, each
    new mark (a position 0..1 in the block) with a line over its column that fades in about half a
    second. Polls its sources every 16 ms. */
class WaveformSparklineComponent : public juce::Component, public juce::SettableTooltipClient, public juce::Timer
{
public:
    static constexpr int numPoints = 16;
    static constexpr int numColumns = 58;
    static constexpr int numRows = 15;
    static constexpr int timerIntervalMs = 16;
    static constexpr int maxMarksPerTick = 8;
    static constexpr float markFadePerTick = 0.93f;

    using WaveformSource = std::function<std::array<float, numPoints>()>;
    using ActivitySource = std::function<float()>;
    using Marks = std::array<float, maxMarksPerTick>;
    /** Fills positions with the marks that arrived since the last call and returns their count. */
    using MarkSource = std::function<int (Marks& positions)>;

    /** Either source may be empty: no waveform reads as silence, no activity as none. */
    WaveformSparklineComponent (juce::String label, WaveformSource waveformSource, juce::Colour waveColour,
                                ActivitySource activitySource, juce::Colour activityColour, MarkSource markSource = {});
    ~WaveformSparklineComponent() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

private:
    friend struct UiTestAccess;

    /** Bar height of column j, from the display and the smoothed level; not clamped. */
    float columnValue (int column) const;
    void updateDisplay (const std::array<float, numPoints>& snapshot);
    void updateActivity();
    void updateColumns();
    void updateMarks();

    juce::String label;
    WaveformSource waveformSource;
    ActivitySource activitySource;
    MarkSource markSource;
    juce::Colour waveColour;
    juce::Colour activityColour;
    std::array<float, numPoints> display {};
    std::array<float, numColumns> columns {};
    std::array<float, numColumns> columnGlow {};
    std::array<float, numColumns> marks {};
    float smoothedLevel = 0.0f;
    float smoothedActivity = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformSparklineComponent)
};

} // namespace velmora::orlune::ui
