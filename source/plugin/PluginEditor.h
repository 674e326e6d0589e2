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

/** The plug-in window: a 960 x 640 design with three columns of controls under a header with the
    title and the preset bar, and a footer with the maker, the tempo and the version. Creates the
    panels, connects them to the processor and keeps the engine knobs and the tempo current.

    The host or the corner handle sizes it from 75 % to 200 % of the design, always 3:2; the size
    it was last given is the processor's editorScale, so it reopens at that size. The host's display
    scale (setScaleFactor) multiplies on top: the user's size is relative to the display. */
class OrluneAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit OrluneAudioProcessorEditor (OrluneAudioProcessor& processor);
    ~OrluneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** The size as a share of the design size, 1 at 960 x 640. */
    float getScale() const noexcept;

    /** Fixes the clock the knob trails fade by (a snapshot draws the same pixels each time). */
    void setClock (velmora::orlune::ui::PhosphorLookAndFeel::Clock clock);

    /** Points the engine knobs and lanes at the selected engine's parameters (no-op when the
        engine has not changed since the last call). */
    void updateEngineParameterControls();

private:
    friend struct velmora::orlune::ui::UiTestAccess;

    void layOutDesign();
    static void paintBackground (juce::Graphics& g);

    OrluneAudioProcessor& owner;
    velmora::orlune::ui::PhosphorLookAndFeel lookAndFeel;
    /** Holds every panel, and the tooltips, at the design size; one scale transform shows it at
        the editor's size. */
    juce::Component design;
    juce::TooltipWindow tooltipWindow;
    velmora::orlune::ui::TransientCorePanel transientCore;
    velmora::orlune::ui::ResynthesisPanel resynthesis;
    velmora::orlune::ui::MasterOutputPanel masterOutput;
    velmora::orlune::ui::FooterPanel footer;
    velmora::orlune::ui::PresetBar presetBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneAudioProcessorEditor)
};
