#pragma once

#include <juce_graphics/juce_graphics.h>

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

} // namespace velmora::orlune::ui::theme
