#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's layout: every rectangle of the window, computed from a bounds with integer rectangle
// operations. The window function places the panels; each panel's function places its controls in
// the panel's own coordinates. A slot smaller than its content keeps the content's size and
// centres it.
namespace velmora::orlune::ui
{

/** The size everything is laid out at (100 %), and the range of sizes the editor takes. */
constexpr int designWidth = 960;
constexpr int designHeight = 640;
constexpr float minimumScale = 0.75f;
constexpr float maximumScale = 2.0f;

/** scale limited to [0.75, 2]; 1 (the design size) for anything that is not a finite number. */
float limitScale (float scale) noexcept;

/** The editor's size at scale (limited first), rounded to whole pixels. */
juce::Rectangle<int> scaledDesignBounds (float scale) noexcept;

/** A knob or fader with the label strip under it. */
struct KnobBounds
{
    juce::Rectangle<int> knob;
    juce::Rectangle<int> label;
};

/** The window: the header with the title and the preset bar, three columns and the footer. */
struct WindowLayout
{
    juce::Rectangle<int> header, presetBar, footer;
    juce::Rectangle<int> leftColumn, centreColumn, rightColumn;
};

WindowLayout layOutWindow (juce::Rectangle<int> bounds);

struct PresetBarLayout
{
    juce::Rectangle<int> presetBox, loadButton, saveButton;
};

PresetBarLayout layOutPresetBar (juce::Rectangle<int> bar);

/** The footer's pieces, from the left: the maker's name (makerWidth wide), a separator and the
    tempo box; the status text in the middle and the version on the right. */
struct FooterLayout
{
    juce::Rectangle<int> maker, separator, tempoBox, status, version;
};

FooterLayout layOutFooter (juce::Rectangle<int> footer, int makerWidth);

/** The left column: attack and sustain with their lanes, then the body section. */
struct TransientCoreLayout
{
    KnobBounds attack, sustain;
    juce::Rectangle<int> attackLane, sustainLane;
    juce::Rectangle<int> refineHeader;
    KnobBounds bodyGain, bodyTilt, bodyDamp;
    juce::Rectangle<int> bodyGainLane, bodyTiltLane, bodyDampLane;
};

TransientCoreLayout layOutTransientCore (juce::Rectangle<int> column);

/** The centre column: the engine row and the cycle controls, the two engine knobs with their
    lanes, then the synth output section. */
struct ResynthesisLayout
{
    juce::Rectangle<int> engineCycler, cycleSwitch, modeLabel, modeBox, holdLabel, holdBox;
    KnobBounds engineKnobA, engineKnobB;
    juce::Rectangle<int> engineLaneA, engineLaneB;
    juce::Rectangle<int> outputHeader;
    KnobBounds level, decay;
    juce::Rectangle<int> levelLane, decayLane;
};

ResynthesisLayout layOutResynthesis (juce::Rectangle<int> column);

/** The right column: mix and output gain, the envelope faders, the hit detection's controls (two
    knobs, the focus box over its label and the trigger lamp above it), then the meters. */
struct MasterOutputLayout
{
    KnobBounds mix, outputGain;
    juce::Rectangle<int> envHeader;
    KnobBounds envSensitivity, envAttack, envRelease;
    juce::Rectangle<int> hitHeader;
    KnobBounds hitSensitivity, layerDynamics;
    juce::Rectangle<int> triggerLamp, focusBox, focusLabel;
    juce::Rectangle<int> meterHeader, inputMeter, outputMeter;
};

MasterOutputLayout layOutMasterOutput (juce::Rectangle<int> column);

} // namespace velmora::orlune::ui
