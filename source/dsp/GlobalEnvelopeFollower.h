#pragma once

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{

/** Peak follower with separate attack and release times that turns the input
    level into a control value in [0, 1], scaled by a sensitivity. */
class GlobalEnvelopeFollower
{
public:
    explicit GlobalEnvelopeFollower (double sampleRate);

    void setSampleRate (double newSampleRate);
    void updateCoefficients();
    void setSensitivity (float s);
    void setAttackMs (float ms);
    void setReleaseMs (float ms);

    float process (float x);
    void reset();

    double getSampleRate() const { return sampleRate; }
    float getSensitivity() const { return sensitivity; }
    float getAttackMs() const { return attackMs; }
    float getReleaseMs() const { return releaseMs; }
    float getAttackCoeff() const { return attackCoeff; }
    float getReleaseCoeff() const { return releaseCoeff; }
    float getEnvelope() const { return envelope; }
    float getOutput() const { return output; }

private:
    double sampleRate = 44100.0;
    float sensitivity = 0.5f;
    float attackMs = 10.0f;
    float releaseMs = 100.0f;
    float attackCoeff = 0.0f;
    float releaseCoeff = 0.0f;
    float envelope = 0.0f;
    float output = 0.0f;
};

/** Defined here so that the engine's sample loop can inline it. */
inline float GlobalEnvelopeFollower::process (float x)
{
    // A NaN or infinite sample would stick in the envelope for good and reach
    // every lane through the modulation; it counts as silence instead.
    const float a = std::isfinite (x) ? std::abs (x) : 0.0f;
    const float k = a > envelope ? attackCoeff : releaseCoeff;
    envelope = (envelope - a) * k + a;
    output = std::min (1.0f, envelope * sensitivity * 2.0f);
    return output;
}

} // namespace velmora::orlune::dsp
