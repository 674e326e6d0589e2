#pragma once

#include "ui/EditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace velmora::orlune::ui
{

struct UiTestAccess;

/** The strip along the bottom of the window: the maker's name, the tempo the motion lanes follow
    (green while the host gives it), the status text and the version. Reads the tempo whenever it
    paints, so repainting it keeps the tempo current. */
class FooterPanel : public juce::Component
{
public:
    struct Tempo
    {
        float bpm = 120.0f;
        bool fromHost = false;
    };

    /** tempo gives the tempo the motion lanes follow; an empty one shows the default. */
    FooterPanel (juce::String maker, juce::String version, std::function<Tempo()> tempo);

    void setStatus (const juce::String& text);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    friend struct UiTestAccess;

    FooterLayout layout() const;

    juce::String maker;
    juce::String version;
    std::function<Tempo()> tempo;
    int makerWidth = 0;
    juce::Label statusLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterPanel)
};

} // namespace velmora::orlune::ui
