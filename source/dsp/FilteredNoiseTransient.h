#pragma once

#include "dsp/GeneratorMath.h"

#include <cstddef>
#include <cstdint>

namespace velmora::orlune::dsp
{
/** A burst of white noise through a resonant band-pass filter ("Air"). */
class FilteredNoiseTransient
{
public:
    explicit FilteredNoiseTransient (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    /** Clamped to [100, 8000] Hz. */
    void setCenterFrequency (float hz);
    /** Clamped to [0, 1]: 0 is narrow (Q 8), 1 wide (Q 0.5). */
    void setBandwidth (float bw);
    /** Clamped to [10, 500] ms. */
    void setDuration (float ms);
    /** Clamped to [0, 1]; larger values decay more slowly. */
    void setDecayRate (float rate);
    void updateDurationSamples();
    void recalculateCoefficients();

    /** Restarts the sound with a cleared filter and a newly advanced noise seed. */
    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    float generateNoise();
    float filter (float x);
    void resetFilter();

    double getSampleRate() const { return sampleRate; }
    float getCenterFrequency() const { return centerFrequency; }
    float getBandwidth() const { return bandwidth; }
    float getDurationMs() const { return durationMs; }
    float getDecayRate() const { return decayRate; }
    std::size_t getDurationSamples() const { return durationSamples; }

private:
    double sampleRate = 44100.0;
    float centerFrequency = 2000.0f;
    float bandwidth = 0.5f;
    float durationMs = 100.0f;
    float decayRate = 0.5f;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;
    std::uint32_t noiseState = 0xCAFEBABEu;
    float coeffB0 = 0.0f;
    float coeffB1 = 0.0f;
    float coeffB2 = 0.0f;
    float coeffA1 = 0.0f;
    float coeffA2 = 0.0f;
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;

    /** exp(−t × (6 − 4 × decayRate)), restarted when stale. */
    DecayingExponential envelope;
    bool envelopeStale = true;

    void updateEnvelope();
};
} // namespace velmora::orlune::dsp
