#include "ui/ColumnPanel.h"

#include "ui/PhosphorLookAndFeel.h"
#include "ui/Theme.h"

namespace velmora::orlune::ui
{

ColumnPanel::ColumnPanel (juce::String columnTitle) : title (std::move (columnTitle))
{
    setInterceptsMouseClicks (false, true);
}

void ColumnPanel::setColumnBounds (juce::Rectangle<int> column) { setBounds (column.expanded (outlineMargin)); }

juce::Rectangle<int> ColumnPanel::columnArea() const { return getLocalBounds().reduced (outlineMargin); }

void ColumnPanel::paint (juce::Graphics& g)
{
    const auto area = columnArea();
    const auto bounds = area.toFloat();
    g.setColour (theme::panel.withAlpha (0.46f));
    g.fillRect (bounds);

    g.setColour (theme::panelOutline.withAlpha (0.72f));
    g.drawLine (bounds.getX(), bounds.getY(), bounds.getRight(), bounds.getY(), 1.0f);
    g.drawLine (bounds.getX(), bounds.getY(), bounds.getX(), bounds.getBottom(), 1.0f);
    g.drawLine (bounds.getRight(), bounds.getY(), bounds.getRight(), bounds.getBottom(), 1.0f);

    drawSectionHeader (g,
                       { area.getX() + 14, area.getY() + 14, juce::jmax (0, area.getWidth() - 28),
                         juce::jmin (18, juce::jmax (0, area.getHeight() - 28)) },
                       title);
}

} // namespace velmora::orlune::ui
