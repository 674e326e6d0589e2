#pragma once

#include "support/SignalBuffer.h"

#include <cmath>
#include <cstdint>

namespace velmora::orlune::test
{

/** Drum-like hits, one every periodSamples: a decaying low sine with a pitch drop and a short noise
    burst on top, in a SignalBuffer or a juce::AudioBuffer<float>. Each channel is a little quieter than the one before and has its own noise. */
template <typename Buffer = SignalBuffer>
Buffer drumHits (int numChannels, int numSamples, int periodSamples, std::uint32_t seed = 1,
                 double sampleRate = 48000.0)
{
    const auto rate = static_cast<float> (sampleRate);
    Buffer buffer (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
    {
        std::uint32_t noiseState = seed + static_cast<std::uint32_t> (ch) * 7919u;
        const float channelGain = 1.0f - 0.25f * static_cast<float> (ch);
        float phase = 0.0f;

        for (int n = 0; n < numSamples; ++n)
        {
            const float t = static_cast<float> (n % periodSamples) / rate;
            noiseState = noiseState * 1103515245u + 12345u;
            const float noise = static_cast<float> (noiseState >> 8) / 8388608.0f - 1.0f;
            phase += 6.2831855f * (60.0f + 120.0f * std::exp (-t / 0.02f)) / rate;

            const float tone = 0.5f * std::exp (-t / 0.06f) * std::sin (phase);
            const float burst = 0.3f * std::exp (-t / 0.006f) * noise;
            buffer.setSample (ch, n, channelGain * (tone + burst));
        }
    }
    return buffer;
}

} // namespace velmora::orlune::test
