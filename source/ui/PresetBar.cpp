#include "ui/PresetBar.h"

#include "ui/EditorLayout.h"
#include "ui/ParameterControls.h"
#include "ui/Theme.h"

#include <algorithm>

namespace velmora::orlune::ui
{

PresetBar::PresetBar (presets::PresetSession& presetSession, StatusCallback statusCallback,
                      std::function<void()> appliedCallback)
    : session (presetSession), showStatus (std::move (statusCallback)), presetApplied (std::move (appliedCallback))
{
    styleComboBox (presetBox);
    presetBox.setTooltip ("Load a factory or user preset into the current plugin state.");
    presetBox.onChange = [this] { presetChosen(); };
    addAndMakeVisible (presetBox);
    refreshPresetLibrary (session.currentName());

    for (auto* button : { &loadButton, &saveButton })
    {
        button->setColour (juce::TextButton::buttonColourId, theme::controlFill);
        button->setColour (juce::TextButton::buttonOnColourId, theme::accentMid);
        button->setColour (juce::TextButton::textColourOffId, theme::labelWarm);
        button->setColour (juce::TextButton::textColourOnId, theme::text);
        addAndMakeVisible (*button);
    }
    loadButton.setTooltip ("Load an Orlune preset file.");
    loadButton.onClick = [this] { loadPresetFile(); };
    saveButton.setTooltip ("Save the current Orlune preset.");
    saveButton.onClick = [this] { savePresetFile(); };
}

void PresetBar::resized()
{
    const auto layout = layOutPresetBar (getLocalBounds());
    presetBox.setBounds (layout.presetBox);
    loadButton.setBounds (layout.loadButton);
    saveButton.setBounds (layout.saveButton);
}

void PresetBar::refreshPresetLibrary (const juce::String& nameToSelect)
{
    const juce::ScopedValueSetter<bool> refreshing (isRefreshingPresets, true);

    auto target = nameToSelect.trim();
    if (target.isEmpty())
        target = session.currentName().trim();

    presetEntries = presets::PresetSession::library();
    presetBox.clear (juce::dontSendNotification);

    const auto isUser = [] (const presets::PresetLibraryEntry& entry) { return ! entry.isFactory; };
    if (std::any_of (presetEntries.begin(), presetEntries.end(), isUser))
        presetBox.addSectionHeading ("User");
    if (! presetEntries.empty() && presetEntries.front().isFactory)
        presetBox.addSectionHeading ("Factory");

    auto selectedId = 0;

    for (size_t i = 0; i < presetEntries.size(); ++i)
    {
        const auto& entry = presetEntries[i];
        const auto itemId = static_cast<int> (i) + 1;

        if (entry.name.isNotEmpty())
            presetBox.addItem (entry.name, itemId);

        if (! entry.isFactory && i + 1 < presetEntries.size() && presetEntries[i + 1].isFactory)
        {
            presetBox.addSeparator();
            presetBox.addSectionHeading ("Factory");
        }

        // A name that matches no entry selects nothing: showing another preset (such as the
        // factory entry of the current program) would claim a state that was never applied.
        if (selectedId == 0 && target.isNotEmpty() && entry.name == target)
            selectedId = itemId;
    }

    presetBox.setSelectedId (selectedId, juce::dontSendNotification);
}

void PresetBar::presetChosen()
{
    if (isRefreshingPresets)
        return;

    const auto index = presetBox.getSelectedId() - 1;
    if (index < 0 || index >= static_cast<int> (presetEntries.size()))
        return;

    const auto entry = presetEntries[static_cast<size_t> (index)];

    if (entry.isFactory)
        selectFactoryPreset (entry);
    else
        loadUserPreset (entry);
}

void PresetBar::selectFactoryPreset (const presets::PresetLibraryEntry& entry)
{
    session.chooseFactoryPreset (entry.factoryIndex);
    showStatus (entry.name);
    presetApplied();
}

void PresetBar::loadUserPreset (const presets::PresetLibraryEntry& entry)
{
    const auto result = session.loadUserPreset (entry.file, entry.name);

    if (! result.success)
    {
        showStatus (result.errorMessage);
        return;
    }

    finishPresetLoad (result.presetName);
}

void PresetBar::finishPresetLoad (const juce::String& name)
{
    showStatus ("Loaded " + name);
    presetApplied();
}

void PresetBar::loadPresetFile()
{
    fileChooser = std::make_unique<juce::FileChooser> ("Load preset", presets::PresetSession::userPresetsFolder(),
                                                       "*.orlune", true);
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this] (const juce::FileChooser& chooser)
                              { loadChosenPresetFile (chooser.getResult()); });
}

