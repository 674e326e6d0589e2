#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "support/UiTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace velmora::orlune::test
{
using namespace ui;
namespace
{

using Access = UiTestAccess;

std::unique_ptr<OrluneAudioProcessorEditor> openEditor (OrluneAudioProcessor& processor, float scale)
{
    processor.editorScale.store (scale);
    return std::make_unique<OrluneAudioProcessorEditor> (processor);
}

/** Every control a user reaches, with a name. */
std::vector<std::pair<juce::String, juce::Component*>> controlsOf (OrluneAudioProcessorEditor& editor)
{
    std::vector<std::pair<juce::String, juce::Component*>> controls;
    for (auto* knob : Access::knobs (editor))
        controls.emplace_back (knob->parameterId(), &knob->slider);

    controls.emplace_back ("focus box", &Access::hitFocus (editor).box);
    controls.emplace_back ("cycle switch", &Access::cycleSwitch (editor));
    controls.emplace_back ("mode box", &Access::cycleMode (editor).box);
    controls.emplace_back ("hold box", &Access::cycleHold (editor).box);
    controls.emplace_back ("engine cycler", &Access::engineCycler (editor));
    controls.emplace_back ("preset box", &Access::presetBox (editor));
    controls.emplace_back ("load button", &Access::loadButton (editor));
    controls.emplace_back ("save button", &Access::saveButton (editor));
    for (int lane = 0; lane < dsp::motionLaneCount; ++lane)
        controls.emplace_back ("lane " + juce::String (lane),
                               &Access::lane (editor, static_cast<dsp::MotionLane> (lane)));
    return controls;
}

std::vector<std::uint8_t> pixelBytes (const juce::Image& image)
{
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < image.getHeight(); ++y)
        bytes.insert (bytes.end(), data.getLinePointer (y),
                      data.getLinePointer (y) + image.getWidth() * data.pixelStride);
    return bytes;
}

/** The mean difference per colour channel of a and b (of one size), 0 to 255. */
double meanDifference (const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y);
            const auto q = b.getPixelAt (x, y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                + std::abs (p.getBlue() - q.getBlue());
        }
    return sum / (3.0 * a.getWidth() * a.getHeight());
}

/** Every 2 x 2 square of image averaged into one pixel. */
juce::Image halved (const juce::Image& image)
{
    juce::Image result (juce::Image::RGB, image.getWidth() / 2, image.getHeight() / 2, false);
    for (int y = 0; y < result.getHeight(); ++y)
        for (int x = 0; x < result.getWidth(); ++x)
        {
            int r = 0, g = 0, b = 0;
            for (const auto& [dx, dy] : { std::pair { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } })
            {
                const auto p = image.getPixelAt (2 * x + dx, 2 * y + dy);
                r += p.getRed();
                g += p.getGreen();
                b += p.getBlue();
            }
            result.setPixelAt (x, y,
                               juce::Colour (static_cast<juce::uint8> ((r + 2) / 4),
                                             static_cast<juce::uint8> ((g + 2) / 4),
                                             static_cast<juce::uint8> ((b + 2) / 4)));
        }
    return result;
}

