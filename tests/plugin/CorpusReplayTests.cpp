// Replays every input of the fuzz corpus (tests/fuzz/corpus) through the same checks the fuzz
// targets apply, so crafted and previously found inputs are tried on every test run.

#include "support/FuzzChecks.h"

#include <gtest/gtest.h>

namespace velmora::orlune::test
{

namespace
{

juce::File fuzzFolder (const char* name, const char* target)
{
    return juce::File (ORLUNE_TEST_DATA_DIR).getSiblingFile ("fuzz").getChildFile (name).getChildFile (target);
}

template <typename Checker>
void replayInputs (const juce::File& folder, int minimumCount)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
    files.sort();
    ASSERT_GE (files.size(), minimumCount) << "inputs missing in " << folder.getFullPathName();

    Checker checker;
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();

        const auto failure = checker.check (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        EXPECT_FALSE (failure.has_value()) << file.getFileName() << ": " << failure.value_or ("");
    }
}

} // namespace

TEST (CorpusReplay, StateBlobs)
{
    replayInputs<velmora::orlune::test::StateBlobChecker> (fuzzFolder ("corpus", "state"), 20);
}

TEST (CorpusReplay, PresetDocuments)
{
    replayInputs<velmora::orlune::test::PresetDocumentChecker> (fuzzFolder ("corpus", "preset"), 20);
}

// JUCE's XML and JSON readers recurse once per nesting level: a state blob or preset document
// nested some hundred thousand levels deep (a few hundred kilobytes) is refused before it reaches
// them, instead of overflowing the stack of the thread that loads it.
TEST (CorpusReplay, DeeplyNestedInputsAreRefused)
{
    constexpr int depth = 200000;
    juce::String elements, arrays;
    for (int i = 0; i < depth; ++i)
    {
        elements << "<a>";
        arrays << "[";
    }

    juce::MemoryOutputStream blob;
    const auto xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS>" + elements + "</PARAMETERS>";
    blob.writeInt (0x21324356);
    blob.writeInt (static_cast<int> (xml.getNumBytesAsUTF8()));
    blob << xml;
    blob.writeByte (0);

    velmora::orlune::test::StateBlobChecker stateChecker;
    EXPECT_EQ (stateChecker.check (static_cast<const std::uint8_t*> (blob.getData()), blob.getDataSize()),
               std::nullopt);

    // The checker also loads the document as a preset file.
    const auto document = "{\"motion\": " + arrays + "}";
    velmora::orlune::test::PresetDocumentChecker presetChecker;
    EXPECT_EQ (presetChecker.check (reinterpret_cast<const std::uint8_t*> (document.toRawUTF8()),
                                    document.getNumBytesAsUTF8()),
               std::nullopt);
}

} // namespace velmora::orlune::test
