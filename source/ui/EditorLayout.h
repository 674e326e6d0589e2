#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <utility>

// The editor's layout, computed from a bounds with integer rectangle operations: the window's
// panels, the preset bar and the footer here, and the pieces each column panel places its own
// controls with, in its own coordinates. A slot smaller than its content keeps the content's size
// and centres it.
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

/** A knob cell: the knob inset 5 px left and right over an 18 px label strip. */
KnobBounds knobCell (juce::Rectangle<int> cell);

/** Splits a row into equal cells from the left, the last one taking what is left. */
template <size_t count>
std::array<juce::Rectangle<int>, count> splitRow (juce::Rectangle<int> row)
{
    std::array<juce::Rectangle<int>, count> cells;
    const auto width = row.getWidth() / static_cast<int> (count);
    for (size_t i = 0; i + 1 < count; ++i)
        cells[i] = row.removeFromLeft (width);
    cells[count - 1] = row;
    return cells;
}

/** Two knobs side by side, each in half of the row. */
std::pair<KnobBounds, KnobBounds> knobPair (juce::Rectangle<int> row);

/** A lane of the given height from the top of a band, width limited and centred. */
juce::Rectangle<int> takeLane (juce::Rectangle<int>& band, int width, int height);

/** Two lanes stacked from the top of a band, each of the given size and centred. */
std::pair<juce::Rectangle<int>, juce::Rectangle<int>> lanePair (juce::Rectangle<int> band, int width, int height);

/** A section header's 18 px strip across inner at y. */
juce::Rectangle<int> sectionHeaderBelow (const juce::Rectangle<int>& inner, int y);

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

} // namespace velmora::orlune::ui