TEST (EditorScale, OpensAtTheRememberedSizeWithEveryControlWhereTheScaledLayoutPutsIt)
{
    OrluneAudioProcessor processor;
    auto reference = openEditor (processor, 1.0f);
    ASSERT_EQ (reference->getBounds(), juce::Rectangle<int> (0, 0, 960, 640));

    for (const auto& [scale, width, height] :
         { std::tuple { 0.75f, 720, 480 }, { 1.0f, 960, 640 }, { 1.5f, 1440, 960 }, { 2.0f, 1920, 1280 } })
    {
        auto editor = openEditor (processor, scale);
        editor->setVisible (true); // as a host shows it; getComponentAt finds nothing in a hidden one
        EXPECT_EQ (editor->getWidth(), width) << scale;
        EXPECT_EQ (editor->getHeight(), height) << scale;
        EXPECT_FLOAT_EQ (editor->getScale(), scale);

        const auto referenceControls = controlsOf (*reference);
        const auto controls = controlsOf (*editor);
        ASSERT_EQ (controls.size(), referenceControls.size());
        for (size_t i = 0; i < controls.size(); ++i)
        {
            const auto& [name, control] = controls[i];
            auto* designControl = referenceControls[i].second;
            const auto designBounds = reference->getLocalArea (designControl, designControl->getLocalBounds());
            const auto topLeft = editor->getLocalPoint (control, juce::Point<float>());
            const auto bottomRight =
                editor->getLocalPoint (control, control->getLocalBounds().getBottomRight().toFloat());

            EXPECT_FLOAT_EQ (topLeft.x, static_cast<float> (designBounds.getX()) * scale) << name << " at " << scale;
            EXPECT_FLOAT_EQ (topLeft.y, static_cast<float> (designBounds.getY()) * scale) << name << " at " << scale;
            EXPECT_FLOAT_EQ (bottomRight.x, static_cast<float> (designBounds.getRight()) * scale) << name;
            EXPECT_FLOAT_EQ (bottomRight.y, static_cast<float> (designBounds.getBottom()) * scale) << name;

            // Reachable (when the engine shows it): inside the window and the topmost component at
            // its centre.
            if (! control->isVisible())
                continue;

            const auto centre = ((topLeft + bottomRight) / 2.0f).roundToInt();
            EXPECT_TRUE (editor->getLocalBounds().contains (centre)) << name;
            auto* hit = editor->getComponentAt (centre);
            EXPECT_TRUE (hit == control || control->isParentOf (hit)) << name << " at " << scale;
        }
    }
}

TEST (EditorScale, HostAndCornerResizeBetween75And200PercentKeepingThreeToTwo)
{
    OrluneAudioProcessor processor;
    auto editor = openEditor (processor, 1.0f);
    EXPECT_TRUE (editor->isResizable());

    const auto corner =
        std::find_if (editor->getChildren().begin(), editor->getChildren().end(),
                      [] (auto* child) { return dynamic_cast<juce::ResizableCornerComponent*> (child); });
    ASSERT_NE (corner, editor->getChildren().end());
    EXPECT_TRUE ((*corner)->isVisible());
    EXPECT_EQ ((*corner)->getBounds().getBottomRight(), editor->getLocalBounds().getBottomRight());

    editor->setBoundsConstrained ({ 0, 0, 1440, 960 });
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1440, 960));
    EXPECT_FLOAT_EQ (processor.editorScale.load(), 1.5f);

    // Whatever is asked for, the result is 3:2 within a pixel, from 720 x 480 to 1920 x 1280.
    for (const auto& asked : { juce::Rectangle<int> (0, 0, 4000, 3000),
                               { 0, 0, 300, 200 },
                               { 0, 0, 1200, 1200 },
                               { 0, 0, 1000, 500 },
                               { 0, 0, 1999, 10 } })
    {
        editor->setBoundsConstrained (asked);
        const auto bounds = editor->getBounds();
        EXPECT_NEAR (bounds.getWidth(), bounds.getHeight() * 1.5, 1.0) << asked.toString();
        EXPECT_TRUE (juce::isPositiveAndNotGreaterThan (bounds.getWidth() - 720, 1200)) << asked.toString();
        EXPECT_FLOAT_EQ (processor.editorScale.load(), editor->getScale());
    }

    editor->setBoundsConstrained ({ 0, 0, 1200, 800 });
    // The corner stays in the corner, and the next editor opens at the last size.
    EXPECT_EQ ((*corner)->getBounds().getBottomRight(), editor->getLocalBounds().getBottomRight());
    editor.reset();
    EXPECT_EQ (std::make_unique<OrluneAudioProcessorEditor> (processor)->getWidth(), 1200);
}

