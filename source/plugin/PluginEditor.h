#pragma once

#include "ui/FooterPanel.h"
#include "ui/MasterOutputPanel.h"
#include "ui/PhosphorLookAndFeel.h"
#include "ui/PresetBar.h"
#include "ui/ResynthesisPanel.h"
#include "ui/TransientCorePanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class OrluneAudioProcessor;

namespace velmora::orlune::ui
{
struct UiTestAccess;
}

/** The plug-in window: a fixed 960 x 640 panel with three columns of controls under a header with
    the title and the preset bar, and a footer with the maker, the tempo and the version. Creates
    the panels, connects them to the processor and keeps the engine knobs and the tempo current. */
class OrluneAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit OrluneAudioProcessorEditor (OrluneAudioProcessor& processor);
    ~OrluneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** Points the engine knobs and lanes at the selected engine's parameters (no-op when the
        engine has not changed since the last call). */
    void updateEngineParameterControls();

private:
    friend struct velmora::orlune::ui::UiTestAccess;

    void paintBackground (juce::Graphics& g) const;

    velmora::orlune::ui::PhosphorLookAndFeel lookAndFeel;
    juce::TooltipWindow tooltipWindow;
    velmora::orlune::ui::TransientCorePanel transientCore;
    velmora::orlune::ui::ResynthesisPanel resynthesis;
    velmora::orlune::ui::MasterOutputPanel masterOutput;
    velmora::orlune::ui::FooterPanel footer;
    velmora::orlune::ui::PresetBar presetBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneAudioProcessorEditor)
};
