#pragma once

#include "dsp/EngineParameters.h"
#include "dsp/MotionSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::orlune::parameters
{

enum class ParameterKind : std::int32_t
{
    Float = 0,
    Bool = 1,
    Choice = 2
};

enum class DisplayKind : std::int32_t
{
    Number = 0,
    Decibels = 1,
    GainDecibels = 2,
    Hertz = 3,
    Milliseconds = 4,
    Percent = 5
};

/** Which of the two synth motion lanes moves a generator's setting while that generator plays. */
enum class MotionSlot : std::int32_t
{
    None = 0,
    A = 1,
    B = 2
};

/** Everything known about one parameter; every other part of the plug-in takes these facts from
    here instead of repeating them. */
struct ParameterDefinition
{
    std::string id;
    std::string name;
    ParameterKind kind = ParameterKind::Float;
    float defaultValue = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    DisplayKind displayKind = DisplayKind::Number;
    std::vector<std::string> choices;
    std::int32_t defaultIndex = 0;

    /** The editor's label for the control. */
    std::string shortLabel;
    /** The control's tooltip; also its label's unless labelTooltip is set. */
    std::string tooltip;
    std::string labelTooltip;
    /** The option names where the editor has room only for short ones; empty: the choices. */
    std::vector<std::string> shortChoices;
    /** The member of a preset document that holds the value; empty when documents do not hold it
        (motion lane values are named by their group, see MotionGroup). */
    std::string presetKey;
    /** The generator (a dsp::SynthType value) whose setting this is, or -1, and the synth motion
        lane that moves it while that generator plays. */
    std::int32_t generator = -1;
    MotionSlot motionSlot = MotionSlot::None;
    /** The field of the engine's block record the value fills (none when empty). */
    dsp::EngineField engineValue;
    /** Where the value goes in the motion settings of a block (the envelope follower; nullptr for
        none). The lanes' values are found through motionGroups(). */
    float dsp::MotionSettings::*motionValue = nullptr;
};

/** Every parameter of the plug-in, in the order the host sees them. Built once, never changed. */
const std::vector<ParameterDefinition>& allParameters();

/** The entry with exactly this identifier, or nullptr. */
const ParameterDefinition* findParameter (std::string_view id);

/** The four parameters of a motion lane. */
enum class LaneMember : std::int32_t
{
    Enabled = 0,
    Rate = 1,
    Depth = 2,
    Shape = 3
};

/** One motion lane's group of parameters. */
struct MotionGroup
{
    std::string prefix;     // the start of its parameters' identifiers
    std::string label;      // the start of their names
    std::string shortLabel; // the editor's lane label
    std::string presetKey;  // the lane's member in a preset document's motion object
};

/** The nine motion groups in dsp::MotionLane order. */
const std::vector<MotionGroup>& motionGroups();

/** The identifier of one parameter of the motion group with this prefix. */
std::string motionParameterId (std::string_view prefix, LaneMember member);

/** The parameter of this generator that the given synth motion slot moves, or nullptr. */
const ParameterDefinition* slotParameter (int generator, MotionSlot slot);

/** The option names to show where room is short: shortChoices, or else choices. */
const std::vector<std::string>& displayChoices (const ParameterDefinition& definition);

/** The text shown for a plain value of a continuous parameter with this display kind. */
juce::String formatValue (DisplayKind displayKind, float value);

/** Reads a typed text in the units formatValue shows and returns the plain value, clamped to
    [minValue, maxValue]. */
float parseValue (DisplayKind displayKind, const juce::String& text, float minValue, float maxValue);

std::unique_ptr<juce::RangedAudioParameter> createJuceParameter (const ParameterDefinition& definition);

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace velmora::orlune::parameters
