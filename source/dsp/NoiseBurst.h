#pragma once

#include "dsp/GeneratorMath.h"

#include <cstddef>
#include <cstdint>

namespace velmora::orlune::dsp
{
/** Spectrum of the noise burst. Any other stored value makes the burst silent. */
enum class NoiseColor : std::int32_t
{
    White = 0,
    Pink = 1,
    Brown = 2
};

/** Envelope of the noise burst. Any other stored value gives silence. */
enum class NoiseEnvelopeShape : std::int32_t
{
    Exponential = 0,
    Linear = 1
};

/** A burst of white, pink or brown noise of fixed length under a decaying envelope. */
class NoiseBurst
{
public:
    explicit NoiseBurst (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    void setColor (NoiseColor newColor);
    void setEnvelopeShape (NoiseEnvelopeShape newShape);
    /** Clamped to [0.1, 1]; larger values decay more slowly. */
    void setDecayRate (float rate);
    /** Clamped to [1, 500] ms. */
    void setDuration (float ms);
    void updateDurationSamples();

    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    /** The envelope at the current position. */
    float calculateEnvelope() const;
    float nextRandom();
    float generateWhite();
    float generatePink();
    float generateBrown();

    double getSampleRate() const { return sampleRate; }
    NoiseColor getColor() const { return color; }
    NoiseEnvelopeShape getEnvelopeShape() const { return envelopeShape; }
    float getDecayRate() const { return decayRate; }
    float getDurationMs() const { return durationMs; }
    std::size_t getDurationSamples() const { return durationSamples; }

private:
    double sampleRate = 44100.0;
    NoiseColor color = NoiseColor::White;
    float durationMs = 50.0f;
    NoiseEnvelopeShape envelopeShape = NoiseEnvelopeShape::Exponential;
    float decayRate = 0.5f;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;
    float pinkRow0 = 0.0f;
    float pinkRow1 = 0.0f;
    float pinkRow2 = 0.0f;
    float brownState = 0.0f;
    std::uint32_t randomState = 12345u;
    /** The exponential envelope exp(−t × k) and its value at the current sample;
        restarted when stale. */
    DecayingExponential exponentialEnvelope;
    float exponentialValue = 1.0f;
    bool envelopeStale = true;

    void clearNoiseFilters();
    void updateExponentialEnvelope();
};
} // namespace velmora::orlune::dsp
