#pragma once

#include "dsp/BodyProcessor.h"
#include "dsp/EngineParameters.h"
#include "dsp/HitDetector.h"
#include "dsp/OutputStage.h"
#include "dsp/ProcessingEngine.h"
#include "dsp/SynthEngine.h"
#include "dsp/TransientCore.h"
#include "support/DrumSignal.h"
#include "support/SignalBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmora::orlune::test
{

constexpr double engineTestRate = 48000.0;

/** 5 ms at 48 kHz: the shortest spacing of two trigger events on one channel. */
constexpr int triggerWindowSamples = 240;

/** The engine's per-block values as the tests start from them: the signal unshaped (0 dB attack and
    sustain, unity body, fully wet) and the synthesized layer clearly audible. */
struct EngineSettings : dsp::EngineParameters
{
    EngineSettings()
    {
        bodyGain = 1.0f;
        synthLevel = 0.5f;
        synthDecay = 0.5f;
        noiseDuration = 50.0f;
        impulseFrequency = 1000.0f;
        impulseResonance = 0.7f;
        fmRatio = 2.0f;
        fmIndex = 3.0f;
        waveshapeDrive = 4.0f;
        waveshapeTone = 0.5f;
        additiveBrightness = 0.5f;
        airFrequency = 2000.0f;
        airBandwidth = 0.5f;
        clickPitch = 150.0f;
        clickSweep = 0.5f;
        dryWet = 1.0f;
        outputGain = 1.0f;
    }
};

/** Every argument away from its default, so a value handed to the wrong setter changes the sound. */
inline EngineSettings settingsAwayFromDefaults()
{
    EngineSettings s;
    s.attack = 7.5f;
    s.sustain = -9.0f;
    s.bodyGain = 0.8f;
    s.bodyTilt = 4.0f;
    s.bodyDamp = 0.35f;
    s.synthLevel = 0.4f;
    s.synthDecay = 0.3f;
    s.noiseDuration = 120.0f;
    s.impulseFrequency = 2500.0f;
    s.impulseResonance = 0.9f;
    s.fmRatio = 3.5f;
    s.fmIndex = 6.0f;
    s.waveshapeDrive = 11.0f;
    s.waveshapeTone = 0.2f;
    s.additiveBrightness = 0.85f;
    s.additiveInharmonicity = 0.4f;
    s.airFrequency = 5000.0f;
    s.airBandwidth = 0.15f;
    s.clickPitch = 320.0f;
    s.clickSweep = 0.9f;
    s.dryWet = 0.7f;
    s.outputGain = 0.6f;
    return s;
}

inline void processBlock (dsp::ProcessingEngine& engine, SignalBuffer& buffer, const EngineSettings& s,
                          const dsp::MotionSettings* motion = nullptr)
{
    engine.process (buffer, s, motion);
}

/** Calls visit (start, length) for consecutive blocks covering numSamples, their sizes repeating
    the pattern. */
template <typename Visitor>
void forEachBlock (int numSamples, const std::vector<int>& blockSizes, Visitor&& visit)
{
    std::size_t next = 0;
    for (int start = 0; start < numSamples;)
    {
        const int length = std::min (blockSizes[next], numSamples - start);
        next = (next + 1) % blockSizes.size();
        visit (start, length);
        start += length;
    }
}

/** Processes the buffer in place, block by block, as a host would. */
inline void processInBlocks (dsp::ProcessingEngine& engine, SignalBuffer& buffer, const EngineSettings& s,
                             const dsp::MotionSettings* motion, const std::vector<int>& blockSizes)
{
    forEachBlock (buffer.getNumSamples(), blockSizes,
                  [&] (int start, int length)
                  {
                      SignalBuffer block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
                      processBlock (engine, block, s, motion);
                  });
}

inline dsp::ProcessingEngine preparedEngine (int numChannels)
{
    dsp::ProcessingEngine engine;
    engine.prepare (engineTestRate, 512, numChannels);
    return engine;
}

/** A piecewise constant signal, the same on every channel: each step gives its first sample and level. */
inline SignalBuffer steps (int numChannels, int numSamples, const std::vector<std::pair<int, float>>& levels)
{
    SignalBuffer buffer (numChannels, numSamples);
    buffer.clear();
    for (const auto& [start, level] : levels)
        for (int ch = 0; ch < numChannels; ++ch)
            std::fill_n (buffer.getWritePointer (ch, start), numSamples - start, level);
    return buffer;
}

inline SignalBuffer copyOf (const SignalBuffer& buffer) { return SignalBuffer (buffer); }

/** The shared detector: the largest magnitude over the channels at every sample. */
inline std::vector<float> linkedDetector (const SignalBuffer& buffer)
{
    std::vector<float> detector (static_cast<std::size_t> (buffer.getNumSamples()), 0.0f);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            detector[static_cast<std::size_t> (n)] =
                std::max (detector[static_cast<std::size_t> (n)], std::abs (buffer.getSample (ch, n)));
    return detector;
}

/** The frames on which the engine's trigger events fall: a hit detector over the channels. */
inline std::vector<int> hitFrames (const SignalBuffer& input)
{
    dsp::HitDetector hits (engineTestRate, input.getNumChannels());
    std::vector<float> frame (static_cast<std::size_t> (input.getNumChannels()));
    std::vector<int> frames;
    for (int n = 0; n < input.getNumSamples(); ++n)
    {
        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            frame[static_cast<std::size_t> (ch)] = input.getSample (ch, n);
        if (hits.process (frame.data(), input.getNumChannels()))
            frames.push_back (n);
    }
    return frames;
}

/** One channel of the signal path assembled from the engine's parts, with cycling and motion off. */
struct ReferenceChannel
{
    dsp::TransientCore core { engineTestRate };
    dsp::BodyProcessor body { engineTestRate };
    dsp::SynthEngine synth { engineTestRate };
    dsp::OutputStage stage { engineTestRate, 50.0f };

    void configure (const EngineSettings& s)
    {
        core.setAttackGain (s.attack);
        core.setSustainGain (s.sustain);
        body.setGain (s.bodyGain);
        body.setTilt (s.bodyTilt);
        body.setDamping (s.bodyDamp);
        synth.setType (dsp::ProcessingEngine::synthTypeFromIndex (s.synthEngine));
        synth.setGain (s.synthLevel);
        synth.setDecayRate (s.synthDecay);
        synth.setNoiseDuration (s.noiseDuration);
        synth.setImpulseFrequency (s.impulseFrequency);
        synth.setImpulseResonance (s.impulseResonance);
        synth.setFmRatio (s.fmRatio);
        synth.setFmIndex (s.fmIndex);
        synth.setWaveshapeDrive (s.waveshapeDrive);
        synth.setWaveshapeTone (s.waveshapeTone);
        synth.setAdditiveBrightness (s.additiveBrightness);
        synth.setAdditiveInharmonicity (s.additiveInharmonicity);
        synth.setAirCenterFrequency (s.airFrequency);
        synth.setAirBandwidth (s.airBandwidth);
        synth.setClickPitch (s.clickPitch);
        synth.setClickSweep (s.clickSweep);
        stage.setDryWet (s.dryWet);
        stage.setGain (s.outputGain);
    }

    float process (float x, float detector, bool trigger, float layerGain)
    {
        const float y = core.processWithDetector (x, detector);
        if (trigger)
        {
            body.startBody();
            synth.trigger();
        }
        return stage.process (x, body.process (y) + synth.process() * layerGain);
    }
};

/** What the engine should make of the input with these settings, built from its parts. Returns the
    output and the number of trigger events of channel 0. */
inline std::pair<SignalBuffer, int> referenceOutput (const SignalBuffer& input, const EngineSettings& s, int blockSize)
{
    auto output = copyOf (input);
    const auto detector = linkedDetector (input);
    const auto hits = hitFrames (input);
    std::vector<ReferenceChannel> channels (static_cast<std::size_t> (input.getNumChannels()));
    dsp::HitDynamics dynamics (engineTestRate);
    dynamics.setAmount (s.layerDynamics);
    // Body and synth start on a hit only when the last start lies 5 ms or more back.
    int lastTrigger = -1000000;
    int triggers = 0;

    forEachBlock (input.getNumSamples(), { blockSize },
                  [&] (int start, int length)
                  {
                      for (auto& channel : channels)
                          channel.configure (s);

                      for (int n = start; n < start + length; ++n)
                      {
                          const bool trigger = std::binary_search (hits.begin(), hits.end(), n)
                              && n - lastTrigger >= triggerWindowSamples;
                          if (trigger)
                          {
                              lastTrigger = n;
                              ++triggers;
                              dynamics.startHit();
                          }
                          const float layerGain = dynamics.follow (detector[static_cast<std::size_t> (n)]);
                          for (std::size_t ch = 0; ch < channels.size(); ++ch)
                              output.setSample (static_cast<int> (ch), n,
                                                channels[ch].process (input.getSample (static_cast<int> (ch), n),
                                                                      detector[static_cast<std::size_t> (n)], trigger,
                                                                      layerGain));
                      }
                  });

    return { std::move (output), channels.empty() ? 0 : triggers };
}

/** Compares two buffers sample by sample over their common channels. */
inline ::testing::AssertionResult samplesEqual (const SignalBuffer& actual, const SignalBuffer& expected,
                                                int numChannels)
{
    for (int ch = 0; ch < numChannels; ++ch)
        for (int n = 0; n < expected.getNumSamples(); ++n)
            if (actual.getSample (ch, n) != expected.getSample (ch, n))
                return ::testing::AssertionFailure()
                    << "channel " << ch << " sample " << n << ": " << actual.getSample (ch, n) << " instead of "
                    << expected.getSample (ch, n);
    return ::testing::AssertionSuccess();
}

} // namespace velmora::orlune::test
