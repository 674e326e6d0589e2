#include "ui/PhosphorSlider.h"

#include "support/UiTestAccess.h"

#include <gtest/gtest.h>

namespace velmora::orlune::test
{
using namespace ui;
namespace
{

constexpr double t0 = 1.0e6;

int countPointsAt (const PhosphorSlider& slider, double timeMs)
{
    int count = 0;
    for (const auto& point : slider.getTrail())
        count += point.timeMs == timeMs ? 1 : 0;
    return count;
}

TEST (PhosphorSlider, RecordsAtMostOnePointPer35Milliseconds)
{
    PhosphorSlider slider;
    slider.setRange (0.0, 1.0);
    slider.setValue (0.25, juce::dontSendNotification);

    slider.recordTrailPoint (t0);
    slider.recordTrailPoint (t0 + 10.0);
    slider.recordTrailPoint (t0 + 34.9);
    EXPECT_EQ (countPointsAt (slider, t0), 1);
    EXPECT_EQ (countPointsAt (slider, t0 + 10.0) + countPointsAt (slider, t0 + 34.9), 0);

    slider.setValue (0.75, juce::dontSendNotification);
    slider.recordTrailPoint (t0 + 35.0);
    EXPECT_EQ (slider.getTrail()[0].proportion, 0.25f);
    EXPECT_EQ (slider.getTrail()[1].proportion, 0.75f);
    EXPECT_EQ (slider.getTrail()[1].timeMs, t0 + 35.0);
}

TEST (PhosphorSlider, TrailIsARingOfTwelveOverwritingTheOldestPoint)
{
    PhosphorSlider slider;
    slider.setRange (0.0, 12.0);

    for (int i = 0; i < 13; ++i)
    {
        slider.setValue (i, juce::dontSendNotification);
        slider.recordTrailPoint (t0 + 40.0 * i);
    }

    const auto& trail = slider.getTrail();
    EXPECT_EQ (trail[0].timeMs, t0 + 40.0 * 12);
    EXPECT_FLOAT_EQ (trail[0].proportion, 1.0f);
    for (size_t i = 1; i < trail.size(); ++i)
        EXPECT_EQ (trail[i].timeMs, t0 + 40.0 * static_cast<double> (i));
}

TEST (PhosphorSlider, PointsAreVisibleBetween20And500Milliseconds)
{
    const TrailPoint point { 0.5f, t0 };

    for (const auto& [age, visible] : { std::pair { 0.0, false },
                                        { 20.0, false },
                                        { 20.5, true },
                                        { 250.0, true },
                                        { 499.9, true },
                                        { 500.0, false },
                                        { 5000.0, false } })
        EXPECT_EQ (PhosphorSlider::isTrailPointVisible (point, t0 + age), visible) << "age " << age;
}

TEST (PhosphorSlider, TrailTimerOutlastsTheHiddenStartOfALonePoint)
{
    PhosphorSlider slider;
    EXPECT_FALSE (slider.isTimerRunning());

    slider.recordTrailPoint (t0);
    EXPECT_TRUE (slider.isTimerRunning());

    // The first tick comes before the point is visible; the timer must keep going.
    slider.updateTrailAnimation (t0 + 16.0);
    EXPECT_TRUE (slider.isTimerRunning());
    slider.updateTrailAnimation (t0 + 499.0);
    EXPECT_TRUE (slider.isTimerRunning());

    slider.updateTrailAnimation (t0 + 500.0);
    EXPECT_FALSE (slider.isTimerRunning());
}

TEST (PhosphorSlider, TrailTimerRunsUntilTheNewestPointHasFaded)
{
    PhosphorSlider slider;
    slider.recordTrailPoint (t0);
    slider.recordTrailPoint (t0 + 300.0);

    slider.updateTrailAnimation (t0 + 600.0);
    EXPECT_TRUE (slider.isTimerRunning());
    slider.updateTrailAnimation (t0 + 800.0);
    EXPECT_FALSE (slider.isTimerRunning());
}

TEST (PhosphorSlider, MouseDownRecordsTheCurrentPosition)
{
    PhosphorSlider slider;
    slider.setRange (0.0, 4.0);
    slider.setValue (1.0, juce::dontSendNotification);
    slider.setSize (80, 80);

    slider.mouseDown (mouseEventAt (slider, { 40.0f, 40.0f }));

    EXPECT_FLOAT_EQ (slider.getTrail()[0].proportion, 0.25f);
    EXPECT_GT (slider.getTrail()[0].timeMs, 0.0);
    EXPECT_TRUE (slider.isTimerRunning());
}

TEST (PhosphorSlider, FormattingFollowsTheParameterCatalogue)
{
    struct Case
    {
        const char* parameterId;
        double value;
        const char* text;
        KnobStyle style;
    };

    for (const auto& c :
         { Case { "output_gain", 1.0, "0.0 dB", KnobStyle::Large },
           Case { "attack", -3.26, "-3.3 dB", KnobStyle::Large }, Case { "dry_wet", 0.5, "50%", KnobStyle::Large },
           Case { "syn_level", 0.001, "-60.0 dB", KnobStyle::Standard },
           Case { "body_damp", 0.25, "25%", KnobStyle::Standard },
           Case { "syn_decay", 0.5, "0.50", KnobStyle::Standard },
           Case { "syn_fm_ratio", 2.0, "2.0", KnobStyle::Standard },
           Case { "syn_imp_freq", 1000.0, "1000 Hz", KnobStyle::Standard },
           Case { "env_attack", 10.0, "10.0 ms", KnobStyle::Standard } })
    {
        PhosphorSlider slider;
        applySliderFormatting (slider, c.parameterId);
        EXPECT_EQ (slider.getTextFromValue (c.value), c.text) << c.parameterId;
        EXPECT_EQ (slider.getKnobStyle(), c.style) << c.parameterId;
    }
}

TEST (PhosphorSlider, UnknownIdentifierGetsAStandardKnobAndDefaultText)
{
    PhosphorSlider slider;
    applySliderFormatting (slider, "sustain");
    ASSERT_EQ (slider.getKnobStyle(), KnobStyle::Large);

    applySliderFormatting (slider, "Sustain");
    juce::Slider plain;
    EXPECT_EQ (slider.getKnobStyle(), KnobStyle::Standard);
    EXPECT_EQ (slider.getTextFromValue (0.5), plain.getTextFromValue (0.5));
}

} // namespace
} // namespace velmora::orlune::test
