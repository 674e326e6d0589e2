// The session state blob of OrluneAudioProcessor: every parameter value, the current preset name and
// the editor's size.

#include "plugin/PluginProcessor.h"
#include "plugin/StateXmlCheck.h"

#include "parameters/ParameterDefinitions.h"
#include "ui/EditorLayout.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace
{

constexpr juce::uint32 stateMagic = 0x21324356; // "VC2!"
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::Identifier presetNameProperty { "currentPresetName" };
const juce::Identifier editorScaleProperty { "editorScale" };

/** False for an exponent of more than nine significant digits: the framework reads a value's
    exponent into a 32-bit integer without checking for overflow. */
bool hasReadableExponent (std::string_view number)
{
    const auto marker = number.find_first_of ("eE");
    if (marker == std::string_view::npos)
        return true;

    auto digits = number.substr (marker + 1);
    if (! digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix (1);

    const auto firstSignificant = digits.find_first_not_of ('0');
    return firstSignificant == std::string_view::npos || digits.size() - firstSignificant <= 9;
}

/** True when the whole text (surrounding white space aside) is one finite number the framework
    can read back. */
bool isFiniteNumber (const juce::var& value)
{
    const auto text = value.toString().trim().toStdString();
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;

    double number = 0.0;
    const auto [next, error] = std::from_chars (begin, end, number);
    return error == std::errc() && next == end && std::isfinite (number) && hasReadableExponent (text);
}

bool hasParamChild (const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
        if (child.hasType (paramType) && child.hasProperty (valueProperty) && child[idProperty].toString() == id)
            return true;

    return false;
}

/** Some catalogue parameter has a PARAM child with a value, and every value the parameter state
    would take from the tree is a finite number. */
bool isUsableParameterTree (const juce::ValueTree& tree)
{
    bool namesAParameter = false;
    for (const auto& child : tree)
        if (velmora::orlune::parameters::findParameter (child[idProperty].toString().toStdString()) != nullptr
            && child.hasProperty (valueProperty))
        {
            if (! isFiniteNumber (child[valueProperty]))
                return false;
            namesAParameter = namesAParameter || child.hasType (paramType);
        }

    return namesAParameter;
}

/** A state saved before a parameter existed lacks it; restoring leaves such a parameter where it
    was, so it is added at its default and the state sets every parameter. */
void addMissingParameters (juce::ValueTree& tree)
{
    for (const auto& definition : velmora::orlune::parameters::allParameters())
        if (! hasParamChild (tree, juce::String (definition.id)))
            tree.appendChild (juce::ValueTree (paramType,
                                               { { idProperty, juce::String (definition.id) },
                                                 { valueProperty, definition.defaultValue } }),
                              nullptr);
}

juce::ValueTree readStateTree (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return {};

    const auto length = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (length < 1)
        return {};

    // JUCE's XML reader can step past the end of text that ends inside a multi-byte UTF-8
    // sequence, so text that is not valid UTF-8 is refused before it is parsed.
    const auto textLength = juce::jmin (length, sizeInBytes - 8);
    if (! juce::CharPointer_UTF8::isValidString (bytes + 8, textLength))
        return {};

    const auto xmlText = juce::String::fromUTF8 (bytes + 8, textLength);
    if (! velmora::orlune::plugin::isPlainStateXml (xmlText.toRawUTF8()))
        return {};

    const auto xml = juce::parseXML (xmlText);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase ("PARAMETERS"))
        return {};

    return juce::ValueTree::fromXml (*xml);
}

} // namespace

void OrluneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    state.setProperty (presetNameProperty, presetSession.currentName(), nullptr);
    state.setProperty (editorScaleProperty, editorScale.load(), nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void OrluneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto tree = readStateTree (data, sizeInBytes);
    if (! tree.isValid() || ! isUsableParameterTree (tree))
        return;

    addMissingParameters (tree);

    // The size belongs to the session, not to the parameters (presets are made from those): it
    // leaves the tree here. A state saved before the editor could be resized opens it at 100 %.
    const auto scale = tree[editorScaleProperty];
    editorScale.store (velmora::orlune::ui::limitScale (isFiniteNumber (scale) ? static_cast<float> (scale) : 1.0f));
    tree.removeProperty (editorScaleProperty, nullptr);

    apvts.replaceState (tree);
    reportRestoredValues();

    presetSession.setCurrentName (tree.hasProperty (presetNameProperty) ? tree[presetNameProperty].toString()
                                                                        : presetSession.currentName());
}

void OrluneAudioProcessor::reportRestoredValues()
{
    // A switch keeps the raw normalised value a host set (0.437 reads as "off"), and restoring the
    // value it already snaps to notifies nobody, so it would go on reporting the host's value. Every
    // parameter is made to report exactly the value the state holds.
    for (const auto& definition : velmora::orlune::parameters::allParameters())
    {
        auto* parameter = apvts.getParameter (juce::String (definition.id));
        const auto* restored = apvts.getRawParameterValue (juce::String (definition.id));
        const float expected = parameter->convertTo0to1 (restored->load());
        if (parameter->getValue() != expected)
            parameter->setValueNotifyingHost (expected);
    }
}
