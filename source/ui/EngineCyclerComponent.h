#pragma once

#include "dsp/SynthEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace velmora::orlune::ui
{

struct UiTestAccess;

/** The row of engine nodes, one per generator: shows the selected engine, selects another on click, and while
    engine cycling is on lets the node the cycle is on glow, with a lamp at the left of the row. */
class EngineCyclerComponent : public juce::Component, public juce::SettableTooltipClient, public juce::Timer
{
public:
    static constexpr int numEngines = dsp::synthTypeCount;
    static constexpr int timerIntervalMs = 22;

    /** activeEngine returns the cycle position (may be empty); the engine parameter and the
        cycling switch are looked up in state once, here. */
    EngineCyclerComponent (std::function<int()> activeEngine, juce::AudioProcessorValueTreeState& state);
    ~EngineCyclerComponent() override;

    /** Each node's letter: the first letter of its engine's name that no earlier node shows, so
        that a generator added to the list gets a letter of its own ("Air" after "Additive" and
        "Impulse" shows R). */
    static std::vector<juce::String> nodeLetters (const std::vector<std::string>& engineNames);

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void timerCallback() override;

private:
    friend struct UiTestAccess;

    int selectedEngine() const;
    bool isCycling() const;
    int activeEngineOr (int fallback) const;
    float rowCentreX() const;
    juce::Rectangle<float> nodeBounds (int node) const;
    void paintLamp (juce::Graphics& g, int active, bool cycling) const;
    void paintNode (juce::Graphics& g, int node, int selected, int active, bool cycling) const;

    std::function<int()> activeEngine;
    juce::RangedAudioParameter* engineParameter = nullptr;
    std::atomic<float>* engineValue = nullptr;
    std::atomic<float>* cycleValue = nullptr;
    std::array<float, numEngines> glow {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngineCyclerComponent)
};

} // namespace velmora::orlune::ui
