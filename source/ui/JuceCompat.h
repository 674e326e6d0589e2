#pragma once

// The one place where the editor adapts to the JUCE major version it is built against.

#include <juce_graphics/juce_graphics.h>

namespace velmora::orlune::ui
{

/** The default sans-serif typeface at the given height, plain or with juce::Font style flags. */
inline juce::Font makeFont (float height, int styleFlags = juce::Font::plain)
{
#if JUCE_MAJOR_VERSION >= 8
    // Legacy metrics keep text the size it has with the older font constructors.
    return juce::Font (juce::FontOptions (height, styleFlags).withMetricsKind (juce::TypefaceMetricsKind::legacy));
#else
    return juce::Font (height, styleFlags);
#endif
}

} // namespace velmora::orlune::ui
