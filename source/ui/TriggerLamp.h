#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace velmora::orlune::ui
{

struct UiTestAccess;

/** A round lamp that lights when a hit triggers the layer, holds for about 130 ms and then fades,
    so a hit stays visible however briefly it lasted. Polls its source every 16 ms; the animation
    counts timer ticks, so it reads the same at any speed of the clock. */
class TriggerLamp : public juce::Component, public juce::SettableTooltipClient, public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 16;
    static constexpr int holdTicks = 8;
    static constexpr float fadePerTick = 0.8f;

    /** Whether a trigger arrived since the last call; empty reads as never. */
    using TriggerSource = std::function<bool()>;

    explicit TriggerLamp (TriggerSource source);
    ~TriggerLamp() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    /** 1 while held after a trigger, then falling towards 0. */
    float brightness() const noexcept { return level; }

private:
    friend struct UiTestAccess;

    TriggerSource triggered;
    float level = 0.0f;
    int heldTicks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggerLamp)
};

} // namespace velmora::orlune::ui
