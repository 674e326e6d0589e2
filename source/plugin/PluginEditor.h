#pragma once

#include "presets/PresetStorage.h"
#include "ui/EngineCyclerComponent.h"
#include "ui/MotionLaneComponent.h"
#include "ui/PhosphorLookAndFeel.h"
#include "ui/PhosphorSlider.h"
#include "ui/WaveformSparklineComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class OrluneAudioProcessor;

namespace velmora::orlune::ui
{
struct UiTestAccess;
}

/** The plug-in window: a fixed 960 x 640 panel with three columns of controls under a header with
    the preset bar, and a footer with the maker, the tempo and the version. Keeps the two
    engine-specific knobs pointed at the parameters of the selected engine. */
class OrluneAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::Button::Listener,
                                   public juce::ComboBox::Listener,
                                   public juce::Timer
{
public:
    explicit OrluneAudioProcessorEditor (OrluneAudioProcessor& processor);
    ~OrluneAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void timerCallback() override;

    /** Points the engine knobs and lanes at the selected engine's parameters (no-op when the
        engine has not changed since the last call). */
    void updateEngineParameterControls();

    /** Refills the preset box from disk and selects the entry named nameToSelect (or the current
        preset name when that is empty); selects nothing when no entry has that name. */
    void refreshPresetLibrary (const juce::String& nameToSelect);

    /** Opens the file chooser for loading a preset file. */
    void loadPresetFile();

    /** Opens the dialog asking for the name to save the current state under. */
    void savePresetFile();

private:
    friend struct velmora::orlune::ui::UiTestAccess;

    struct SliderControl
    {
        juce::Label label;
        velmora::orlune::ui::PhosphorSlider slider;
        juce::String parameterId;
        std::unique_ptr<juce::SliderParameterAttachment> attachment;
    };

    struct ComboControl
    {
        juce::Label label;
        juce::ComboBox box;
        std::unique_ptr<juce::ComboBoxParameterAttachment> attachment;
    };

    struct ToggleControl
    {
        juce::ToggleButton button;
        std::unique_ptr<juce::ButtonParameterAttachment> attachment;
    };

    SliderControl& addSlider (const juce::String& parameterId);
    void addCombo (const juce::String& parameterId);
    void addCycleToggle();
    void retargetSlider (SliderControl& control, const juce::String& parameterId);
    std::unique_ptr<juce::SliderParameterAttachment> attachSlider (const juce::String& parameterId, juce::Slider& slider);
    juce::Rectangle<int> footerBounds() const;
    juce::Rectangle<int> tempoBoxBounds() const;
    void paintBackground (juce::Graphics& g) const;
    void paintFooter (juce::Graphics& g) const;

    void selectFactoryPreset (const velmora::orlune::presets::PresetLibraryEntry& entry);
    void loadUserPreset (const velmora::orlune::presets::PresetLibraryEntry& entry);
    void loadChosenPresetFile (const juce::File& file);
    void finishPresetLoad (const juce::String& name);
    void saveDialogFinished (int result);
    void requestPresetSave (const juce::String& name);
    void askToReplacePreset (const juce::String& name, const juce::String& replacedName);
    void replaceDialogFinished (int result, const juce::String& name);
    void writeUserPreset (const juce::String& name);
    std::unique_ptr<juce::AlertWindow> createDialog (const juce::String& title, const juce::String& message,
                                                     juce::MessageBoxIconType icon);
    void showDialog (juce::AlertWindow& dialog, std::function<void (OrluneAudioProcessorEditor&, int)> onFinished);
    void setStatus (const juce::String& text);

    OrluneAudioProcessor& audioProcessor;
    velmora::orlune::ui::PhosphorLookAndFeel lookAndFeel;
    juce::TooltipWindow tooltipWindow;
    velmora::orlune::ui::EngineCyclerComponent engineCycler;
    velmora::orlune::ui::WaveformSparklineComponent inputSparkline;
    velmora::orlune::ui::WaveformSparklineComponent outputSparkline;
    juce::ComboBox presetBox;
    juce::TextButton loadButton { "Load" };
    juce::TextButton saveButton { "Save" };
    juce::Label statusLabel;
    std::vector<std::unique_ptr<SliderControl>> sliders;
    std::vector<std::unique_ptr<ComboControl>> combos;
    std::vector<std::unique_ptr<ToggleControl>> toggles;
    std::vector<std::unique_ptr<velmora::orlune::ui::MotionLaneComponent>> motionLanes;
    std::vector<velmora::orlune::presets::PresetLibraryEntry> presetEntries;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<juce::AlertWindow> saveDialog;
    std::unique_ptr<juce::AlertWindow> replaceDialog;
    int lastEngineIndex = -1;
    bool isRefreshingPresets = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneAudioProcessorEditor)
};
