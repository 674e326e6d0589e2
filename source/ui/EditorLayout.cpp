#include "ui/EditorLayout.h"

#include <cmath>

namespace velmora::orlune::ui
{
using Bounds = juce::Rectangle<int>;

KnobBounds knobCell (Bounds cell)
{
    auto knob = cell.reduced (5, 0);
    const auto label = knob.removeFromBottom (18);
    return { knob, label };
}

std::pair<KnobBounds, KnobBounds> knobPair (Bounds row)
{
    const auto cells = splitRow<2> (row);
    return { knobCell (cells[0]), knobCell (cells[1]) };
}

Bounds takeLane (Bounds& band, int width, int height)
{
    return band.removeFromTop (height).withSizeKeepingCentre (width, height);
}

std::pair<Bounds, Bounds> lanePair (Bounds band, int width, int height)
{
    const auto first = takeLane (band, width, height);
    return { first, takeLane (band, width, height) };
}

Bounds sectionHeaderBelow (const Bounds& inner, int y) { return { inner.getX(), y, inner.getWidth(), 18 }; }

float limitScale (float scale) noexcept
{
    return std::isfinite (scale) ? juce::jlimit (minimumScale, maximumScale, scale) : 1.0f;
}

juce::Rectangle<int> scaledDesignBounds (float scale) noexcept
{
    const auto limited = limitScale (scale);
    return { juce::roundToInt (static_cast<float> (designWidth) * limited),
             juce::roundToInt (static_cast<float> (designHeight) * limited) };
}

WindowLayout layOutWindow (Bounds bounds)
{
    WindowLayout layout;
    auto area = bounds.reduced (22, 18);

    layout.footer = area.removeFromBottom (20);
    area.removeFromBottom (12);

    layout.header = area.removeFromTop (62);
    auto presetStrip = layout.header;
    layout.presetBar = presetStrip.removeFromRight (420).withTrimmedTop (10).withHeight (22);
    area.removeFromTop (2);

    layout.leftColumn = area.removeFromLeft (juce::roundToInt (static_cast<float> (area.getWidth()) * 0.24f));
    layout.centreColumn = area.removeFromLeft (juce::roundToInt (static_cast<float> (area.getWidth()) * 0.6842f));
    layout.rightColumn = area;
    return layout;
}

PresetBarLayout layOutPresetBar (Bounds bar)
{
    PresetBarLayout layout;
    layout.presetBox = bar.removeFromLeft (280);
    bar.removeFromLeft (8);
    layout.loadButton = bar.removeFromLeft (58);
    bar.removeFromLeft (6);
    layout.saveButton = bar.removeFromLeft (58);
    return layout;
}

FooterLayout layOutFooter (Bounds footer, int makerWidth)
{
    const auto x = footer.getX();
    const auto cy = footer.getCentreY();
    return { { x + 10, cy - 7, makerWidth + 4, 14 },
             { x + makerWidth + 54, cy - 5, 1, 10 },
             { x + makerWidth + 94, cy - 7, 86, 14 },
             // Inset far enough that the centred status text clears the tempo box.
             footer.reduced (250, 2),
             footer.reduced (10, 2).removeFromRight (54) };
}

} // namespace velmora::orlune::ui
