#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"
#include "ui/EditorLayout.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

#include <cstdint>

namespace
{

namespace ui = velmora::orlune::ui;
namespace theme = velmora::orlune::ui::theme;

constexpr int editorWidth = 960;
constexpr int editorHeight = 640;
constexpr int timerIntervalMs = 83;
constexpr int tooltipDelayMs = 900;

ui::MasterOutputPanel::MeterSources meterSources (const OrluneAudioProcessor& processor)
{
    const auto& feed = processor.editorFeed;
    return { [&feed] { return feed.snapshot().input; }, [&feed] { return feed.snapshot().output; },
             [&feed] { return feed.snapshot().readings.transientActivity; },
             [&feed] { return feed.snapshot().readings.gainChange; } };
}

} // namespace

//==============================================================================
OrluneAudioProcessorEditor::OrluneAudioProcessorEditor (OrluneAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), tooltipWindow (this, tooltipDelayMs), transientCore (owner.apvts),
      resynthesis (owner.apvts, [&owner] { return owner.editorFeed.snapshot().readings.activeEngine; }),
      masterOutput (owner.apvts, meterSources (owner)),
      footer (JucePlugin_Manufacturer, "v" JucePlugin_VersionString,
              [&owner]
              {
                  const auto readings = owner.editorFeed.snapshot().readings;
                  return ui::FooterPanel::Tempo { readings.bpm, readings.hostTempo };
              }),
      presetBar (
          owner.presetSession, [this] (const juce::String& text) { footer.setStatus (text); },
          [this] { updateEngineParameterControls(); })
{
    setLookAndFeel (&lookAndFeel);

    for (auto* panel :
         std::initializer_list<juce::Component*> { &transientCore, &resynthesis, &masterOutput, &footer, &presetBar })
        addAndMakeVisible (*panel);

    setSize (editorWidth, editorHeight);
    startTimer (timerIntervalMs);
}

OrluneAudioProcessorEditor::~OrluneAudioProcessorEditor()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void OrluneAudioProcessorEditor::updateEngineParameterControls() { resynthesis.updateEngineControls(); }

void OrluneAudioProcessorEditor::resized()
{
    const auto layout = ui::layOutWindow (getLocalBounds());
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
    paintBackground (g);

    const auto header = ui::layOutWindow (getLocalBounds()).header;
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

void OrluneAudioProcessorEditor::paintBackground (juce::Graphics& g) const
{
    const auto width = getWidth();
    const auto height = getHeight();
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
