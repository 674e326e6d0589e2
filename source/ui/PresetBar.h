#pragma once

#include "presets/PresetSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace velmora::orlune::ui
{

struct UiTestAccess;

/** The preset box with the user and factory presets, and the Load and Save buttons with their file
    chooser and dialogs. Changes presets only through the session; tells the window what happened
    through two callbacks: a status text, and that a preset has been applied to the state. */
class PresetBar : public juce::Component
{
public:
    using StatusCallback = std::function<void (const juce::String&)>;

    PresetBar (presets::PresetSession& session, StatusCallback showStatus, std::function<void()> presetApplied);

    /** Refills the preset box from disk and selects the entry named nameToSelect (or the current
        preset name when that is empty); selects nothing when no entry has that name. */
    void refreshPresetLibrary (const juce::String& nameToSelect);

    /** Opens the file chooser for loading a preset file. */
    void loadPresetFile();

    /** Opens the dialog asking for the name to save the current state under. */
    void savePresetFile();

    void resized() override;

private:
    friend struct UiTestAccess;

    void presetChosen();
    void selectFactoryPreset (const presets::PresetLibraryEntry& entry);
    void loadUserPreset (const presets::PresetLibraryEntry& entry);
    void loadChosenPresetFile (const juce::File& file);
    void finishPresetLoad (const juce::String& name);
    void saveDialogFinished (int result);
    void requestPresetSave (const juce::String& name);
    void askToReplacePreset (const juce::String& name, const juce::String& replacedName);
    void replaceDialogFinished (int result, const juce::String& name);
    void writeUserPreset (const juce::String& name);
    std::unique_ptr<juce::AlertWindow> createDialog (const juce::String& title, const juce::String& message,
                                                     juce::MessageBoxIconType icon);
    void showDialog (juce::AlertWindow& dialog, std::function<void (PresetBar&, int)> onFinished);

    presets::PresetSession& session;
    StatusCallback showStatus;
    std::function<void()> presetApplied;
    juce::ComboBox presetBox;
    juce::TextButton loadButton { "Load" };
    juce::TextButton saveButton { "Save" };
    std::vector<presets::PresetLibraryEntry> presetEntries;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<juce::AlertWindow> saveDialog;
    std::unique_ptr<juce::AlertWindow> replaceDialog;
    bool isRefreshingPresets = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};

} // namespace velmora::orlune::ui
