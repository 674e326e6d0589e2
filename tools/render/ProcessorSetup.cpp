#include "ProcessorSetup.h"

#include "ParameterText.h"

#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterValues.h"
#include "presets/FactoryPresets.h"
#include "presets/PresetStorage.h"

namespace velmora::orlune::render
{
namespace
{

namespace parameters = velmora::orlune::parameters;
namespace presets = velmora::orlune::presets;

constexpr const char* initDescription =
    "used when no --preset is given: every control at its default, nearly transparent";

juce::String factoryPresetName (int index)
{
    const auto& name = presets::factoryPresetAt (index)->name;
    return juce::String::fromUTF8 (name.data(), static_cast<int> (name.size()));
}

juce::String factoryPresetList()
{
    juce::StringArray names;
    for (int i = 0; i < presets::factoryPresetCount(); ++i)
        names.add (juce::String (i) + " \"" + factoryPresetName (i) + "\"");
    return names.joinIntoString (", ");
}

/** The document's values that lie outside their parameters' ranges, each reported as --set reports
    it, with the value the processor holds now that the document is loaded. */
juce::StringArray reportOutOfRangeValues (const OrluneAudioProcessor& processor, const juce::String& document)
{
    juce::String error;
    const auto values = presets::readPresetValues (presets::parsePresetJson (document), error);
    juce::StringArray warnings;
    if (! values)
        return warnings;

    for (const auto& [id, value] : *values)
    {
        const auto* definition = parameters::findParameter (id.toStdString());
        const auto message = checkParameterValue (*definition, value, number (value));
        if (message.isNotEmpty())
            warnings.add (message + "; loaded as "
                          + describeValue (*definition, processor.apvts.getRawParameterValue (id)->load())
                          + ", as the plug-in loads it");
    }
    return warnings;
}

juce::Result applyPresetFile (OrluneAudioProcessor& processor, const juce::File& file, AppliedPreset& applied)
{
    if (! file.existsAsFile())
        return juce::Result::fail ("Preset file does not exist: " + file.getFullPathName());

    const auto document = file.loadFileAsString();
    const auto loaded = presets::applyTamselPresetJson (processor.apvts, document);
    if (! loaded.success)
        return juce::Result::fail ("Cannot load preset file " + file.getFullPathName() + ": " + loaded.errorMessage);

    processor.presetSession.setCurrentName (loaded.presetName);
    applied.description = "file " + file.getFileName()
        + (loaded.presetName.isNotEmpty() ? " (\"" + loaded.presetName + "\")" : juce::String());
    for (const auto& warning : reportOutOfRangeValues (processor, document))
        applied.warnings.add ("Preset file " + file.getFileName() + ": " + warning);
    return juce::Result::ok();
}

} // namespace

juce::Result applyPresetArgument (OrluneAudioProcessor& processor, const juce::String& preset,
                                  const juce::File& workingDirectory, AppliedPreset& applied)
{
    applied = {};
    if (preset.isEmpty())
    {
        applied.description = "\"" + processor.presetSession.currentName() + "\" (" + initDescription + ")";
        return juce::Result::ok();
    }

    if (const auto index = presets::findFactoryPreset (preset))
    {
        processor.setCurrentProgram (*index);
        applied.description = "\"" + factoryPresetName (*index) + "\"";
        return juce::Result::ok();
    }

    const auto file = workingDirectory.getChildFile (preset);
    if (file.existsAsFile() || preset.endsWithIgnoreCase (".orlune"))
        return applyPresetFile (processor, file, applied);

    return juce::Result::fail ("Unknown preset \"" + preset + "\": not a factory preset (" + factoryPresetList()
                               + ") nor a preset file (orlune-render --list-presets lists the factory presets)");
}

juce::Result applyParameterSetting (OrluneAudioProcessor& processor, const juce::String& id,
                                    const juce::String& valueText)
{
    const auto* definition = parameters::findParameter (id.toStdString());
    if (definition == nullptr)
        return juce::Result::fail (unknownParameterMessage (id));

    const auto reading = readParameterValue (*definition, valueText);
    if (! reading.value)
        return juce::Result::fail (reading.error);

    parameters::setPlainParameterValue (processor.apvts, juce::String (definition->id), *reading.value);
    return juce::Result::ok();
}

juce::String presetListing()
{
    juce::String text;
    for (int i = 0; i < presets::factoryPresetCount(); ++i)
        text << juce::String (i).paddedLeft (' ', 2) << "  " << factoryPresetName (i)
             << (presets::factoryPresetAt (i)->overrides.empty() ? "  (" + juce::String (initDescription) + ")"
                                                                 : juce::String())
             << "\n";
    return text;
}

} // namespace velmora::orlune::render
