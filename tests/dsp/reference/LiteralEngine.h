#pragma once

#include "dsp/MotionSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace velmora::orlune::dsp
{

/** Everything ProcessingEngine::process takes after the buffer, in its order. */
struct EngineArguments
{
    float attack = 0.0f, sustain = 0.0f, bodyGain = 1.0f, bodyTilt = 0.0f, bodyDamp = 0.0f;
    float synthLevel = 0.0f, synthDecay = 0.5f;
    int synthEngineIndex = 0;
    float noiseDuration = 50.0f, impulseFrequency = 1000.0f, impulseResonance = 0.7f;
    float fmRatio = 2.0f, fmIndex = 3.0f, waveshapeDrive = 4.0f, waveshapeTone = 0.5f;
    float additiveBrightness = 0.5f, additiveInharmonicity = 0.0f;
    float airFrequency = 2000.0f, airBandwidth = 0.5f, clickPitch = 150.0f, clickSweep = 0.5f;
    float dryWet = 1.0f, outputGain = 1.0f;
    bool cycleEnabled = false;
    int cycleMode = 0, cycleHoldIndex = 0;
    MotionSettings motion;
};

/** The values the processor hands its engine for a block, read from its parameters the way the
    processor reads them (no host tempo: 120 BPM). */
EngineArguments readEngineArguments (const juce::AudioProcessorValueTreeState& state);

/** Calls engine.process (a ProcessingEngine or the literal one) with the arguments. */
template <typename Engine>
void processWithArguments (Engine& engine, juce::AudioBuffer<float>& buffer, const EngineArguments& a)
{
    engine.process (buffer, a.attack, a.sustain, a.bodyGain, a.bodyTilt, a.bodyDamp, a.synthLevel, a.synthDecay,
                    a.synthEngineIndex, a.noiseDuration, a.impulseFrequency, a.impulseResonance, a.fmRatio,
                    a.fmIndex, a.waveshapeDrive, a.waveshapeTone, a.additiveBrightness, a.additiveInharmonicity,
                    a.airFrequency, a.airBandwidth, a.clickPitch, a.clickSweep, a.dryWet, a.outputGain,
                    a.cycleEnabled, a.cycleMode, a.cycleHoldIndex, &a.motion);
}

/** The processing engine's own code compiled over the literal DSP classes kept in this folder
    (see ProcessingEngineReference.cpp): the reference the optimised signal path is checked against. */
class LiteralEngine
{
public:
    LiteralEngine();
    ~LiteralEngine();

    void prepare (double sampleRate, int maximumBlockSize, int numChannels);
    void process (juce::AudioBuffer<float>& buffer, const EngineArguments& arguments);

private:
    struct Implementation;
    std::unique_ptr<Implementation> implementation;
};

} // namespace velmora::orlune::dsp
