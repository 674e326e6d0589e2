#pragma once

#include <juce_graphics/juce_graphics.h>

#include <iterator>

// The editor's phosphor palette: near-black panels, a violet accent and a green phosphor glow.
namespace velmora::orlune::ui::theme
{

inline const juce::Colour background { 0xff0a0808 };
inline const juce::Colour panel { 0xff100d0d };
inline const juce::Colour panelOutline { 0xff221a25 };
inline const juce::Colour controlFill { 0xff1b1322 };
inline const juce::Colour text { 0xffc0c0c0 };
inline const juce::Colour mutedText { 0xff686068 };
inline const juce::Colour dimText { 0xff504750 };
inline const juce::Colour labelWarm { 0xff9a8060 };
inline const juce::Colour accentDim { 0xff1e1e32 };
inline const juce::Colour accentMid { 0xff4a3870 };
inline const juce::Colour accent { 0xff9070c0 };
inline const juce::Colour accentBright { 0xffc0a0e8 };
inline const juce::Colour phosphor { 0xff8ce078 };
inline const juce::Colour phosphorHot { 0xffb4ffa0 };

/** The window's background texture: its scan lines, two faint scratches, specks of dust and the
    shade that darkens it towards the edges. */
inline const juce::Colour scanline { 0xff120e10 };
inline const juce::Colour scratch { 0xff2a2028 };
inline const juce::Colour dust { 0xffffffff };
inline const juce::Colour vignette { 0xff000000 };

/** The footer's tempo box while the host gives the tempo. */
inline const juce::Colour hostTempoOutline { 0xff789a6d };
inline const juce::Colour hostTempoText { 0xffb5d0a9 };

/** A knob's metal body, from its lit edge through its middle to its shaded edge. */
inline const juce::Colour knobBodyLight { 0xff4c4a4d };
inline const juce::Colour knobBodyMid { 0xff28252b };
inline const juce::Colour knobBodyDark { 0xff131116 };

/** The engine cycler's node colours, in generator order. */
inline const juce::Colour engineNodes[] { juce::Colour (0xff486c56), juce::Colour (0xff8c5f7d),
                                          juce::Colour (0xff7c6a84), juce::Colour (0xff7890a8),
                                          juce::Colour (0xff558782), juce::Colour (0xff6e7d8c),
                                          juce::Colour (0xff826978) };

/** The colour of the node of the generator at index: the palette's, and for generators beyond it the
    palette again with its hue turned, so that a generator added to the list has a colour. */
inline juce::Colour engineNode (int index)
{
    constexpr int count = static_cast<int> (std::size (engineNodes));
    if (index < count)
        return engineNodes[index];
    return engineNodes[index % count].withRotatedHue (0.37f * static_cast<float> (index / count));
}

} // namespace velmora::orlune::ui::theme
