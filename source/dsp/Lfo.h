#pragma once

namespace velmora::orlune::dsp
{

// Waveforms of the low-frequency oscillator. The value is the option index of a
// lane's shape parameter.
enum class LfoShape : int
{
    Sine = 0,
    Triangle = 1,
    Saw = 2,
    Square = 3,
    SampleHold = 4
};

// Converts an option index into a shape; anything outside 1..4 gives Sine.
LfoShape lfoShapeFromIndex(int index);

// Free-running oscillator advanced once per process() call. The phase runs in
// [0, 1); the output is bipolar.
class Lfo
{
public:
    explicit Lfo(double sampleRate);

    void setSampleRate(double newSampleRate);
    void setFrequency(float hz);
    void updatePhaseIncrement();
    void setShape(LfoShape newShape);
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

} // namespace velmora::orlune::dsp
