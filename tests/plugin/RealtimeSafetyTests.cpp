// The audio path never allocates or frees memory: every factory preset, with motion and cycling on,
// at several sample rates and block sizes from 1 to 4096, also while another thread applies
// presets and restores states.

#include "plugin/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessingTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace velmora::orlune::test
{

namespace
{

using velmora::orlune::test::AllocationCounts;
using velmora::orlune::test::ScopedAllocationCounting;

constexpr int blockSizes[] = { 1, 2, 7, 31, 32, 33, 100, 511, 512, 4096 };
constexpr double sampleRates[] = { 44100.0, 48000.0, 96000.0 };
constexpr int maximumBlockSize = 4096;

void add (AllocationCounts& sum, const AllocationCounts& counts)
{
    sum.operatorNew += counts.operatorNew;
    sum.operatorDelete += counts.operatorDelete;
    sum.mallocFamily += counts.mallocFamily;
    sum.free += counts.free;
}

std::string describe (const AllocationCounts& counts)
{
    return "operator new " + std::to_string (counts.operatorNew) + ", operator delete "
        + std::to_string (counts.operatorDelete) + ", malloc/calloc/realloc " + std::to_string (counts.mallocFamily)
        + ", free " + std::to_string (counts.free);
}

/** Keeps the compiler from removing an allocation whose result is never used. */
void escape (void* pointer) { asm volatile("" : : "g"(pointer) : "memory"); }

class RealtimeSafety : public ::testing::Test
{
protected:
    /** Processes `numSamples` samples of drum hits in blocks of `blockSize`, counting only what the
        processBlock calls themselves allocate or free. */
    AllocationCounts processCounting (int blockSize, int numSamples)
    {
        AllocationCounts sum;
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int done = 0; done < numSamples; done += blockSize)
        {
            hits.fill (buffer);
            {
                const ScopedAllocationCounting counting;
                processor.processBlock (buffer, midi);
                add (sum, counting.counts());
            }
        }

        return sum;
    }

    OrluneAudioProcessor processor;
    juce::MidiBuffer midi;
    velmora::orlune::test::DrumHits hits;
    velmora::orlune::test::FixedTempoPlayHead playHead { 128.0 };
};

} // namespace

TEST (AllocationCounter, CountsOnlyOnTheArmedThread)
{
    // The other thread allocates while this one counts; it is started beforehand, since starting a
    // thread allocates on the starting thread.
    std::atomic<int> step { 0 };
    std::thread other (
        [&step]
        {
            while (step.load() != 1)
                std::this_thread::yield();
            auto* object = new std::vector<int> (1000);
            escape (object);
            delete object;
            step.store (2);
        });

    AllocationCounts armed;
    {
        const ScopedAllocationCounting counting;
        auto* object = new std::vector<int> (100);
        escape (object);
        delete object;

        void* block = std::malloc (64);
        escape (block);
        block = std::realloc (block, 128);
        escape (block);
        std::free (block);

        step.store (1);
        while (step.load() != 2)
            std::this_thread::yield();
        armed = counting.counts();
    }
    other.join();

    // The vector and its storage, on this thread only.
    EXPECT_EQ (armed.operatorNew, 2u);
    EXPECT_EQ (armed.operatorDelete, 2u);

    if (velmora::orlune::test::countsMallocFamily())
    {
        // malloc, realloc and the two operator news, which reach malloc as well; likewise for free.
        EXPECT_EQ (armed.mallocFamily, 4u);
        EXPECT_EQ (armed.free, 3u);
    }

    ::testing::Test::RecordProperty ("countsMallocFamily", velmora::orlune::test::countsMallocFamily() ? "yes" : "no");
}

TEST_F (RealtimeSafety, EveryFactoryPresetWithMotionAndCyclingAtEveryRateAndBlockSize)
{
    processor.setPlayHead (&playHead);

    for (int program = 0; program < processor.getNumPrograms(); ++program)
    {
        processor.setCurrentProgram (program);
        ASSERT_EQ (processor.getCurrentProgram(), program);
        velmora::orlune::test::enableMotionAndCycling (processor);

        for (const double rate : sampleRates)
        {
            velmora::orlune::test::prepareProcessor (processor, rate, maximumBlockSize);

            for (const int blockSize : blockSizes)
            {
                const auto counts =
                    processCounting (blockSize, juce::jmax (2 * maximumBlockSize, static_cast<int> (rate / 10)));
                EXPECT_EQ (counts.total(), 0u) << processor.getProgramName (program) << " at " << rate
                                               << " Hz, blocks of " << blockSize << ": " << describe (counts);
            }
        }
    }

    processor.setPlayHead (nullptr);
}

TEST_F (RealtimeSafety, WhilePresetsAndStatesAreAppliedFromAnotherThread)
{
    // States to restore: every factory preset with motion and cycling on.
    std::vector<juce::MemoryBlock> states;
    {
        OrluneAudioProcessor source;
        for (int program = 0; program < source.getNumPrograms(); ++program)
        {
            source.setCurrentProgram (program);
            velmora::orlune::test::enableMotionAndCycling (source);
            states.emplace_back();
            source.getStateInformation (states.back());
        }
    }

    std::atomic<bool> stop { false };
    std::atomic<int> changesApplied { 0 };
    std::thread messageThread (
        [&]
        {
            for (int i = 0; ! stop.load(); ++i)
            {
                processor.setCurrentProgram (i % processor.getNumPrograms());
                const auto& state = states[static_cast<size_t> (i) % states.size()];
                processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                changesApplied.fetch_add (1);
            }
        });

    processor.setPlayHead (&playHead);
    AllocationCounts total;

    // Keeps going until the other thread has visibly been busy during the processing.
    for (int round = 0; round < 2 || changesApplied.load() < 50; ++round)
    {
        for (const double rate : sampleRates)
        {
            velmora::orlune::test::prepareProcessor (processor, rate, maximumBlockSize);
            for (const int blockSize : blockSizes)
                add (total, processCounting (blockSize, 2 * maximumBlockSize));
        }
    }

    stop.store (true);
    messageThread.join();
    processor.setPlayHead (nullptr);

    EXPECT_EQ (total.total(), 0u) << describe (total);
    EXPECT_GE (changesApplied.load(), 50);
}

} // namespace velmora::orlune::test
