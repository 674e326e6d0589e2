#pragma once

// The Lfo as first written: every formula evaluated literally, per sample, with nothing
// cached. Kept as the reference the optimised class is checked against.

#include "dsp/Lfo.h"
#include <cmath>

namespace velmora::orlune::test
{
using namespace dsp;

// Free-running oscillator advanced once per process() call. The phase runs in
// [0, 1); the output is bipolar.
class ReferenceLfo
{
public:
    explicit ReferenceLfo (double sampleRate);

    void setSampleRate (double newSampleRate);
    void setFrequency (float hz);
    void updatePhaseIncrement();
    void setShape (LfoShape newShape);
    void reset();

    float calculateOutput() const;
    float randomValue() const;
    float process();

    double getSampleRate() const { return sampleRate; }
    float getFrequency() const { return frequency; }
    LfoShape getShape() const { return shape; }
    float getPhase() const { return phase; }
    float getPhaseIncrement() const { return phaseIncrement; }
    float getHeldValue() const { return heldValue; }

private:
    double sampleRate = 44100.0;
    float frequency = 1.0f;
    LfoShape shape = LfoShape::Sine;
    float phase = 0.0f;
    float phaseIncrement = 0.0f;
    float heldValue = 0.0f;
};

namespace referencelfo
{
inline constexpr double fallbackSampleRate = 44100.0;
inline constexpr float minimumFrequency = 0.001f;
inline constexpr float twoPi = 2.0f * 3.1415927f;
} // namespace referencelfo

inline ReferenceLfo::ReferenceLfo (double newSampleRate) { setSampleRate (newSampleRate); }

inline void ReferenceLfo::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : referencelfo::fallbackSampleRate;
    updatePhaseIncrement();
}

inline void ReferenceLfo::setFrequency (float hz)
{
    // Written so that NaN also falls back to the minimum.
    frequency = hz > referencelfo::minimumFrequency ? hz : referencelfo::minimumFrequency;
    updatePhaseIncrement();
}

inline void ReferenceLfo::updatePhaseIncrement() { phaseIncrement = frequency / static_cast<float> (sampleRate); }

inline void ReferenceLfo::setShape (LfoShape newShape) { shape = newShape; }

inline void ReferenceLfo::reset() { phase = 0.0f; }

inline float ReferenceLfo::calculateOutput() const
{
    switch (shape)
    {
        case LfoShape::Sine: return std::sin (phase * referencelfo::twoPi);
        case LfoShape::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case LfoShape::Saw: return 2.0f * phase - 1.0f;
        case LfoShape::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case LfoShape::SampleHold: return heldValue;
    }
    return 0.0f;
}

inline float ReferenceLfo::randomValue() const
{
    // A hash of the phase: the same phase always gives the same value.
    const float v = std::sin (12345.679f * phase) * 43758.547f;
    const float fraction = v - std::floor (v);
    return fraction * 2.0f - 1.0f;
}

inline float ReferenceLfo::process()
{
    const float out = calculateOutput();
    const float next = phase + phaseIncrement;

    if (next >= 1.0f)
    {
        phase = next - 1.0f;
        if (shape == LfoShape::SampleHold)
            heldValue = randomValue();
    }
    else
    {
        phase = next;
    }

    return out;
}
} // namespace velmora::orlune::test
