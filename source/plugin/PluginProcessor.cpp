#include "plugin/PluginProcessor.h"

#include "parameters/ParameterDefinitions.h"
#include "plugin/PluginEditor.h"
#include "presets/FactoryPresets.h"

#include <cmath>

namespace
{

namespace dsp = velmora::orlune::dsp;
namespace presets = velmora::orlune::presets;

constexpr float defaultBpm = 120.0f;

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

std::optional<float> OrluneAudioProcessor::readHostTempo() const
{
    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm())
            {
                // A tempo that is not a positive finite number counts as no tempo at all.
                const auto tempo = static_cast<float> (*bpm);
                if (std::isfinite (tempo) && tempo > 0.0f)
                    return tempo;
            }

    return std::nullopt;
}

void OrluneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;

    const int numInputs = getTotalNumInputChannels();
    const int numOutputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    for (int ch = numInputs; ch < numOutputs; ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    editorFeed.publishInput (buffer);

    const auto hostTempo = readHostTempo();
    auto settings = parameterReader.motionSettings();
    settings.bpm = hostTempo.value_or (defaultBpm);
    engine.process (buffer, parameterReader.engineParameters(), &settings);

    editorFeed.publish (buffer,
                        { engine.getCycleIndex(), engine.getTransientActivity(), engine.getGainChange(), settings.bpm,
                          hostTempo.has_value() });

    for (std::size_t i = 0; i < engine.getBlockTriggerCount(); ++i)
        editorFeed.publishTrigger (engine.getBlockTriggerFrame (i), buffer.getNumSamples());
}

double OrluneAudioProcessor::getTailLengthSeconds() const
{
    const auto motion = parameterReader.motionSettings();
    const auto values = parameterReader.engineParameters();
    return dsp::ProcessingEngine::tailSeconds (
        getSampleRate(), values.synthLevel, dsp::optionIndex (values.synthEngine), dsp::switchOn (values.cycleEnabled),
        values.noiseDuration, values.impulseFrequency, values.impulseResonance, &motion);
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
const juce::String OrluneAudioProcessor::getProgramName (int index)
{
    return presets::PresetSession::programName (index);
}
void OrluneAudioProcessor::changeProgramName (int, const juce::String&) {}

bool OrluneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new OrluneAudioProcessor(); }
