// Replays every input of the fuzz corpus (tests/fuzz/corpus) through the same checks the fuzz
// targets apply, so crafted and previously found inputs are tried on every test run.

#include "support/FuzzChecks.h"

#include <gtest/gtest.h>

namespace
{

juce::File corpusFolder (const char* target)
{
    return juce::File (ORLUNE_TEST_DATA_DIR).getSiblingFile ("fuzz").getChildFile ("corpus").getChildFile (target);
}

template <typename Checker>
void replayCorpus (const char* target)
{
    auto files = corpusFolder (target).findChildFiles (juce::File::findFiles, false, "*");
    files.sort();
    ASSERT_GE (files.size(), 20) << "the corpus of " << target << " is missing";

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
    replayCorpus<orlune::test::StateBlobChecker> ("state");
}

TEST (CorpusReplay, PresetDocuments)
{
    replayCorpus<orlune::test::PresetDocumentChecker> ("preset");
}
