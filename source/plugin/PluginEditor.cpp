#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "ui/EditorLayout.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

#include <algorithm>
#include <cstdint>

namespace
{

namespace ui = velmora::orlune::ui;
namespace theme = velmora::orlune::ui::theme;

constexpr int timerIntervalMs = 83;
constexpr int tooltipDelayMs = 900;

using velmora::orlune::plugin::EditorFeed;

/** Marks the triggers published after the source was made, each once. */
ui::WaveformSparklineComponent::MarkSource triggerMarks (const EditorFeed& feed)
{
    return [&feed, seen = feed.triggersSince (0).total] (ui::WaveformSparklineComponent::Marks& positions) mutable
    {
        const auto triggers = feed.triggersSince (seen);
        seen = triggers.total;
        std::copy_n (triggers.positions.begin(), triggers.count, positions.begin());
        return triggers.count;
    };
}

/** Whether a trigger was published since the last call (or since the source was made). */
ui::TriggerLamp::TriggerSource triggered (const EditorFeed& feed)
{
    return [&feed, seen = feed.triggersSince (0).total]() mutable
    {
        const auto triggers = feed.triggersSince (seen);
        seen = triggers.total;
        return triggers.count > 0;
    };
}

ui::MasterOutputPanel::MeterSources meterSources (const OrluneAudioProcessor& processor)
{
    static_assert (EditorFeed::Triggers::capacity <= ui::WaveformSparklineComponent::maxMarksPerTick);
    const auto& feed = processor.editorFeed;
    return { [&feed] { return feed.snapshot().input; },
             [&feed] { return feed.snapshot().output; },
             [&feed] { return feed.snapshot().readings.transientActivity; },
             [&feed] { return feed.snapshot().readings.gainChange; },
             triggerMarks (feed),
             triggered (feed) };
}

} // namespace

//==============================================================================
OrluneAudioProcessorEditor::OrluneAudioProcessorEditor (OrluneAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor), owner (processor), tooltipWindow (&design, tooltipDelayMs),
      transientCore (processor.apvts),
      resynthesis (processor.apvts, [&processor] { return processor.editorFeed.snapshot().readings.activeEngine; }),
      masterOutput (processor.apvts, meterSources (processor)),
      footer (JucePlugin_Manufacturer, "v" JucePlugin_VersionString,
              [&owner = processor]
              {
                  const auto readings = owner.editorFeed.snapshot().readings;
                  return ui::FooterPanel::Tempo { readings.bpm, readings.hostTempo };
              }),
      presetBar (
          processor.presetSession, [this] (const juce::String& text) { footer.setStatus (text); },
          [this] { updateEngineParameterControls(); })
{
    setLookAndFeel (&lookAndFeel);

    for (auto* panel :
         std::initializer_list<juce::Component*> { &transientCore, &resynthesis, &masterOutput, &footer, &presetBar })
        design.addAndMakeVisible (*panel);

    // One transform over the laid-out design rather than a layout at each size: the panels and the
    // look-and-feel measure in design pixels (fonts, strokes, insets), and a transform scales all of
    // them together, so every control keeps its exact proportion and place; text and paths are
    // drawn at the target size, so they stay sharp.
    design.setInterceptsMouseClicks (false, true);
    design.setBounds (0, 0, ui::designWidth, ui::designHeight);
    layOutDesign();
    addAndMakeVisible (design);

    // The size first: the limits below constrain the current bounds at once.
    const auto size = ui::scaledDesignBounds (owner.editorScale.load());
    setSize (size.getWidth(), size.getHeight());
    getConstrainer()->setFixedAspectRatio (static_cast<double> (ui::designWidth) / ui::designHeight);
    const auto smallest = ui::scaledDesignBounds (ui::minimumScale);
    const auto largest = ui::scaledDesignBounds (ui::maximumScale);
    setResizeLimits (smallest.getWidth(), smallest.getHeight(), largest.getWidth(), largest.getHeight());
    setResizable (true, true);
    startTimer (timerIntervalMs);
}