TEST (EditorScale, HostDisplayScaleMultipliesTheUsersSize)
{
    OrluneAudioProcessor processor;
    auto editor = openEditor (processor, 1.5f);

    editor->setScaleFactor (2.0f);
    EXPECT_EQ (editor->getWidth(), 1440) << "the user's size is kept in the editor's own pixels";
    EXPECT_EQ (editor->getBoundsInParent(), juce::Rectangle<int> (0, 0, 2880, 1920)) << "shown at 2 x 150 %";
    EXPECT_FLOAT_EQ (processor.editorScale.load(), 1.5f) << "the display's scale is not the user's";

    editor->setScaleFactor (1.0f);
    EXPECT_EQ (editor->getBoundsInParent(), juce::Rectangle<int> (0, 0, 1440, 960));
}

TEST (EditorScale, TheSessionStateKeepsTheSizeAndAnOlderStateOpensAt100Percent)
{
    OrluneAudioProcessor source;
    source.editorScale.store (1.75f);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    OrluneAudioProcessor restored;
    restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_FLOAT_EQ (restored.editorScale.load(), 1.75f);
    EXPECT_FALSE (restored.apvts.copyState().hasProperty ("editorScale")) << "presets are made from the parameters";
    EXPECT_EQ (std::make_unique<OrluneAudioProcessorEditor> (restored)->getWidth(), 1680);

    // The same state with the size taken out, or with a size no editor can take.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (xml, nullptr);
    for (const auto& [value, expected] :
         { std::pair { juce::String(), 1.0f }, { "abc", 1.0f }, { "inf", 1.0f }, { "7", 2.0f }, { "0.1", 0.75f } })
    {
        auto edited = *xml;
        if (value.isEmpty())
            edited.removeAttribute ("editorScale");
        else
            edited.setAttribute ("editorScale", value);

        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (edited, blob);
        restored.editorScale.store (1.25f);
        restored.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        EXPECT_FLOAT_EQ (restored.editorScale.load(), expected) << "editorScale=\"" << value << "\"";
        EXPECT_FLOAT_EQ (plainValue (restored.apvts, "attack"), plainValue (source.apvts, "attack"));
    }
}

class EditorPictures : public ::testing::Test
{
protected:
    /** The editor with a trail behind the Attack knob, drawn by a clock fixed at the fixture's
        start: the real clock would fade the trail between two pictures. */
    juce::Image render (float scale)
    {
        auto editor = openEditor (processor, scale);
        editor->setClock ([now = now] { return now; });
        Access::knob (*editor, "attack").slider.recordTrailPoint (now - 200.0);
        return editor->createComponentSnapshot (editor->getLocalBounds());
    }

    OrluneAudioProcessor processor;
    const double now = juce::Time::getMillisecondCounterHiRes();
};

TEST_F (EditorPictures, TheSameStateDrawsTheSamePixelsWhateverTheTime)
{
    const auto first = render (1.0f);
    std::this_thread::sleep_for (std::chrono::milliseconds (60));
    EXPECT_EQ (pixelBytes (first), pixelBytes (render (1.0f)));
}

TEST_F (EditorPictures, At200PercentTheDesignIsDrawnAnewNotStretched)
{
    const auto normal = render (1.0f);
    const auto twice = render (2.0f);
    ASSERT_EQ (twice.getWidth(), 1920);
    ASSERT_EQ (twice.getHeight(), 1280);

    // Averaged back down it is the same picture: everything sits at twice its place.
    EXPECT_LT (meanDifference (halved (twice), normal.convertedToFormat (juce::Image::RGB)), 3.0);

    // But it is not the 100 % picture stretched: that would repeat each pixel in 2 x 2 squares.
    int differingSquares = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x)
            if (twice.getPixelAt (2 * x, 2 * y) != twice.getPixelAt (2 * x + 1, 2 * y + 1))
                ++differingSquares;
    EXPECT_GT (differingSquares, 960 * 640 / 50);
}

} // namespace
} // namespace velmora::orlune::test
