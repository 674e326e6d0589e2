/*
 * Sets up the output stage: converting milliseconds to sample counts, sizing the dry delay line,
 * and limiting the mix, gain, latency and limiter threshold. The delay's capacity comes from a
 * maximum latency in ms, and every latency setting is cut to that capacity.
 */
#include "dsp/OutputStage.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace velmora::orlune::dsp
{

namespace
{

double sampleRateOrDefault (double rate) { return rate > 0.0 ? rate : 44100.0; }

// Rounds half away from zero to a 32-bit integer, saturating at the limits of
// the type (and giving 0 for a non-number) instead of overflowing.
int roundToInt32 (float value)
{
    const float rounded = std::round (value);
    if (std::isnan (rounded))
        return 0;
    // 2^31 is the first float above INT_MAX. INT_MAX itself rounds to 2^31 in float, so it cannot
    // serve as the bound.
    if (rounded >= 2147483648.0f)
        return INT_MAX;
    // −2^31 is INT_MIN exactly, so only values below it saturate.
    if (rounded < -2147483648.0f)
        return INT_MIN;
    return static_cast<int> (rounded);
}

int millisecondsToSamples (float ms, double sampleRate)
{
    // 10 ms at 48 kHz gives 480 samples.
    return roundToInt32 (ms / 1000.0f * static_cast<float> (sampleRate));
}

std::size_t delayCapacity (float maxLatencyMs, double sampleRate)
{
    // At least one sample, so a zero or negative maximum latency still gives a usable line.
    return static_cast<std::size_t> (std::max (1, millisecondsToSamples (maxLatencyMs, sampleRate)));
}

} // namespace

RingBuffer::RingBuffer (std::size_t capacity) : buffer (capacity, 0.0f), delay (capacity) {}

void RingBuffer::setDelay (std::size_t samples) { delay = std::min (samples, buffer.size()); }

void RingBuffer::clear()
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
}

void RingBuffer::resize (std::size_t capacity)
{
    buffer.resize (capacity, 0.0f);
    clear();
    delay = std::min (delay, capacity);
}

SoftLimiter::SoftLimiter (float thresholdDb) { setThreshold (thresholdDb); }

void SoftLimiter::setThreshold (float thresholdDb)
{
    // The −12..0 dB range gives a linear threshold of about 0.251..1. The constructor's −1 dB
    // gives about 0.891.
    threshold = std::pow (10.0f, std::clamp (thresholdDb, -12.0f, 0.0f) / 20.0f);
}

OutputStage::OutputStage (double newSampleRate, float maxLatencyMs)
    : sampleRate (sampleRateOrDefault (newSampleRate)), dryDelay (delayCapacity (maxLatencyMs, sampleRate)),
      limiter (-1.0f)
{
    // The RingBuffer starts with its delay at full capacity, so the dry path is made undelayed
    // here until a latency is set.
    dryDelay.setDelay (0);
}

void OutputStage::setSampleRate (double newSampleRate, float maxLatencyMs)
{
    sampleRate = sampleRateOrDefault (newSampleRate);
    const std::size_t capacity = delayCapacity (maxLatencyMs, sampleRate);
    dryDelay.resize (capacity);
    // The line was just cleared, so a kept latency starts again from zeros.
    dryDelay.setDelay (std::min (latencySamples, capacity));
}

void OutputStage::setDryWet (float amount) { dryWet = amount < 0.0f ? 0.0f : std::min (amount, 1.0f); }

void OutputStage::setLatency (std::size_t samples)
{
    latencySamples = std::min (samples, dryDelay.getCapacity());
    dryDelay.setDelay (latencySamples);
}

void OutputStage::setLatencyMs (float ms)
{
    const int samples = millisecondsToSamples (ms, sampleRate);
    setLatency (static_cast<std::size_t> (std::max (0, samples)));
}

void OutputStage::setGain (float linear) { gain = linear > 0.0f ? linear : 0.0f; }

// Unlike setGain this takes any dB value: +6 dB gives about 1.995, and −∞ gives 0.
void OutputStage::setGainDb (float dB) { gain = std::pow (10.0f, dB / 20.0f); }

void OutputStage::setLimiterThreshold (float dB) { limiter.setThreshold (dB); }

void OutputStage::setLimiterEnabled (bool on) { limiter.setEnabled (on); }

// Only the samples are cleared. The latency setting stays.
void OutputStage::reset() { dryDelay.clear(); }

} // namespace velmora::orlune::dsp
