// Orlune beside a peer transient designer, both hosted as a DAW hosts them: the built Orlune VST3 and
// Calf's Transient Designer LV2 in one process, at 48 kHz stereo in 512-frame blocks, alternated round
// by round on the same drum groove. For each of Orlune's factory presets it prints the median CPU time
// per stereo frame of each plug-in and the median of the per-round ratios.
//
//   orlune_peer_bench [--rounds N]    (N rounds per preset, 15 unless given)

#include "DrumPattern.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace
{

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double signalSeconds = 4.0;
constexpr auto peerUri = "http://calf.sourceforge.net/plugins/TransientDesigner";

/** CPU time of this thread: other processes on the machine do not count against either plug-in. */
double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1.0e-9 * static_cast<double> (now.tv_nsec);
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormat& format, const juce::String& fileOrIdentifier)
{
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, fileOrIdentifier);
    if (types.isEmpty())
    {
        std::fprintf (stderr, "No %s plug-in found at %s\n", format.getName().toRawUTF8(),
                      fileOrIdentifier.toRawUTF8());
        return nullptr;
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    if (instance == nullptr)
        std::fprintf (stderr, "Could not load %s: %s\n", fileOrIdentifier.toRawUTF8(), error.toRawUTF8());
    return instance;
}

/** Two inputs and two outputs, prepared for the benchmark's rate and block size. */
void prepareStereo (juce::AudioPluginInstance& plugin)
{
    const auto stereo = juce::AudioChannelSet::stereo();
    plugin.setBusesLayout ({ { stereo }, { stereo } });
    plugin.setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin.prepareToPlay (sampleRate, blockSize);
}

/** The peer set to shape transients audibly: attack boost +0.6 and release boost -0.3 (both run
    from -1 to 1), everything else at its default. */
void setPeerShaping (juce::AudioPluginInstance& peer)
{
    const auto normalisedBoost = [] (float boost) { return 0.5f * (boost + 1.0f); };
    int set = 0;
    for (auto* parameter : peer.getParameters())
    {
        const auto name = parameter->getName (64);
        if (name == "Attack Boost" || name == "Release Boost")
        {
            parameter->setValue (normalisedBoost (name == "Attack Boost" ? 0.6f : -0.3f));
            ++set;
        }
    }
    if (set != 2)
        std::fprintf (stderr, "Warning: the peer's boost parameters were not found; it runs at its defaults\n");
}

/** Feeds the whole signal through the plug-in block by block; returns the CPU time per stereo frame in ns.
    The clock is read once per pass: reading a thread's CPU time is a system call (about 1.5 µs here),
    which read around every block would add some 3 ns per frame to both plug-ins. The copies of the
    input into the block (a few ns per block) count for both alike. */
double timePass (juce::AudioPluginInstance& plugin, const velmora::orlune::render::StereoSignal& signal,
                 juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    const int blocks = static_cast<int> (signal.size()) / blockSize;

    const auto start = threadSeconds();
    for (int block = 0; block < blocks; ++block)
    {
        buffer.copyFrom (0, 0, signal.left.data() + block * blockSize, blockSize);
        buffer.copyFrom (1, 0, signal.right.data() + block * blockSize, blockSize);
        plugin.processBlock (buffer, midi);
        midi.clear();
    }
    return 1.0e9 * (threadSeconds() - start) / (static_cast<double> (blocks) * blockSize);
}

struct Measurement
{
    double orluneNs, peerNs, ratio;
};

/** Rounds alternate which plug-in goes first, so neither always runs on the other's warm caches. */
Measurement measure (juce::AudioPluginInstance& orlune, juce::AudioPluginInstance& peer,
                     const velmora::orlune::render::StereoSignal& signal, int rounds)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    timePass (orlune, signal, buffer); // settles the preset's glides and warms both up
    timePass (peer, signal, buffer);

    std::vector<double> orluneTimes, peerTimes, ratios;
    for (int round = 0; round < rounds; ++round)
    {
        const bool orluneFirst = round % 2 == 0;
        const auto first = timePass (orluneFirst ? orlune : peer, signal, buffer);
        const auto second = timePass (orluneFirst ? peer : orlune, signal, buffer);
        orluneTimes.push_back (orluneFirst ? first : second);
        peerTimes.push_back (orluneFirst ? second : first);
        ratios.push_back (orluneTimes.back() / peerTimes.back());
    }
    return { median (orluneTimes), median (peerTimes), median (ratios) };
}

int roundsFromArguments (const juce::StringArray& arguments)
{
    const auto index = arguments.indexOf ("--rounds");
    return index >= 0 && index + 1 < arguments.size() ? std::max (1, arguments[index + 1].getIntValue()) : 15;
}

} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceRuntime;
    const juce::StringArray arguments (argv + 1, argc - 1);
    const auto rounds = roundsFromArguments (arguments);

    juce::VST3PluginFormat vst3;
    juce::LV2PluginFormat lv2;
    const auto orlune =
        load (vst3, juce::SystemStats::getEnvironmentVariable ("ORLUNE_VST3_BUNDLE", ORLUNE_VST3_BUNDLE));
    const auto peer = load (lv2, peerUri);
    if (orlune == nullptr || peer == nullptr)
        return 1;

    prepareStereo (*orlune);
    prepareStereo (*peer);
    setPeerShaping (*peer);
    const auto signal = velmora::orlune::render::synthesiseDrumPattern (sampleRate, signalSeconds);

    std::printf ("%s against %s, 48 kHz stereo, %d-frame blocks, median of %d rounds of %.0f s\n",
                 orlune->getName().toRawUTF8(), peer->getName().toRawUTF8(), blockSize, rounds, signalSeconds);
    std::printf ("%-24s %14s %14s %8s\n", "preset", "Orlune ns/fr", "peer ns/fr", "ratio");

    for (int program = 0; program < orlune->getNumPrograms(); ++program)
    {
        orlune->setCurrentProgram (program);
        orlune->reset();
        const auto result = measure (*orlune, *peer, signal, rounds);
        std::printf ("%-24s %14.1f %14.1f %8.2f\n", orlune->getProgramName (program).toRawUTF8(), result.orluneNs,
                     result.peerNs, result.ratio);
        std::fflush (stdout);
    }
    return 0;
}
