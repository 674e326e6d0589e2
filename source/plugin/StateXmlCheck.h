#pragma once

#include <string_view>

namespace velmora::orlune::plugin
{

/** The deepest element nesting a state text may have. The state needs two levels; the limit keeps
    the framework's XML reader, which recurses once per level, far from the end of a thread's stack. */
inline constexpr int maxStateXmlDepth = 64;

/** True when `text` is plain XML of the kind the state is written as: an optional XML declaration,
    comments, then one element tree made of tags with quoted attributes, text, comments and CDATA
    sections, using only the predefined and numeric character references, nested at most
    maxStateXmlDepth deep. What follows the root element is not looked at (the reader ignores it).
    Processing instructions, document type declarations and other entity references are refused:
    a state never holds them, and the framework's reader can loop for ever on a processing
    instruction inside an element. */
bool isPlainStateXml (std::string_view text);

} // namespace velmora::orlune::plugin
