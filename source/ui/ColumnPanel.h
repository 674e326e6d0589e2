#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora::orlune::ui
{

/** A column of the editor: a translucent panel outlined on its top and sides, with its title at
    the top; a derived panel adds its controls and section headers. The component reaches 1 px past
    the column on every side, since the outline is drawn centred on the column's edges. Only the
    controls take the pointer; the panel itself lets it through to the window. */
class ColumnPanel : public juce::Component
{
public:
    /** Places the panel over a column given in the parent's coordinates. */
    void setColumnBounds (juce::Rectangle<int> column);

    void paint (juce::Graphics& g) override;

protected:
    explicit ColumnPanel (juce::String title);

    /** The column in the panel's coordinates. */
    juce::Rectangle<int> columnArea() const;

private:
    static constexpr int outlineMargin = 1;

    juce::String title;
};

} // namespace velmora::orlune::ui
