#include "dsp/Lfo.h"

#include <cmath>

namespace velmora::orlune::dsp
{

namespace
{
constexpr double fallbackSampleRate = 44100.0;
constexpr float minimumFrequency = 0.001f;
} // namespace

LfoShape lfoShapeFromIndex (int index)
{
    if (index >= 1 && index <= 4)
        return static_cast<LfoShape> (index);
    return LfoShape::Sine;
}

Lfo::Lfo (double newSampleRate) { setSampleRate (newSampleRate); }

void Lfo::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : fallbackSampleRate;
    updatePhaseIncrement();
}

void Lfo::setFrequency (float hz)
{
    // Written so that NaN also falls back to the minimum.
    frequency = hz > minimumFrequency ? hz : minimumFrequency;
    updatePhaseIncrement();
}

void Lfo::updatePhaseIncrement() { phaseIncrement = frequency / static_cast<float> (sampleRate); }

void Lfo::setShape (LfoShape newShape) { shape = newShape; }

void Lfo::reset() { phase = 0.0f; }

float Lfo::randomValue() const
{
    // A hash of the phase: the same phase always gives the same value.
    const float v = std::sin (12345.679f * phase) * 43758.547f;
    const float fraction = v - std::floor (v);
    return fraction * 2.0f - 1.0f;
}

} // namespace velmora::orlune::dsp