OrluneAudioProcessorEditor::~OrluneAudioProcessorEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void OrluneAudioProcessorEditor::updateEngineParameterControls() { resynthesis.updateEngineControls(); }

float OrluneAudioProcessorEditor::getScale() const noexcept
{
    return juce::jmin (static_cast<float> (getWidth()) / ui::designWidth,
                       static_cast<float> (getHeight()) / ui::designHeight);
}

void OrluneAudioProcessorEditor::setClock (ui::PhosphorLookAndFeel::Clock clock)
{
    lookAndFeel.setClock (std::move (clock));
    repaint();
}

void OrluneAudioProcessorEditor::resized()
{
    const auto scale = getScale();
    design.setTransform (juce::AffineTransform::scale (scale));
    owner.editorScale.store (ui::limitScale (scale));
}

void OrluneAudioProcessorEditor::layOutDesign()
{
    const auto layout = ui::layOutWindow (design.getLocalBounds());
    transientCore.setColumnBounds (layout.leftColumn);
    resynthesis.setColumnBounds (layout.centreColumn);
    masterOutput.setColumnBounds (layout.rightColumn);
    presetBar.setBounds (layout.presetBar);
    footer.setBounds (layout.footer);
}

void OrluneAudioProcessorEditor::timerCallback()
{
    updateEngineParameterControls();
    footer.repaint();
}

void OrluneAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.addTransform (design.getTransform());
    paintBackground (g);

    const auto header = ui::layOutWindow (design.getLocalBounds()).header;
    const juce::Rectangle<float> titleArea (static_cast<float> (header.getX()), static_cast<float> (header.getY()),
                                            static_cast<float> (juce::jmin (360, header.getWidth())),
                                            static_cast<float> (juce::jmin (32, header.getHeight())));
    ui::drawTextWithGlow (g, titleArea, JucePlugin_Name, juce::Justification::centredLeft, ui::makeFont (27.0f),
                          theme::text);

    g.setColour (theme::accentMid);
    g.setFont (ui::makeFont (11.0f));
    g.drawText ("Transient Motion Resynthesizer",
                juce::Rectangle<int> (header.getX(), juce::roundToInt (titleArea.getBottom()), 360, 18),
                juce::Justification::centredLeft, false);
}

void OrluneAudioProcessorEditor::paintBackground (juce::Graphics& g)
{
    const auto width = ui::designWidth;
    const auto height = ui::designHeight;
    g.fillAll (theme::background);

    g.setColour (theme::scanline);
    for (int y = 0; y < height; y += 3)
        g.fillRect (0, y, width, 1);

    // Dust: a fixed scatter of faint dots from an integer hash of the grid position.
    std::uint32_t rowSeed = 0;
    for (int y = 0; y < height; y += 9, rowSeed += 0x667C44A7u)
    {
        auto k = rowSeed;
        for (int x = 0; x < width; x += 11, k -= 0x0A498B65u)
        {
            const auto d = (k ^ (k >> 13)) * 0x4BF19F61u;
            const auto h = d ^ (d >> 16);

            if ((h & 31u) == 0)
            {
                g.setColour (theme::dust.withAlpha (0.05f + static_cast<float> ((h >> 8) & 15u) / 512.0f));
                g.fillRect (x, y, 1, 1);
            }
        }
    }

    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    g.setColour (theme::scratch.withAlpha (0.32f));
    g.drawLine (40.0f, 0.0f, 12.0f, h, 1.0f);
    g.drawLine (380.0f, 72.0f, 350.0f, h - 40.0f, 1.0f);

    g.setGradientFill (juce::ColourGradient (theme::vignette.withAlpha (0.0f), w / 2.0f, h / 2.0f,
                                             theme::vignette.withAlpha (0.58f), w / 2.0f, h, true));
    g.fillAll();
}
