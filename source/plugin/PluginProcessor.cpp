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

} // namespace

OrluneAudioProcessor::OrluneAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", velmora::orlune::parameters::createParameterLayout())
{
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

    auto settings = parameterReader.motionSettings();
    settings.bpm = readHostTempo();
    dsp::processWith (engine, buffer, parameterReader.engineParameters(), &settings);

    publishWaveform (buffer, outputWaveform);

    activeEngineIndex.store (engine.getCycleIndex(), std::memory_order_relaxed);
    transientActivity.store (engine.getTransientActivity(), std::memory_order_relaxed);
    gainChange.store (engine.getGainChange(), std::memory_order_relaxed);
}

double OrluneAudioProcessor::getTailLengthSeconds() const
{
    const auto motion = parameterReader.motionSettings();
    const auto values = parameterReader.engineParameters();
    return dsp::ProcessingEngine::tailSeconds (getSampleRate(), values.synthLevel, dsp::optionIndex (values.synthEngine),
                                               dsp::switchOn (values.cycleEnabled), values.noiseDuration,
                                               values.impulseFrequency, values.impulseResonance, &motion);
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
int OrluneAudioProcessor::getCurrentProgram() { return presetSession.currentProgram(); }
void OrluneAudioProcessor::setCurrentProgram (int index) { presetSession.selectProgram (index); }
const juce::String OrluneAudioProcessor::getProgramName (int index) { return presets::PresetSession::programName (index); }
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
