#include "plugin/PluginProcessor.h"

#include "parameters/ParameterDefinitions.h"
#include "plugin/PluginEditor.h"
#include "presets/FactoryPresets.h"

#include <cmath>
#include <cstdint>

namespace
{

namespace dsp = velmora::orlune::dsp;
namespace presets = velmora::orlune::presets;

// Indices into coreValues, in catalogue order.
enum CoreParameter
{
    attack, sustain, bodyGain, bodyTilt, bodyDamp, synEngine, engCycleEn, engCycleMode, engCycleHold,
    synLevel, synDecay, synNoiseDur, synImpFreq, synImpRes, synFmRatio, synFmIndex, synWsDrive,
    synWsTone, synAddBright, synAddInharm, synAirFreq, synAirBw, synClickPitch, synClickSweep,
    dryWet, outputGain
};

const char* const laneIdPrefixes[] = { "mot_atk", "mot_sus", "mot_bgain", "mot_btilt", "mot_bdamp",
                                       "mot_slevel", "mot_sdecay", "mot_spa", "mot_spb" };

constexpr float defaultBpm = 120.0f;

/** A key that orders samples by magnitude as the block's comparisons do with denormals off:
    NaN and denormals count as 0. Integer keys let the segment maxima vectorise. */
std::int32_t magnitudeKey (float sample)
{
    const auto magnitude = static_cast<std::int32_t> (juce::readUnaligned<std::uint32_t> (&sample) & 0x7fffffffu);
    constexpr std::int32_t smallestNormal = 0x00800000, infinity = 0x7f800000;
    return magnitude < smallestNormal || magnitude > infinity ? 0 : magnitude;
}

std::int32_t largestKey (const float* samples, int start, int end)
{
    std::int32_t largest = 0;
    for (int n = start; n < end; ++n)
        largest = std::max (largest, magnitudeKey (samples[n]));

    return largest;
}

/** The first sample, channel by channel, of the largest magnitude in [start, end); 0 for silence. */
float largestSample (const juce::AudioBuffer<float>& buffer, int start, int end)
{
    const int numChannels = buffer.getNumChannels();
    std::int32_t largest = 0;
    int channel = -1;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        if (const auto key = largestKey (buffer.getReadPointer (ch), start, end); key > largest)
        {
            largest = key;
            channel = ch;
        }
    }

    if (channel < 0)
        return 0.0f;

    const float* samples = buffer.getReadPointer (channel);
    for (int n = start; n < end; ++n)
        if (magnitudeKey (samples[n]) == largest)
            return samples[n];

    return 0.0f;
}

/** Fills 16 points, each the largest-magnitude sample of its segment over all channels, clamped. */
void publishWaveform (const juce::AudioBuffer<float>& buffer, std::array<std::atomic<float>, 16>& points)
{
    const int numSamples = buffer.getNumSamples();
    const int numPoints = static_cast<int> (points.size());

    for (int i = 0; i < numPoints; ++i)
    {
        float kept = 0.0f;

        if (numSamples >= 1)
        {
            const int start = juce::jmin (i * numSamples / numPoints, numSamples - 1);
            const int end = juce::jmin (juce::jmax (start + 1, (i + 1) * numSamples / numPoints), numSamples);
            kept = largestSample (buffer, start, end);
        }

        points[static_cast<size_t> (i)].store (juce::jlimit (-1.0f, 1.0f, kept), std::memory_order_relaxed);
    }
}

// A parameter the state lacks, or one a broken host has set to NaN or infinity, reads as its
// fallback, so such a value never reaches the engine's filters.
float readAtomic (const std::atomic<float>* value, float fallback)
{
    if (value == nullptr)
        return fallback;

    const float plain = value->load (std::memory_order_relaxed);
    return std::isfinite (plain) ? plain : fallback;
}

int readIndex (const std::atomic<float>* value, int fallback)
{
    return static_cast<int> (std::round (readAtomic (value, static_cast<float> (fallback))));
}

bool readSwitch (const std::atomic<float>* value)
{
    return readAtomic (value, 0.0f) >= 0.5f;
}

} // namespace

OrluneAudioProcessor::OrluneAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", velmora::orlune::parameters::createParameterLayout())
{
    const auto& catalogue = velmora::orlune::parameters::allParameters();
    for (size_t i = 0; i < coreValues.size(); ++i)
        coreValues[i] = apvts.getRawParameterValue (juce::String (catalogue[i].id));

    const auto lanePointers = [this] (const juce::String& prefix)
    {
        return LanePointers { apvts.getRawParameterValue (prefix + "_en"),
                              apvts.getRawParameterValue (prefix + "_rate"),
                              apvts.getRawParameterValue (prefix + "_depth"),
                              apvts.getRawParameterValue (prefix + "_shape") };
    };

    for (size_t lane = 0; lane < laneValues.size(); ++lane)
        laneValues[lane] = lanePointers (laneIdPrefixes[lane]);

    envSensitivityValue = apvts.getRawParameterValue ("env_sens");
    envAttackValue = apvts.getRawParameterValue ("env_attack");
    envReleaseValue = apvts.getRawParameterValue ("env_release");

    reportedTail = getTailLengthSeconds();
    // Without a message loop (a command-line render) there is no host to tell.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        startTimer (tailPollMs);
}

const juce::String OrluneAudioProcessor::getName() const { return "Orlune"; }

void OrluneAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock, getTotalNumOutputChannels());
}

void OrluneAudioProcessor::releaseResources() {}

float OrluneAudioProcessor::readValue (int coreIndex, float fallback) const
{
    return readAtomic (coreValues[static_cast<size_t> (coreIndex)], fallback);
}

dsp::MotionSettings OrluneAudioProcessor::readMotionSettings() const
{
    dsp::MotionSettings settings;

    for (size_t lane = 0; lane < laneValues.size(); ++lane)
    {
        const auto& pointers = laneValues[lane];
        settings.lanes[lane] = { readSwitch (pointers.enabled), readIndex (pointers.rate, 5),
                                 readAtomic (pointers.depth, 0.5f), readIndex (pointers.shape, 0) };
    }

    settings.envSensitivity = readAtomic (envSensitivityValue, 0.5f);
    settings.envAttackMs = readAtomic (envAttackValue, 10.0f);
    settings.envReleaseMs = readAtomic (envReleaseValue, 100.0f);
    settings.bpm = defaultBpm;
    return settings;
}

float OrluneAudioProcessor::readHostTempo()
{
    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm())
            {
                // A tempo that is not a positive finite number counts as no tempo at all.
                const auto tempo = static_cast<float> (*bpm);
                if (std::isfinite (tempo) && tempo > 0.0f)
                {
                    hostBpm.store (tempo, std::memory_order_relaxed);
                    hostTempoAvailable.store (true, std::memory_order_relaxed);
                    return tempo;
                }
            }

    hostBpm.store (defaultBpm, std::memory_order_relaxed);
    hostTempoAvailable.store (false, std::memory_order_relaxed);
    return defaultBpm;
}

void OrluneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const int numInputs = getTotalNumInputChannels();
    const int numOutputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int ch = numInputs; ch < numOutputs; ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    publishWaveform (buffer, inputWaveform);

    auto settings = readMotionSettings();
    settings.bpm = readHostTempo();

    engine.process (buffer,
                    readValue (attack, 0.0f), readValue (sustain, 0.0f), readValue (bodyGain, 1.0f),
                    readValue (bodyTilt, 0.0f), readValue (bodyDamp, 0.0f), readValue (synLevel, 0.0f),
                    readValue (synDecay, 0.5f), readIndex (coreValues[synEngine], 0),
                    readValue (synNoiseDur, 50.0f), readValue (synImpFreq, 1000.0f),
                    readValue (synImpRes, 0.7f), readValue (synFmRatio, 2.0f), readValue (synFmIndex, 3.0f),
                    readValue (synWsDrive, 4.0f), readValue (synWsTone, 0.5f),
                    readValue (synAddBright, 0.5f), readValue (synAddInharm, 0.0f),
                    readValue (synAirFreq, 2000.0f), readValue (synAirBw, 0.5f),
                    readValue (synClickPitch, 150.0f), readValue (synClickSweep, 0.5f),
                    readValue (dryWet, 1.0f), readValue (outputGain, 1.0f),
                    readSwitch (coreValues[engCycleEn]), readIndex (coreValues[engCycleMode], 0),
                    readIndex (coreValues[engCycleHold], 0), &settings);

    publishWaveform (buffer, outputWaveform);

    activeEngineIndex.store (engine.getCycleIndex(), std::memory_order_relaxed);
    transientActivity.store (engine.getTransientActivity(), std::memory_order_relaxed);
    gainChange.store (engine.getGainChange(), std::memory_order_relaxed);
}

double OrluneAudioProcessor::getTailLengthSeconds() const
{
    const auto motion = readMotionSettings();
    return dsp::ProcessingEngine::tailSeconds (getSampleRate(), readValue (synLevel, 0.0f),
                                               readIndex (coreValues[synEngine], 0), readSwitch (coreValues[engCycleEn]),
                                               readValue (synNoiseDur, 50.0f), readValue (synImpFreq, 1000.0f),
                                               readValue (synImpRes, 0.7f), &motion);
}

void OrluneAudioProcessor::timerCallback()
{
    // Hosts read the tail when they activate the plug-in; a changed tail is announced from the
    // message thread, never from the audio thread.
    if (const auto tail = getTailLengthSeconds(); tail != reportedTail)
    {
        reportedTail = tail;
        updateHostDisplay (ChangeDetails().withLatencyChanged (true));
    }
}
bool OrluneAudioProcessor::acceptsMidi() const { return false; }
bool OrluneAudioProcessor::producesMidi() const { return false; }
bool OrluneAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* OrluneAudioProcessor::createEditor() { return new OrluneAudioProcessorEditor (*this); }
bool OrluneAudioProcessor::hasEditor() const { return true; }

int OrluneAudioProcessor::getNumPrograms() { return presets::factoryPresetCount(); }
int OrluneAudioProcessor::getCurrentProgram() { return currentProgram; }

void OrluneAudioProcessor::setCurrentProgram (int index)
{
    if (presets::applyFactoryPreset (apvts, index))
        setCurrentPresetName (getProgramName (index));
}

const juce::String OrluneAudioProcessor::getProgramName (int index)
{
    if (const auto* preset = presets::factoryPresetAt (index))
        return juce::String::fromUTF8 (preset->name.data(), static_cast<int> (preset->name.size()));

    return {};
}

void OrluneAudioProcessor::changeProgramName (int, const juce::String&) {}

bool OrluneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrluneAudioProcessor();
}
