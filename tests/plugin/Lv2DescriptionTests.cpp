// The LV2 bundle's description as an LV2 host reads it.

#include "parameters/ParameterDefinitions.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace velmora::orlune::test
{

namespace
{

juce::String readBundleFile (const char* name)
{
    return juce::File (ORLUNE_LV2_BUNDLE).getChildFile (name).loadFileAsString();
}

/** The text describing one parameter, from "plug:<id>\n" to the end of its statement. */
juce::String parameterBlock (const juce::String& ttl, const std::string& id)
{
    const auto start = ttl.indexOf ("plug:" + juce::String (id) + "\n");
    if (start < 0)
        return {};

    const auto end = ttl.indexOf (start, " .\n");
    return ttl.substring (start, end);
}

} // namespace

TEST (Lv2Description, NamesThePluginByItsUri)
{
    const auto manifest = readBundleFile ("manifest.ttl");
    EXPECT_TRUE (manifest.contains ("<https://velmora.audio/plugins/orlune>\n\ta lv2:Plugin")) << manifest;
}

TEST (Lv2Description, NamesTheVendorsHomepageAndNoEmptyIri)
{
    // An empty IRI ("<>") names the description file itself, not a page or an address.
    for (const auto* name : { "manifest.ttl", "dsp.ttl", "ui.ttl" })
    {
        SCOPED_TRACE (name);
        const auto ttl = readBundleFile (name);
        ASSERT_TRUE (ttl.isNotEmpty());
        EXPECT_FALSE (ttl.contains ("<>")) << ttl;
    }

    EXPECT_TRUE (readBundleFile ("dsp.ttl").contains ("foaf:homepage <https://velmora.audio> ;"));
}

TEST (Lv2Description, OptionsCarryTheirPlainValues)
{
    const auto ttl = readBundleFile ("dsp.ttl");
    ASSERT_TRUE (ttl.isNotEmpty());

    for (const auto& definition : parameters::allParameters())
    {
        if (definition.kind != parameters::ParameterKind::Choice)
            continue;

        SCOPED_TRACE (definition.id);
        const auto block = parameterBlock (ttl, definition.id);
        ASSERT_TRUE (block.isNotEmpty());
        EXPECT_TRUE (block.contains ("lv2:maximum " + juce::String (definition.choices.size() - 1)));

        for (size_t i = 0; i < definition.choices.size(); ++i)
        {
            const auto point = "rdfs:label \"" + juce::String (definition.choices[i]) + "\" ;\n\t\trdf:value "
                + juce::String (static_cast<int> (i)) + " ;";
            EXPECT_TRUE (block.contains (point)) << point << "\nin\n" << block;
        }
    }
}

} // namespace velmora::orlune::test