void PresetBar::loadChosenPresetFile (const juce::File& file)
{
    if (file == juce::File())
        return;

    const auto result = session.loadUserPreset (file, file.getFileNameWithoutExtension());

    if (! result.success)
    {
        showStatus (result.errorMessage);
        return;
    }

    refreshPresetLibrary (result.presetName);
    finishPresetLoad (result.presetName);
}

std::unique_ptr<juce::AlertWindow> PresetBar::createDialog (const juce::String& title, const juce::String& message,
                                                            juce::MessageBoxIconType icon)
{
    // Centred over the window the bar sits in, in the window's look.
    auto dialog = std::make_unique<juce::AlertWindow> (title, message, icon, getParentComponent());
    dialog->setLookAndFeel (&getLookAndFeel());
    dialog->setColour (juce::AlertWindow::backgroundColourId, theme::panel);
    dialog->setColour (juce::AlertWindow::textColourId, theme::text);
    dialog->setColour (juce::AlertWindow::outlineColourId, theme::accentDim);
    return dialog;
}

void PresetBar::showDialog (juce::AlertWindow& dialog, std::function<void (PresetBar&, int)> onFinished)
{
    // The dialog outlives nothing: the bar owns it, and the handler checks that the bar still
    // exists, since a dialog destroyed with the bar still reports its dismissal.
    juce::Component::SafePointer<PresetBar> bar (this);
    dialog.enterModalState (true,
                            juce::ModalCallbackFunction::create (
                                [bar, onFinished] (int result)
                                {
                                    if (auto* alive = bar.getComponent())
                                        onFinished (*alive, result);
                                }),
                            false);
}

void PresetBar::savePresetFile()
{
    auto suggestedName = session.currentName().trim();
    if (suggestedName.isEmpty())
        suggestedName = "Untitled";

    saveDialog = createDialog ("Save Preset", "Enter a name for this preset.", juce::MessageBoxIconType::NoIcon);
    saveDialog->addTextEditor ("presetName", suggestedName, "Name:");
    saveDialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    saveDialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    showDialog (*saveDialog, [] (PresetBar& bar, int result) { bar.saveDialogFinished (result); });
}

void PresetBar::saveDialogFinished (int result)
{
    if (result == 1 && saveDialog != nullptr)
    {
        auto name = saveDialog->getTextEditorContents ("presetName").trim();
        if (name.isEmpty())
            name = "Untitled";

        requestPresetSave (name);
    }

    saveDialog.reset();
}

void PresetBar::requestPresetSave (const juce::String& name)
{
    const auto replacedName = session.presetReplacedBySaving (name);

    if (replacedName.isEmpty())
        writeUserPreset (name);
    else
        askToReplacePreset (name, replacedName);
}

void PresetBar::askToReplacePreset (const juce::String& name, const juce::String& replacedName)
{
    const auto fileName = presets::PresetSession::fileNameFor (name);
    replaceDialog = createDialog ("Replace Preset",
                                  "The file \"" + fileName + "\" holds the preset \"" + replacedName + "\". Saving \""
                                      + name + "\" replaces it.",
                                  juce::MessageBoxIconType::WarningIcon);
    replaceDialog->addButton ("Replace", 1, juce::KeyPress (juce::KeyPress::returnKey));
    replaceDialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    showDialog (*replaceDialog, [name] (PresetBar& bar, int result) { bar.replaceDialogFinished (result, name); });
}

void PresetBar::replaceDialogFinished (int result, const juce::String& name)
{
    if (result == 1)
        writeUserPreset (name);

    replaceDialog.reset();
}

void PresetBar::writeUserPreset (const juce::String& name)
{
    const auto result = session.save (name);

    if (! result.success)
    {
        showStatus (result.errorMessage);
        return;
    }

    refreshPresetLibrary (name);
    showStatus ("Saved " + result.file.getFileNameWithoutExtension());
}

} // namespace velmora::orlune::ui
