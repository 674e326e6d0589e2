#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora::orlune::ui
{

enum class KnobStyle : std::int32_t
{
    Standard = 0,
    Large = 1
};

/** One recorded knob position: the value as a proportion of the range and when it was taken
    (juce::Time::getMillisecondCounterHiRes). */
struct TrailPoint
{
    float proportion = 0.0f;
    double timeMs = 0.0;
};

/** The editor's slider. Every mouse event records the position into a ring of twelve trail points
    (at most one per 35 ms), which the look-and-feel draws as fading dots around a rotary knob; a
    16 ms timer keeps repainting while the trail can still change. */
class PhosphorSlider : public juce::Slider, public juce::Timer
{
public:
    static constexpr std::size_t trailLength = 12;
    static constexpr double minimumTrailIntervalMs = 35.0;
    static constexpr double trailHiddenBelowMs = 20.0;
    static constexpr double trailFadeMs = 500.0;
    static constexpr int trailTimerIntervalMs = 16;

    PhosphorSlider();

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void timerCallback() override;

    /** Records the current position at the current time. */
    void recordTrailPoint();

    /** Records the current position as taken at nowMs, unless the last point is younger than
        35 ms; a recorded point (re)starts the trail timer and repaints. */
    void recordTrailPoint (double nowMs);

    /** One trail timer step at nowMs: repaints while a point is visible and keeps the timer
        running while any point is still on its way through the visible window. */
    void updateTrailAnimation (double nowMs);

    const std::array<TrailPoint, trailLength>& getTrail() const noexcept { return trail; }

    KnobStyle getKnobStyle() const noexcept { return knobStyle; }

    /** Changes the knob size drawn by the look-and-feel; repaints when it changes. */
    void setKnobStyle (KnobStyle newStyle);

    /** True when a point of this age is drawn: older than 20 ms (younger ones sit under the
        needle) and younger than 500 ms (older ones have faded out). */
    static bool isTrailPointVisible (const TrailPoint& point, double nowMs) noexcept;

private:
    std::array<TrailPoint, trailLength> trail {};
    std::size_t trailWriteIndex = 0;
    double lastTrailTime = 0.0;
    KnobStyle knobStyle = KnobStyle::Standard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhosphorSlider)
};

/** Sets the knob size (Large for attack, sustain, dry_wet and output_gain) and the value text in the
    parameter's units; an identifier outside the catalogue gets a Standard knob and the framework's
    default number text. */
void applySliderFormatting (PhosphorSlider& slider, const juce::String& parameterId);

} // namespace velmora::orlune::ui
