#include "ui/EditorLayout.h"

#include <array>
#include <cmath>
#include <tuple>
#include <utility>

namespace velmora::orlune::ui
{
namespace
{

using Bounds = juce::Rectangle<int>;

/** A knob cell: the knob inset 5 px left and right over an 18 px label strip. */
KnobBounds knobCell (Bounds cell)
{
    auto knob = cell.reduced (5, 0);
    const auto label = knob.removeFromBottom (18);
    return { knob, label };
}

/** Splits a row into equal cells from the left, the last one taking what is left. */
template <size_t count>
std::array<Bounds, count> splitRow (Bounds row)
{
    std::array<Bounds, count> cells;
    const auto width = row.getWidth() / static_cast<int> (count);
    for (size_t i = 0; i + 1 < count; ++i)
        cells[i] = row.removeFromLeft (width);
    cells[count - 1] = row;
    return cells;
}

/** Two knobs side by side, each in half of the row. */
std::pair<KnobBounds, KnobBounds> knobPair (Bounds row)
{
    const auto cells = splitRow<2> (row);
    return { knobCell (cells[0]), knobCell (cells[1]) };
}

/** A lane of the given height from the top of a band, width limited and centred. */
Bounds takeLane (Bounds& band, int width, int height)
{
    return band.removeFromTop (height).withSizeKeepingCentre (width, height);
}

/** Two lanes stacked from the top of a band, each of the given size and centred. */
std::pair<Bounds, Bounds> lanePair (Bounds band, int width, int height)
{
    const auto first = takeLane (band, width, height);
    return { first, takeLane (band, width, height) };
}

Bounds sectionHeaderBelow (const Bounds& inner, int y) { return { inner.getX(), y, inner.getWidth(), 18 }; }

} // namespace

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

TransientCoreLayout layOutTransientCore (Bounds column)
{
    TransientCoreLayout layout;
    auto inner = column.reduced (14, 34);
    const auto laneWidth = column.getWidth() >= 348 ? 320 : inner.getWidth();

    std::tie (layout.attack, layout.sustain) = knobPair (inner.removeFromTop (96));
    std::tie (layout.attackLane, layout.sustainLane) = lanePair (inner.removeFromTop (88), laneWidth, 44);
    layout.refineHeader = sectionHeaderBelow (inner, layout.sustainLane.getBottom() + 10);

    inner.removeFromTop (28);
    const auto bodyRow = splitRow<3> (inner.removeFromTop (92));
    layout.bodyGain = knobCell (bodyRow[0]);
    layout.bodyTilt = knobCell (bodyRow[1]);
    layout.bodyDamp = knobCell (bodyRow[2]);

    inner.removeFromTop (8);
    auto bodyLanes = inner.removeFromTop (132);
    layout.bodyGainLane = takeLane (bodyLanes, inner.getWidth(), 44);
    layout.bodyTiltLane = takeLane (bodyLanes, inner.getWidth(), 44);
    layout.bodyDampLane = takeLane (bodyLanes, inner.getWidth(), 44);
    return layout;
}

ResynthesisLayout layOutResynthesis (Bounds column)
{
    ResynthesisLayout layout;
    auto inner = column.reduced (18, 34);
    layout.engineCycler = inner.removeFromTop (54);

    // The cycle controls: 86 + 10 + 36 + 82 + 8 + 32 + 64 = 318 px, centred in the 440 px column.
    const auto controlBand = inner.removeFromTop (30);
    auto controls = controlBand.reduced (61, 0).withTrimmedTop (2).withHeight (24);
    layout.cycleSwitch = controls.removeFromLeft (86);
    controls.removeFromLeft (10);
    layout.modeLabel = controls.removeFromLeft (36);
    layout.modeBox = controls.removeFromLeft (82);
    controls.removeFromLeft (8);
    layout.holdLabel = controls.removeFromLeft (32);
    layout.holdBox = controls.removeFromLeft (64);

    inner.removeFromTop (8);
    std::tie (layout.engineKnobA, layout.engineKnobB) = knobPair (inner.removeFromTop (82));
    const auto engineLaneWidth = column.getWidth() < 356 ? inner.getWidth() : 320;
    std::tie (layout.engineLaneA, layout.engineLaneB) = lanePair (inner.removeFromTop (88), engineLaneWidth, 44);
    layout.outputHeader = sectionHeaderBelow (inner, layout.engineLaneB.getBottom() + 10);

    inner.removeFromTop (28);
    auto levelRow = inner.removeFromTop (82);
    if (column.getWidth() > 335)
        levelRow = levelRow.withSizeKeepingCentre (300, levelRow.getHeight());
    std::tie (layout.level, layout.decay) = knobPair (levelRow);
    const auto levelLaneWidth = column.getWidth() < 366 ? inner.getWidth() : 330;
    std::tie (layout.levelLane, layout.decayLane) = lanePair (inner.removeFromTop (54), levelLaneWidth, 26);
    return layout;
}

MasterOutputLayout layOutMasterOutput (Bounds column)
{
    MasterOutputLayout layout;
    auto inner = column.reduced (14, 34);

    // Each section's header sits 4 px below the row above it, its row 22 px below that row.
    const auto takeHeader = [&inner] (Bounds rowAbove)
    {
        inner.removeFromTop (22);
        return sectionHeaderBelow (inner, rowAbove.getBottom() + 4);
    };

    // Mix and output gain: knobs of at most 86 px over their labels.
    const auto outputRow = inner.removeFromTop (104);
    const auto outputCells = splitRow<2> (outputRow);
    const auto outputKnob = [&outputRow] (Bounds cell) -> KnobBounds
    {
        const auto knob = cell.reduced (5, 0).withHeight (juce::jmin (86, outputRow.getHeight() - 18));
        return { knob, knob.withY (knob.getBottom()).withHeight (18) };
    };
    layout.mix = outputKnob (outputCells[0]);
    layout.outputGain = outputKnob (outputCells[1]);

    // The envelope faders: a 30 px track centred in each cell over its label.
    layout.envHeader = takeHeader (outputRow);
    const auto faderRow = inner.removeFromTop (76);
    const auto faderCells = splitRow<3> (faderRow);
    const auto fader = [] (Bounds cell) -> KnobBounds
    {
        cell = cell.reduced (4, 0);
        const auto label = cell.removeFromBottom (18);
        const auto track = cell.reduced (0, 5);
        return { track.withSizeKeepingCentre (30, track.getHeight()), label };
    };
    layout.envSensitivity = fader (faderCells[0]);
    layout.envAttack = fader (faderCells[1]);
    layout.envRelease = fader (faderCells[2]);

    // Hit detection, next to the input meter that shows its triggers: two knobs, then the lamp
    // over the focus box, whose label lines up with the knobs' labels.
    layout.hitHeader = takeHeader (faderRow);
    const auto hitRow = inner.removeFromTop (80);
    const auto hitCells = splitRow<3> (hitRow);
    layout.hitSensitivity = knobCell (hitCells[0]);
    layout.layerDynamics = knobCell (hitCells[1]);
    auto focusCell = hitCells[2].reduced (4, 0);
    layout.focusLabel = focusCell.removeFromBottom (18);
    layout.triggerLamp = focusCell.removeFromTop (30).withSizeKeepingCentre (12, 12);
    layout.focusBox = focusCell.removeFromTop (22);

    layout.meterHeader = takeHeader (hitRow);
    auto meters = inner.reduced (2, 0);
    const auto meterHeight = (meters.getHeight() - 6) / 2;
    layout.inputMeter = meters.removeFromTop (meterHeight);
    meters.removeFromTop (6);
    layout.outputMeter = meters.removeFromTop (meterHeight);
    return layout;
}

} // namespace velmora::orlune::ui
