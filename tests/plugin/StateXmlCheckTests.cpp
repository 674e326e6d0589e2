// The plain-XML check a state text passes before JUCE's XML reader sees it.

#include "plugin/PluginProcessor.h"
#include "plugin/StateXmlCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::orlune::test
{

namespace
{

using velmora::orlune::plugin::isPlainStateXml;
using velmora::orlune::plugin::maxStateXmlDepth;

std::string nestedElements (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a x=\"" + std::to_string (i) + "\">";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

TEST (StateXmlCheck, TheStateAsThePluginWritesItIsPlain)
{
    OrluneAudioProcessor processor;
    processor.presetSession.setCurrentName ("Tom & \"Snare\" <1>\n\x01");
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);

    const auto text =
        juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, static_cast<int> (blob.getSize()) - 8);
    ASSERT_TRUE (text.contains ("&amp;")) << text;
    EXPECT_TRUE (isPlainStateXml (text.toRawUTF8())) << text;
}

TEST (StateXmlCheck, AcceptsPlainXmlAndRefusesWhatTheStateNeverHolds)
{
    const struct
    {
        std::string text;
        bool plain;
    } cases[] = {
        { R"(<?xml version="1.0"?><P a="1"/>)", true },
        { "<P/>", true },
        { " \n<!-- c --><P b = 'x' c=\"&lt;&gt;&amp;&quot;&apos;&#65;&#x1F600;\"><Q/>text &#10;<!-- -->"
          "<![CDATA[<not><a><tag>]]></P >",
          true },
        { "<P>unterminated root</Q> trailing <ignored", true }, // end tags are not matched by name
        { "<P/><?ignored after the root?>", true },
        // Processing instructions and document types.
        { R"(<??><S c=""><??>p)", false },
        { "<?xml version=\"1.0\"?><?other?><P/>", false },
        { "<P><?pi?>text</P>", false },
        { "<!DOCTYPE P [<!ENTITY e \"<a>\">]><P>&e;</P>", false },
        // References other than the predefined and numeric ones, and numeric ones that are no character.
        { "<P>&e;</P>", false },
        { "<P a=\"&unknown;\"/>", false },
        { "<P>&AMP;</P>", false },
        { "<P>&#0;</P>", false },
        { "<P>&#xD800;</P>", false },
        { "<P>&#x110000;</P>", false },
        { "<P>&#123456789;</P>", false },
        { "<P>&#;</P>", false },
        { "<P>&#65</P>", false },
        // Malformed or truncated markup.
        { "", false },
        { "text", false },
        { "< P/>", false },
        { "<P a=1/>", false },
        { "<P a/>", false },
        { "<P a=\"1/>", false },
        { "<P><!-- open</P>", false },
        { "<P><![CDATA[ open</P>", false },
        { "<P>", false },
        { "<P><Q></P>", false },
        { "<?xml version=\"1.0\"", false },
        { "<!-- only a comment -->", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isPlainStateXml (c.text), c.plain) << c.text;
}

TEST (StateXmlCheck, NestingIsLimitedWhereverTheMarkupHides)
{
    EXPECT_TRUE (isPlainStateXml (nestedElements (maxStateXmlDepth)));
    EXPECT_FALSE (isPlainStateXml (nestedElements (maxStateXmlDepth + 1)));
    EXPECT_FALSE (isPlainStateXml (nestedElements (200000)));

    // Closing markup inside attribute values, comments and CDATA sections closes nothing.
    for (const std::string hidden : { "<a v=\"/>\">", "<a v='</a>'>", "<a><!-- </a> -->", "<a><![CDATA[</a>]]>" })
    {
        std::string text;
        for (int i = 0; i <= maxStateXmlDepth; ++i)
            text += hidden;
        EXPECT_FALSE (isPlainStateXml (text)) << hidden;
    }

    // Siblings do not add up.
    std::string siblings = "<P>";
    for (int i = 0; i < 10 * maxStateXmlDepth; ++i)
        siblings += "<PARAM id=\"x\" value=\"0\"/><Q></Q>";
    EXPECT_TRUE (isPlainStateXml (siblings + "</P>"));
}

} // namespace

} // namespace velmora::orlune::test
