// Helpers for tests that drive OrluneAudioProcessor block by block: a play head with a fixed
// (possibly absurd) tempo, a drum-like test signal and settings that switch every moving part on.

#pragma once

#include "parameters/ParameterValues.h"
#include "plugin/PluginProcessor.h"
#include "presets/FactoryPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace velmora::orlune::test
{

/** A play head whose position carries the given tempo, or no tempo at all. */
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead (std::optional<double> tempo) : bpm (tempo) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        if (bpm)
            info.setBpm (*bpm);
        return info;
    }

private:
    std::optional<double> bpm;
};

/** Writes a plain value through the host parameter, as a host or the editor would. */
inline void setPlain (OrluneAudioProcessor& processor, const char* id, float value)
{
    ASSERT_TRUE (velmora::orlune::parameters::setPlainParameterValue (processor.apvts, id, value)) << id;
}

/** Engine cycling at random with a hold of 1, and the motion lanes that reach every kind of stage
    (transient core, body, synth level and both synth slots) at the fastest rate and full depth. */
inline void enableMotionAndCycling (OrluneAudioProcessor& processor)
{
    setPlain (processor, "eng_cycle_en", 1.0f);
    setPlain (processor, "eng_cycle_mode", 1.0f);
    setPlain (processor, "eng_cycle_hold", 0.0f);

    for (const char* lane : { "mot_atk", "mot_bdamp", "mot_slevel", "mot_spa", "mot_spb" })
    {
        const juce::String prefix (lane);
        setPlain (processor, (prefix + "_en").toRawUTF8(), 1.0f);
        setPlain (processor, (prefix + "_rate").toRawUTF8(), 7.0f); // 1/32
        setPlain (processor, (prefix + "_depth").toRawUTF8(), 1.0f);
        setPlain (processor, (prefix + "_shape").toRawUTF8(), 4.0f); // sample and hold
    }
}

/** Decaying tone bursts, one every `period` samples, continuing seamlessly across blocks, so the
    transient detector fires again and again. */
class DrumHits
{
public:
    explicit DrumHits (int periodSamples = 2205) : period (periodSamples) {}

    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int n = 0; n < buffer.getNumSamples(); ++n, ++position)
        {
            const int t = position % period;
            const float value =
                0.9f * std::exp (-static_cast<float> (t) / 300.0f) * std::sin (0.07f * static_cast<float> (t));
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, n, ch == 0 ? value : -0.8f * value);
        }
    }

private:
    int period;
    long long position = 0;
};

/** prepareToPlay as a host calls it, with the processor told the rate and block size first. */
inline void prepareProcessor (OrluneAudioProcessor& processor, double sampleRate, int maximumBlockSize)
{
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

} // namespace velmora::orlune::test
