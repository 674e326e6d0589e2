#pragma once

#include <cstddef>

namespace velmora::orlune::dsp
{

// Curve of the sustain extension. Any other value disables the extension.
enum class DecayShape
{
    Linear = 0,
    Exponential = 1
};

// Shapes the body of one channel after the transient core: body gain, an
// optional sustain extension that grows after each transient, a first-order
// tilt around 1 kHz and a damping low-pass whose cutoff glides down after each
// transient.
class BodyProcessor
{
public:
    explicit BodyProcessor(double sampleRate);

    void setSampleRate(double newSampleRate);
    void setGain(float linear);
    void setSustainExtension(float amount);
    void setDecayShape(DecayShape shape);
    void setDamping(float amount);
    void setTilt(float dB);
    void updateTiltCoefficients();

    // Marks the start of a new body: restarts the extension ramp and the
    // damping glide. The tilt filter and the level follower keep running.
    void startBody();
    void reset();

    float calculateExtensionGain() const;
    float applyTilt(float x);
    float applyDamping(float x);
    float process(float x);

    float getGain() const { return gain; }
    float getSustainExtension() const { return sustainExtension; }
    DecayShape getDecayShape() const { return decayShape; }
    float getTilt() const { return tiltDb; }
    float getDamping() const { return damping; }

private:
    double sampleRate = 44100.0;
    float gain = 1.0f;
    float sustainExtension = 1.0f;
    DecayShape decayShape = DecayShape::Exponential;
    float tiltDb = 0.0f;
    float damping = 0.0f;
    float tiltFeedback = 0.0f;
    float tiltB0 = 1.0f;
    float tiltB1 = 0.0f;
    float tiltPrevInput = 0.0f;
    float tiltPrevOutput = 0.0f;
    float dampingState = 0.0f;
    float levelEnvelope = 0.0f;
    float levelCoeff = 0.0f;
    std::size_t samplesSinceStart = 0;

    // The damping low-pass from the damping amount: its lowest cutoff, the span
    // the cutoff glides down, and the glide exp(−t / glideSeconds) at the current
    // sample with its ratio from one sample to the next.
    float lowestCutoff = 2200.0f;
    float cutoffSpan = 0.0f;
    double glide = 1.0;
    double glideRatio = 1.0;

    void updateDampingGlide();
};

} // namespace velmora::orlune::dsp
