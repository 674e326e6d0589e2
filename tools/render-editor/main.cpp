// Renders the editor window into a PNG file without a display: a chosen factory preset at a chosen
// size, after the renderer's drum groove has played through the processor for three seconds, so the meters, the trigger
// marks and the trigger lamp show what the plug-in heard. Every clock the drawing reads is fixed,
// so the same arguments give the same bytes.

#include "DrumPattern.h"
#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "ui/EditorLayout.h"
#include "ui/EngineCyclerComponent.h"
#include "ui/PhosphorSlider.h"
#include "ui/TriggerLamp.h"
#include "ui/WaveformSparklineComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <optional>

namespace
{

namespace presets = velmora::orlune::presets;
namespace ui = velmora::orlune::ui;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double fixedNowMs = 1.0e6;

const char* const usage = "Usage: orlune-editor-snapshot OUT.png [--preset NAME|INDEX] [--scale PERCENT]\n"
                          "\n"
                          "Renders the editor to a PNG file after a short drum groove has played through it.\n"
                          "  --preset NAME|INDEX  factory preset by name (any case) or index; default Init\n"
                          "  --scale PERCENT      editor size, 75 to 200 % of 960 x 640; default 100\n"
                          "  --help               this text\n";

struct Options
{
    juce::File output;
    juce::String preset { "Init" };
    float scale = 1.0f;
    bool help = false;
};

/** The options, or an error message. */
std::optional<Options> parseArguments (const juce::StringArray& arguments, juce::String& error)
{
    Options options;
    bool haveOutput = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const auto value = [&]() -> std::optional<juce::String>
        {
            if (i + 1 < arguments.size())
                return arguments[++i];
            error = argument + " needs a value";
            return std::nullopt;
        };

        if (argument == "--help" || argument == "-h")
        {
            options.help = true;
        }
        else if (argument == "--preset")
        {
            const auto preset = value();
            if (! preset)
                return std::nullopt;
            options.preset = *preset;
        }
        else if (argument == "--scale")
        {
            const auto percent = value();
            if (! percent)
                return std::nullopt;

            const auto text = percent->trim().trimCharactersAtEnd ("%");
            const auto number = text.getFloatValue();
            if (! text.containsOnly ("0123456789.") || text.isEmpty() || number < 100.0f * ui::minimumScale
                || number > 100.0f * ui::maximumScale)
            {
                error = "--scale takes a percentage from 75 to 200, not " + *percent;
                return std::nullopt;
            }
            options.scale = number / 100.0f;
        }
        else if (argument.startsWith ("-") || haveOutput)
        {
            error = "unexpected argument " + argument;
            return std::nullopt;
        }
        else
        {
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile (argument);
            haveOutput = true;
        }
    }

    if (! haveOutput && ! options.help)
    {
        error = "no output file given";
        return std::nullopt;
    }

    return options;
}

void listFactoryPresets()
{
    std::cerr << "Factory presets:\n";
    for (int i = 0; i < presets::factoryPresetCount(); ++i)
        std::cerr << "  " << i << "  " << presets::factoryPresetAt (i)->name << "\n";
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

/** One step of every animation, as a timer tick would take it. */
void tick (juce::Component& editor)
{
    forEachDescendant (editor,
                       [] (juce::Component& component)
                       {
                           if (auto* meter = dynamic_cast<ui::WaveformSparklineComponent*> (&component))
                               meter->timerCallback();
                           if (auto* lamp = dynamic_cast<ui::TriggerLamp*> (&component))
                               lamp->timerCallback();
                           if (auto* cycler = dynamic_cast<ui::EngineCyclerComponent*> (&component))
                               cycler->timerCallback();
                       });
}

/** Plays the renderer's drum groove through the processor, block by block, the editor's animations
    taking one step a block. It stops 384 samples after the kick on the ninth step of the second
    bar, so the meters show a hit and the triggers before it are still fading. */
void playGroove (OrluneAudioProcessor& processor, juce::Component& editor)
{
    constexpr int blocks = 282;
    const auto groove = velmora::orlune::render::synthesiseDrumPattern (sampleRate, blocks * blockSize / sampleRate);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocks; ++block)
    {
        const auto start = static_cast<std::size_t> (block * blockSize);
        buffer.copyFrom (0, 0, groove.left.data() + start, blockSize);
        buffer.copyFrom (1, 0, groove.right.data() + start, blockSize);
        processor.processBlock (buffer, midi);
        tick (editor);
    }
}

/** Leaves a trail behind the first large knob, as a drag over the last few hundred milliseconds
    of the fixed clock would. */
void drawTrail (juce::Component& editor)
{
    forEachDescendant (editor,
                       [done = false] (juce::Component& component) mutable
                       {
                           auto* slider = dynamic_cast<ui::PhosphorSlider*> (&component);
                           if (done || slider == nullptr || slider->getKnobStyle() != ui::KnobStyle::Large)
                               return;

                           const auto value = slider->getValue();
                           const auto step = (slider->getMaximum() - slider->getMinimum()) * 0.03;
                           for (int i = 9; i >= 1; --i)
                           {
                               slider->setValue (value - step * i, juce::dontSendNotification);
                               slider->recordTrailPoint (fixedNowMs - 40.0 * i - 30.0);
                           }
                           slider->setValue (value, juce::dontSendNotification);
                           done = true;
                       });
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    const juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream stream (temporary.getFile());
        juce::PNGImageFormat png;
        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    juce::String error;
    const auto options = parseArguments (arguments, error);
    if (! options)
    {
        std::cerr << "orlune-editor-snapshot: " << error << "\n\n" << usage;
        return 2;
    }

    if (options->help)
    {
        std::cout << usage;
        return 0;
    }

    const auto presetIndex = presets::findFactoryPreset (options->preset);
    if (! presetIndex)
    {
        std::cerr << "Unknown preset: " << options->preset << "\n";
        listFactoryPresets();
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    OrluneAudioProcessor processor;
    processor.setCurrentProgram (*presetIndex);
    processor.editorScale.store (options->scale);

    OrluneAudioProcessorEditor editor (processor);
    editor.setClock ([] { return fixedNowMs; });
    playGroove (processor, editor);
    drawTrail (editor);

    if (! writePng (editor.createComponentSnapshot (editor.getLocalBounds()), options->output))
    {
        std::cerr << "Could not write " << options->output.getFullPathName() << "\n";
        return 1;
    }

    std::cout << options->output.getFullPathName() << "\n";
    return 0;
}
