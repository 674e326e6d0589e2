#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "support/UiTestAccess.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::orlune::test
{
using namespace ui;
namespace
{

using Access = UiTestAccess;

class EditorHitControls : public ::testing::Test
{
protected:
    juce::Rectangle<int> boundsInEditor (juce::Component& component)
    {
        return editor->getLocalArea (&component, component.getLocalBounds());
    }

    OrluneAudioProcessor processor;
    std::unique_ptr<OrluneAudioProcessorEditor> editor = std::make_unique<OrluneAudioProcessorEditor> (processor);
};

TEST_F (EditorHitControls, ShowTheCataloguesLabelsValuesAndTooltips)
{
    auto& e = *editor;
    for (const auto& [id, label, value, text] :
         { std::tuple { "det_sens", "Sens", 0.5, "50%" }, { "syn_dynamics", "Dyn", 0.25, "25%" } })
    {
        auto& knob = Access::knob (e, id);
        EXPECT_EQ (knob.label.getText(), label) << id;
        EXPECT_EQ (knob.slider.getTextFromValue (value), text) << id;
        EXPECT_EQ (knob.slider.getTooltip(), juce::String (definitionOf (id).tooltip)) << id;
        EXPECT_TRUE (knob.slider.isVisible()) << id;
    }

    auto& focus = Access::hitFocus (e);
    EXPECT_EQ (focus.label.getText(), "Focus");
    EXPECT_EQ (focus.box.getTooltip(), juce::String (definitionOf ("det_focus").tooltip));
    ASSERT_EQ (focus.box.getNumItems(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (focus.box.getItemText (i), (juce::StringArray { "All", "Low", "Mid", "High" })[i]);

    focus.box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (plainValue (processor.apvts, "det_focus"), 2.0f);
    Access::knob (e, "det_sens").slider.setValue (0.8, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (plainValue (processor.apvts, "det_sens"), 0.8f);
}

TEST_F (EditorHitControls, SitInTheRightColumnBetweenTheFadersAndTheMetersWithoutOverlap)
{
    auto& e = *editor;
    const auto column = layOutWindow ({ 0, 0, designWidth, designHeight }).rightColumn;
    const auto faders = boundsInEditor (Access::knob (e, "env_attack").label);
    const auto meter = boundsInEditor (Access::inputMeter (e));

    std::vector<std::pair<const char*, juce::Component*>> pieces {
        { "Sens knob", &Access::knob (e, "det_sens").slider },
        { "Sens label", &Access::knob (e, "det_sens").label },
        { "Dyn knob", &Access::knob (e, "syn_dynamics").slider },
        { "Dyn label", &Access::knob (e, "syn_dynamics").label },
        { "Focus box", &Access::hitFocus (e).box },
        { "Focus label", &Access::hitFocus (e).label },
        { "trigger lamp", &Access::triggerLamp (e) },
    };

    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const auto bounds = boundsInEditor (*pieces[i].second);
        EXPECT_TRUE (column.contains (bounds)) << pieces[i].first << " " << bounds.toString();
        EXPECT_GT (bounds.getY(), faders.getBottom()) << pieces[i].first;
        EXPECT_LT (bounds.getBottom(), meter.getY()) << pieces[i].first;
        for (size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE (bounds.intersects (boundsInEditor (*pieces[j].second)))
                << pieces[i].first << " / " << pieces[j].first;
    }

    // The knob and box labels share one strip.
    EXPECT_EQ (boundsInEditor (Access::hitFocus (e).label).getY(),
               boundsInEditor (Access::knob (e, "det_sens").label).getY());
}

TEST_F (EditorHitControls, LampLightsOnATriggerHoldsThenFades)
{
    auto& lamp = Access::triggerLamp (*editor);
    lamp.timerCallback();
    EXPECT_EQ (lamp.brightness(), 0.0f);

    processor.editorFeed.publishTrigger (100, 512);
    lamp.timerCallback();
    EXPECT_EQ (lamp.brightness(), 1.0f);

    for (int i = 0; i < TriggerLamp::holdTicks; ++i)
        lamp.timerCallback();
    EXPECT_EQ (lamp.brightness(), 1.0f) << "held";

    lamp.timerCallback();
    EXPECT_FLOAT_EQ (lamp.brightness(), TriggerLamp::fadePerTick);
    for (int i = 0; i < 30; ++i)
        lamp.timerCallback();
    EXPECT_EQ (lamp.brightness(), 0.0f);

    // A new trigger during the hold starts it again.
    processor.editorFeed.publishTrigger (0, 512);
    lamp.timerCallback();
    lamp.timerCallback();
    processor.editorFeed.publishTrigger (0, 512);
    lamp.timerCallback();
    for (int i = 0; i < TriggerLamp::holdTicks; ++i)
        lamp.timerCallback();
    EXPECT_EQ (lamp.brightness(), 1.0f);
}

TEST_F (EditorHitControls, InputMeterMarksEachTriggerAtItsPlaceInTheBlock)
{
    auto& input = Access::inputMeter (*editor);
    auto& output = Access::outputMeter (*editor);
    constexpr int last = WaveformSparklineComponent::numColumns - 1;

    // Triggers from before the editor opened are not marked.
    processor.editorFeed.publishTrigger (0, 512);
    OrluneAudioProcessorEditor fresh (processor);
    Access::inputMeter (fresh).timerCallback();
    EXPECT_EQ (Access::mark (Access::inputMeter (fresh), 0), 0.0f);

    processor.editorFeed.publishTrigger (128, 512);
    processor.editorFeed.publishTrigger (512, 512);
    input.timerCallback();
    output.timerCallback();

    EXPECT_EQ (Access::mark (input, 14), 1.0f) << "a quarter into the block: column 57 / 4, rounded";
    EXPECT_EQ (Access::mark (input, last), 1.0f);
    EXPECT_EQ (Access::mark (input, 0), 1.0f) << "the trigger published before this editor's first poll";
    EXPECT_EQ (Access::mark (input, 20), 0.0f);
    for (int column = 0; column <= last; ++column)
        EXPECT_EQ (Access::mark (output, column), 0.0f);

    input.timerCallback();
    EXPECT_FLOAT_EQ (Access::mark (input, 14), WaveformSparklineComponent::markFadePerTick);
    for (int i = 0; i < 80; ++i)
        input.timerCallback();
    EXPECT_EQ (Access::mark (input, 14), 0.0f) << "faded";

    // Drawn: a bright line over the marked column's cells.
    processor.editorFeed.publishTrigger (128, 512);
    input.timerCallback();
    const auto picture = input.createComponentSnapshot (input.getLocalBounds());
    const auto markedColumn = juce::roundToInt (25.0f + (14.0f + 0.5f) * (input.getWidth() - 28) / 58.0f);
    EXPECT_GT (picture.getPixelAt (markedColumn, 8).getBrightness(), 0.5f);
    EXPECT_LT (picture.getPixelAt (markedColumn + 6, 8).getBrightness(), 0.3f);
}

} // namespace
} // namespace velmora::orlune::test
