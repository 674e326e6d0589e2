#pragma once

#include <cstddef>
#include <vector>

namespace velmora::orlune::dsp
{

// Fixed-capacity circular delay line. The output is the input delayed by
// exactly `delay` samples (zeros until the line has filled).
class RingBuffer
{
public:
    explicit RingBuffer(std::size_t capacity);

    void setDelay(std::size_t samples);
    float process(float x);
    void clear();

    // Changes the capacity (may allocate), clears the contents and keeps the
    // delay within the new capacity.
    void resize(std::size_t capacity);

    std::size_t getCapacity() const { return buffer.size(); }
    std::size_t getDelay() const { return delay; }

private:
    std::vector<float> buffer;
    std::size_t writeIndex = 0;
    std::size_t delay = 0;
};

// Stateless soft saturator: transparent up to the threshold, then bending
// smoothly towards 1.5 × threshold without reaching it.
class SoftLimiter
{
public:
    explicit SoftLimiter(float thresholdDb);

    void setThreshold(float thresholdDb);
    void setEnabled(bool on) { enabled = on; }
    float process(float x) const;

    float getThreshold() const { return threshold; }
    bool isEnabled() const { return enabled; }

private:
    float threshold = 1.0f;
    bool enabled = true;
};

// Last step of a channel: mixes the (optionally delayed) dry input with the
// wet signal, applies the output gain and soft-limits the result.
class OutputStage
{
public:
    OutputStage(double sampleRate, float maxLatencyMs);

    // Resizes and clears the dry delay line; the stored latency is re-applied,
    // limited to the new capacity.
    void setSampleRate(double newSampleRate, float maxLatencyMs);
    void setDryWet(float amount);
    void setLatency(std::size_t samples);
    void setLatencyMs(float ms);
    void setGain(float linear);
    void setGainDb(float dB);
    void setLimiterThreshold(float dB);
    void setLimiterEnabled(bool on);

    float process(float dry, float wet);
    float processWetOnly(float wet);
    void reset();

    float getDryWet() const { return dryWet; }
    float getGain() const { return gain; }
    std::size_t getLatencySamples() const { return latencySamples; }
    const RingBuffer& getDryDelay() const { return dryDelay; }
    const SoftLimiter& getLimiter() const { return limiter; }

private:
    double sampleRate;
    float dryWet = 1.0f;
    RingBuffer dryDelay;
    std::size_t latencySamples = 0;
    float gain = 1.0f;
    SoftLimiter limiter;
};

} // namespace velmora::orlune::dsp
