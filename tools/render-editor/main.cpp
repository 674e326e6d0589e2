// Renders the editor window into a PNG file without a display: a chosen factory preset, a
// synthetic editor feed (waveforms, activity, host tempo) and a few animation steps, so the look
// can be checked without a host.
//
// Usage: orlune-editor-snapshot OUT.png [--preset NAME]

#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "ui/EngineCyclerComponent.h"
#include "ui/PhosphorSlider.h"
#include "ui/WaveformSparklineComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>
#include <memory>

namespace
{

namespace presets = velmora::orlune::presets;
namespace ui = velmora::orlune::ui;

struct Options
{
    juce::File output;
    juce::String presetName { "Init" };
};

bool parseArguments (int argc, char* argv[], Options& options)
{
    if (argc != 2 && argc != 4)
        return false;

    options.output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (argc == 4)
    {
        if (juce::String (argv[2]) != "--preset")
            return false;
        options.presetName = argv[3];
    }

    return true;
}

int findFactoryPreset (const juce::String& name)
{
    for (int i = 0; i < presets::factoryPresetCount(); ++i)
        if (const auto* preset = presets::factoryPresetAt (i))
            if (juce::String (preset->name.data(), preset->name.size()) == name)
                return i;

    return -1;
}

void listFactoryPresets()
{
    std::cerr << "Factory presets:\n";
    for (int i = 0; i < presets::factoryPresetCount(); ++i)
        if (const auto* preset = presets::factoryPresetAt (i))
            std::cerr << "  " << preset->name << "\n";
}

/** A decaying transient on the input and its processed, softer copy on the output, each published
    as a 16-sample block so that every sample becomes one meter point. */
void fillFeed (OrluneAudioProcessor& processor)
{
    constexpr int points = velmora::orlune::plugin::EditorFeed::waveformPoints;
    juce::AudioBuffer<float> input (1, points), output (1, points);
    for (int i = 0; i < points; ++i)
    {
        const auto position = static_cast<float> (i);
        const auto sign = i % 2 == 0 ? 1.0f : -1.0f;
        input.setSample (0, i, sign * 0.95f * std::exp (-position / 4.0f));
        output.setSample (0, i, sign * 0.8f * std::exp (-position / 6.0f) + 0.05f);
    }

    const auto engine = juce::roundToInt (processor.apvts.getRawParameterValue ("syn_engine")->load());
    processor.editorFeed.publishInput (input);
    processor.editorFeed.publish (output,
                                  { (engine + 2) % velmora::orlune::dsp::synthTypeCount, 0.55f, -0.4f, 128.0f, true });
}

/** Leaves a trail behind a knob, as a drag over the last few hundred milliseconds would. */
void drawTrail (ui::PhosphorSlider& slider)
{
    const auto value = slider.getValue();
    const auto step = (slider.getMaximum() - slider.getMinimum()) * 0.03;
    const auto now = juce::Time::getMillisecondCounterHiRes();

    for (int i = 9; i >= 1; --i)
    {
        slider.setValue (value - step * i, juce::dontSendNotification);
        slider.recordTrailPoint (now - 40.0 * i - 30.0);
    }

    slider.setValue (value, juce::dontSendNotification);
}

/** Calls visit on every component inside root, depth first in child order. */
template <typename Visit>
void forEachDescendant (juce::Component& root, Visit&& visit)
{
    for (auto* child : root.getChildren())
    {
        visit (*child);
        forEachDescendant (*child, visit);
    }
}

/** Runs the timers of the animated components a few times, as if the editor had been open briefly,
    and leaves a trail behind the first large knob. */
void animate (juce::Component& editor)
{
    bool trailDrawn = false;

    forEachDescendant (editor,
                       [&trailDrawn] (juce::Component& component)
                       {
                           if (auto* meter = dynamic_cast<ui::WaveformSparklineComponent*> (&component))
                               for (int i = 0; i < 8; ++i)
                                   meter->timerCallback();

                           if (auto* cycler = dynamic_cast<ui::EngineCyclerComponent*> (&component))
                               for (int i = 0; i < 8; ++i)
                                   cycler->timerCallback();

                           if (auto* slider = dynamic_cast<ui::PhosphorSlider*> (&component);
                               slider != nullptr && ! trailDrawn && slider->getKnobStyle() == ui::KnobStyle::Large)
                           {
                               drawTrail (*slider);
                               trailDrawn = true;
                           }
                       });
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

} // namespace

int main (int argc, char* argv[])
{
    Options options;

    if (! parseArguments (argc, argv, options))
    {
        std::cerr << "Usage: orlune-editor-snapshot OUT.png [--preset NAME]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    OrluneAudioProcessor processor;
    const auto presetIndex = findFactoryPreset (options.presetName);

    if (presetIndex < 0)
    {
        std::cerr << "Unknown preset: " << options.presetName << "\n";
        listFactoryPresets();
        return 2;
    }

    processor.setCurrentProgram (presetIndex);
    fillFeed (processor);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    animate (*editor);

    if (! writePng (editor->createComponentSnapshot (editor->getLocalBounds()), options.output))
    {
        std::cerr << "Could not write " << options.output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << options.output.getFullPathName() << "\n";
    return 0;
}
