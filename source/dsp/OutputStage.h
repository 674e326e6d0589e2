#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace velmora::orlune::dsp
{

/** Fixed-capacity circular delay line. The output is the input delayed by
    exactly `delay` samples (zeros until the line has filled). */
class RingBuffer
{
public:
    explicit RingBuffer (std::size_t capacity);

    void setDelay (std::size_t samples);
    float process (float x);
    void clear();

    /** Changes the capacity (may allocate), clears the contents and keeps the
        delay within the new capacity. */
    void resize (std::size_t capacity);

    std::size_t getCapacity() const { return buffer.size(); }
    std::size_t getDelay() const { return delay; }

private:
    std::vector<float> buffer;
    std::size_t writeIndex = 0;
    std::size_t delay = 0;
};

/** Stateless soft saturator: transparent up to the threshold, then bending
    smoothly towards 1.5 × threshold without reaching it. */
class SoftLimiter
{
public:
    explicit SoftLimiter (float thresholdDb);

    void setThreshold (float thresholdDb);
    void setEnabled (bool on) { enabled = on; }
    float process (float x) const;
    /** process() over a run, in place. */
    void process (float* samples, std::size_t numSamples) const;

    float getThreshold() const { return threshold; }
    bool isEnabled() const { return enabled; }

private:
    float threshold = 1.0f;
    bool enabled = true;
};

/** Last step of a channel: mixes the (optionally delayed) dry input with the
    wet signal, applies the output gain and soft-limits the result. */
class OutputStage
{
public:
    OutputStage (double sampleRate, float maxLatencyMs);

    /** Resizes and clears the dry delay line; the stored latency is re-applied,
        limited to the new capacity. */
    void setSampleRate (double newSampleRate, float maxLatencyMs);
    void setDryWet (float amount);
    void setLatency (std::size_t samples);
    void setLatencyMs (float ms);
    void setGain (float linear);
    void setGainDb (float dB);
    void setLimiterThreshold (float dB);
    void setLimiterEnabled (bool on);

    float process (float dry, float wet);
    /** process() over a run of samples; out must not overlap dry or wet. */
    void process (const float* dry, const float* wet, float* __restrict out, std::size_t numSamples);
    float processWetOnly (float wet);
    void reset();

    float getDryWet() const { return dryWet; }
    float getGain() const { return gain; }
    std::size_t getLatencySamples() const { return latencySamples; }
    const RingBuffer& getDryDelay() const { return dryDelay; }
    const SoftLimiter& getLimiter() const { return limiter; }

private:
    /** process() over a run while the dry path has no latency: loops without a recursion, which
        vectorise. */
    void processUndelayed (const float* dry, const float* wet, float* __restrict out, std::size_t numSamples);

    double sampleRate;
    float dryWet = 1.0f;
    RingBuffer dryDelay;
    std::size_t latencySamples = 0;
    float gain = 1.0f;
    SoftLimiter limiter;
};

// The per-sample functions are defined here so that the engine's sample loop can inline them.

inline float RingBuffer::process (float x)
{
    const std::size_t capacity = buffer.size();
    if (capacity == 0 || delay == 0)
        return x;

    const std::size_t readIndex = writeIndex < delay ? writeIndex + capacity - delay : writeIndex - delay;
    const float y = buffer[readIndex];
    buffer[writeIndex] = x;

    ++writeIndex;
    if (writeIndex == capacity)
        writeIndex = 0;
    return y;
}

inline float SoftLimiter::process (float x) const
{
    if (! enabled)
        return x;

    const float magnitude = std::abs (x);
    if (magnitude <= threshold)
        return x;

    // The excess over the threshold is compressed by d / sqrt(d² + 1), which
    // has slope 1 at d = 0 and approaches 1, so the output approaches 1.5 T.
    // The excess is held below the point where its square would overflow (an
    // infinite square gives T instead of 1.5 T, an infinite excess gives NaN);
    // from far below that point on the curve is 1.5 T in single precision.
    constexpr float largestExcess = 1.0e18f;
    const float ratio = magnitude / threshold;
    const float excess = std::min (ratio - 1.0f, largestExcess);
    const float shaped = 1.0f + 0.5f * excess / std::sqrt (excess * excess + 1.0f);
    return std::copysign (threshold * shaped, x);
}

inline void SoftLimiter::process (float* samples, std::size_t numSamples) const
{
    if (! enabled)
        return;

    // Most runs stay below the threshold; counting the samples above it vectorises, the curve does not.
    int above = 0;
    for (std::size_t i = 0; i < numSamples; ++i)
        above += std::abs (samples[i]) > threshold;
    if (above == 0)
        return;

    for (std::size_t i = 0; i < numSamples; ++i)
        samples[i] = process (samples[i]);
}

inline float OutputStage::process (float dry, float wet)
{
    // The delay line advances on every call so it always holds the recent dry
    // signal, whatever the mix.
    const float delayed = dryDelay.process (dry);

    const float m = dryWet;
    float mix;
    if (m >= 1.0f)
        mix = wet;
    else if (m <= 0.0f)
        mix = delayed;
    else
        mix = wet * m + (1.0f - m) * delayed;

    return limiter.process (mix * gain);
}

inline void OutputStage::process (const float* dry, const float* wet, float* __restrict out, std::size_t numSamples)
{
    if (dryDelay.getDelay() == 0)
        return processUndelayed (dry, wet, out, numSamples);

    for (std::size_t i = 0; i < numSamples; ++i)
        out[i] = process (dry[i], wet[i]);
}

inline void OutputStage::processUndelayed (const float* dry, const float* wet, float* __restrict out,
                                           std::size_t numSamples)
{
    // The same mix as process() gives sample by sample, with its choice made once for the run.
    const float m = dryWet;
    const float g = gain;
    if (m >= 1.0f)
        for (std::size_t i = 0; i < numSamples; ++i)
            out[i] = wet[i] * g;
    else if (m <= 0.0f)
        for (std::size_t i = 0; i < numSamples; ++i)
            out[i] = dry[i] * g;
    else
        for (std::size_t i = 0; i < numSamples; ++i)
            out[i] = (wet[i] * m + (1.0f - m) * dry[i]) * g;

    limiter.process (out, numSamples);
}

inline float OutputStage::processWetOnly (float wet) { return limiter.process (wet * gain); }

} // namespace velmora::orlune::dsp
