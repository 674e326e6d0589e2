// Stored fingerprints of the processor's sound for every factory preset: any change to the signal
// path that alters the output shows here. After a deliberate change of the sound, print fresh
// values with ORLUNE_PRINT_FINGERPRINTS=1 and replace tests/data/golden-fingerprints.txt with them.

#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"
#include "support/DrumSignal.h"
#include "support/ProcessingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::orlune::test
{

namespace
{

constexpr int blockSize = 512;
constexpr int pointsPerChannel = 32;
constexpr double seconds = 1.2;
constexpr float tolerance = 1.0e-6f;

/** 32 samples per channel at fixed positions, then the RMS of each 100 ms over both channels. */
std::vector<float> fingerprint (int program, double sampleRate)
{
    OrluneAudioProcessor processor;
    processor.setCurrentProgram (program);
    velmora::orlune::test::prepareProcessor (processor, sampleRate, blockSize);

    const int numSamples = static_cast<int> (seconds * sampleRate);
    auto buffer = velmora::orlune::test::drumHits<juce::AudioBuffer<float>> (
        2, numSamples, static_cast<int> (0.27 * sampleRate), 1, sampleRate);
    juce::MidiBuffer midi;
    for (int start = 0; start < numSamples; start += blockSize)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 2, start,
                                        std::min (blockSize, numSamples - start));
        processor.processBlock (block, midi);
    }

    std::vector<float> values;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < pointsPerChannel; ++i)
            values.push_back (buffer.getSample (ch, (2 * i + 1) * numSamples / (2 * pointsPerChannel)));

    const int window = static_cast<int> (0.1 * sampleRate);
    for (int start = 0; start + window <= numSamples; start += window)
    {
        double sum = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int n = start; n < start + window; ++n)
                sum += static_cast<double> (buffer.getSample (ch, n)) * buffer.getSample (ch, n);
        values.push_back (static_cast<float> (std::sqrt (sum / (2.0 * window))));
    }
    return values;
}

std::string key (int program, double sampleRate)
{
    return std::to_string (program) + " " + std::to_string (static_cast<int> (sampleRate));
}

/** The stored fingerprints by "program rate". */
std::map<std::string, std::vector<float>> storedFingerprints()
{
    std::map<std::string, std::vector<float>> stored;
    std::istringstream lines (
        juce::File (ORLUNE_TEST_DATA_DIR).getChildFile ("golden-fingerprints.txt").loadFileAsString().toStdString());
    for (std::string line; std::getline (lines, line);)
    {
        std::istringstream fields (line);
        int program = 0;
        double rate = 0.0;
        if (! (fields >> program >> rate))
            continue;
        auto& values = stored[key (program, rate)];
        for (float v = 0.0f; fields >> v;)
            values.push_back (v);
    }
    return stored;
}

} // namespace

TEST (GoldenFingerprints, EveryFactoryPresetSoundsAsStored)
{
    const bool print = juce::SystemStats::getEnvironmentVariable ("ORLUNE_PRINT_FINGERPRINTS", {}).isNotEmpty();
    const auto stored = storedFingerprints();

    for (const double rate : { 44100.0, 96000.0 })
        for (int program = 0; program < velmora::orlune::presets::factoryPresetCount(); ++program)
        {
            SCOPED_TRACE (key (program, rate));
            const auto values = fingerprint (program, rate);
            if (print)
            {
                std::cout << key (program, rate);
                for (const float v : values)
                    std::cout << ' ' << juce::String (v, 9);
                std::cout << '\n';
                continue;
            }

            const auto found = stored.find (key (program, rate));
            ASSERT_NE (found, stored.end()) << "no stored fingerprint";
            ASSERT_EQ (found->second.size(), values.size());
            for (size_t i = 0; i < values.size(); ++i)
                EXPECT_NEAR (values[i], found->second[i], tolerance) << "value " << i;
        }
}

} // namespace velmora::orlune::test
