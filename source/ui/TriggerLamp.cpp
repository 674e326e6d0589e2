#include "ui/TriggerLamp.h"

#include "ui/Theme.h"

namespace velmora::orlune::ui
{

TriggerLamp::TriggerLamp (TriggerSource source) : triggered (std::move (source)) { startTimer (timerIntervalMs); }

TriggerLamp::~TriggerLamp() { stopTimer(); }

void TriggerLamp::timerCallback()
{
    const auto before = level;

    if (triggered && triggered())
    {
        level = 1.0f;
        heldTicks = holdTicks;
    }
    else if (heldTicks > 0)
    {
        --heldTicks;
    }
    else
    {
        level = level * fadePerTick < 0.01f ? 0.0f : level * fadePerTick;
    }

    if (level != before)
        repaint();
}

void TriggerLamp::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (theme::accentDim);
    g.fillEllipse (bounds);

    if (level > 0.0f)
    {
        g.setColour (theme::phosphor.withAlpha (0.25f * level));
        g.fillEllipse (bounds);
        g.setColour (theme::phosphorHot.withAlpha (level));
        g.fillEllipse (bounds.reduced (2.0f));
    }

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (bounds, 1.0f);
}

} // namespace velmora::orlune::ui
