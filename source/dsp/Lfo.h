#pragma once

#include "dsp/FastMath.h"

namespace velmora::orlune::dsp
{

/** Waveforms of the low-frequency oscillator. The value is the option index of a
    lane's shape parameter. */
enum class LfoShape : int
{
    Sine = 0,
    Triangle = 1,
    Saw = 2,
    Square = 3,
    SampleHold = 4
};

/** Converts an option index into a shape; anything outside 1..4 gives Sine. */
LfoShape lfoShapeFromIndex (int index);

/** Free-running oscillator advanced once per process() call. The phase runs in
    [0, 1); the output is bipolar. */
class Lfo
{
public:
    explicit Lfo (double sampleRate);

    void setSampleRate (double newSampleRate);
    void setFrequency (float hz);
    void updatePhaseIncrement();
    void setShape (LfoShape newShape);
    void reset();

    float calculateOutput() const;
    float randomValue() const;
    float process();
    /** Moves the phase on by one sample, as process() does after reading the output. */
    void advance();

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

// The per-sample functions are defined here so that the engine's sample loop can
// inline them.

inline float Lfo::calculateOutput() const
{
    switch (shape)
    {
        case LfoShape::Sine: return fastSin (phase * (2.0f * 3.1415927f));
        case LfoShape::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case LfoShape::Saw: return 2.0f * phase - 1.0f;
        case LfoShape::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case LfoShape::SampleHold: return heldValue;
    }
    return 0.0f;
}

inline void Lfo::advance()
{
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
}

inline float Lfo::process()
{
    const float out = calculateOutput();
    advance();
    return out;
}

} // namespace velmora::orlune::dsp
