#include "ui/EngineCyclerComponent.h"

#include "parameters/ParameterDefinitions.h"
#include "ui/JuceCompat.h"
#include "ui/Theme.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace velmora::orlune::ui
{
namespace
{

constexpr float nodeSize = 28.0f;
constexpr float nodePitch = 40.0f;
constexpr float nodeTop = 4.0f;
constexpr float firstNodeOffset = -115.0f;
constexpr float hitHalfWidth = 18.0f;
constexpr float hitRowHeight = 36.0f;
constexpr float lampSize = 18.0f;
constexpr float lampOffset = -148.0f;
constexpr float lampTop = 9.0f;
constexpr int maximumEngine = EngineCyclerComponent::numEngines - 1;

int roundedEngine (const std::atomic<float>* value)
{
    if (value == nullptr)
        return 0;

    return juce::jlimit (0, maximumEngine, static_cast<int> (std::round (value->load (std::memory_order_relaxed))));
}

} // namespace

EngineCyclerComponent::EngineCyclerComponent (std::function<int()> activeEngineSource,
                                              juce::AudioProcessorValueTreeState& parameterState)
    : activeEngine (std::move (activeEngineSource)), engineParameter (parameterState.getParameter ("syn_engine")),
      engineValue (parameterState.getRawParameterValue ("syn_engine")),
      cycleValue (parameterState.getRawParameterValue ("eng_cycle_en"))
{
    startTimer (timerIntervalMs);
}

EngineCyclerComponent::~EngineCyclerComponent() { stopTimer(); }

std::vector<juce::String> EngineCyclerComponent::nodeLetters (const std::vector<std::string>& engineNames)
{
    std::vector<juce::String> letters;
    for (const auto& name : engineNames)
    {
        const auto upper = juce::String (name).toUpperCase();
        auto letter = upper.substring (0, 1);
        for (int i = 0; i < upper.length(); ++i)
        {
            const auto candidate = upper.substring (i, i + 1);
            if (candidate.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                && std::find (letters.begin(), letters.end(), candidate) == letters.end())
            {
                letter = candidate;
                break;
            }
        }
        letters.push_back (letter);
    }
    return letters;
}

int EngineCyclerComponent::selectedEngine() const { return roundedEngine (engineValue); }

bool EngineCyclerComponent::isCycling() const
{
    return cycleValue != nullptr && cycleValue->load (std::memory_order_relaxed) >= 0.5f;
}

int EngineCyclerComponent::activeEngineOr (int fallback) const
{
    return activeEngine ? juce::jlimit (0, maximumEngine, activeEngine()) : fallback;
}

float EngineCyclerComponent::rowCentreX() const
{
    return 8.0f + static_cast<float> (juce::jmax (0, getWidth() - 16)) / 2.0f;
}

juce::Rectangle<float> EngineCyclerComponent::nodeBounds (int node) const
{
    return { rowCentreX() + firstNodeOffset + nodePitch * static_cast<float> (node), nodeTop, nodeSize, nodeSize };
}

void EngineCyclerComponent::timerCallback()
{
    const auto cycling = isCycling();
    const auto active = activeEngineOr (roundedEngine (engineValue));

    for (int i = 0; i < numEngines; ++i)
    {
        auto& level = glow[static_cast<size_t> (i)];

        if (cycling && i == active)
            level = juce::jmin (1.0f, level + 0.15f);
        else
            level = level < 0.01f ? 0.0f : level * 0.92f;
    }

    repaint();
}

void EngineCyclerComponent::paint (juce::Graphics& g)
{
    const auto selected = selectedEngine();
    const auto cycling = isCycling();
    const auto active = activeEngineOr (selected);

    paintLamp (g, active, cycling);

    for (int node = 0; node < numEngines; ++node)
        paintNode (g, node, selected, active, cycling);
}

void EngineCyclerComponent::paintLamp (juce::Graphics& g, int active, bool cycling) const
{
    const juce::Rectangle<float> lamp (rowCentreX() + lampOffset, lampTop, lampSize, lampSize);
    g.setColour (theme::phosphor.withAlpha (0.72f));
    g.drawEllipse (lamp, 1.5f);

    const auto level = glow[static_cast<size_t> (active)];

    if (! cycling || level <= 0.01f)
        return;

    const auto inset = 4.0f * (1.0f - level);
    g.setColour (theme::phosphorHot.withAlpha (0.55f * level));
    g.fillEllipse (lamp.reduced (inset));
    g.setColour (theme::phosphorHot.withAlpha (0.34f * level));
    g.drawEllipse (lamp.expanded (inset + 2.0f), 2.0f);
}

void EngineCyclerComponent::paintNode (juce::Graphics& g, int node, int selected, int active, bool cycling) const
{
    static const auto& engine = *parameters::findParameter ("syn_engine");
    static const auto& names = parameters::displayChoices (engine);
    static const auto letters = nodeLetters (engine.choices);

    const auto bounds = nodeBounds (node);
    const auto isSelected = node == selected;
    const auto level = glow[static_cast<size_t> (node)];
    const auto colour = theme::engineNode (node);
    const auto body = isSelected ? colour.brighter (0.3f) : colour.withMultipliedBrightness (0.38f);

    if (level > 0.01f)
    {
        constexpr int rings = 14;

        for (int i = 0; i < rings; ++i)
        {
            const auto t = static_cast<float> (i) / static_cast<float> (rings);
            g.setColour (theme::phosphor.withAlpha (std::exp (-2.6f * t) * 0.18f * level));
            g.drawEllipse (bounds.expanded (1.0f + 12.0f * t), 0.8f);
        }
    }

    g.setColour (body);
    if (isSelected)
        g.fillEllipse (bounds);
    else
        g.drawEllipse (bounds, 1.5f);

    g.setFont (makeFont (11.0f, juce::Font::bold));
    g.setColour (isSelected ? theme::background : theme::text);
    g.drawText (letters[static_cast<size_t> (node)], bounds.toNearestInt(), juce::Justification::centred, false);

    if (! isSelected && ! (cycling && node == active))
        return;

    g.setFont (makeFont (9.0f));
    g.setColour (isSelected ? theme::text : theme::phosphorHot.withAlpha (juce::jmax (level, 0.25f)));
    g.drawText (juce::String (names[static_cast<size_t> (node)]),
                juce::Rectangle<int> (juce::roundToInt (bounds.getX() - 18.0f), 33, 64, 14),
                juce::Justification::centred, false);
}

void EngineCyclerComponent::mouseUp (const juce::MouseEvent& event)
{
    const auto position = event.position;

    if (position.y < 0.0f || position.y >= hitRowHeight || engineParameter == nullptr)
        return;

    for (int node = 0; node < numEngines; ++node)
    {
        const auto centreX = nodeBounds (node).getCentreX();

        if (position.x >= centreX - hitHalfWidth && position.x < centreX + hitHalfWidth)
        {
            engineParameter->beginChangeGesture();
            engineParameter->setValueNotifyingHost (engineParameter->convertTo0to1 (static_cast<float> (node)));
            engineParameter->endChangeGesture();
            return;
        }
    }
}

} // namespace velmora::orlune::ui
