#pragma once

// The BodyProcessor as first written: every formula evaluated literally, per sample, with nothing
// cached. Kept as the reference the optimised class is checked against.

#include "dsp/BodyProcessor.h"
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velmora::orlune::test
{
using namespace dsp;

// Shapes the body of one channel after the transient core: body gain, an
// optional sustain extension that grows after each transient, a first-order
// tilt around 1 kHz and a damping low-pass whose cutoff glides down after each
// transient.
class ReferenceBodyProcessor
{
public:
    explicit ReferenceBodyProcessor (double sampleRate);

    void setSampleRate (double newSampleRate);
    void setGain (float linear);
    void setSustainExtension (float amount);
    void setDecayShape (DecayShape shape);
    void setDamping (float amount);
    void setTilt (float dB);
    void updateTiltCoefficients();

    // Marks the start of a new body: restarts the extension ramp and the
    // damping glide. The tilt filter and the level follower keep running.
    void startBody();
    void reset();

    float calculateExtensionGain() const;
    float applyTilt (float x);
    float applyDamping (float x);
    float process (float x);
    void process (const float* in, float* out, std::size_t numSamples)
    {
        for (std::size_t i = 0; i < numSamples; ++i)
            out[i] = process (in[i]);
    }
    static void process (ReferenceBodyProcessor& first, ReferenceBodyProcessor& second, const float* firstIn,
                         const float* secondIn, float* firstOut, float* secondOut, std::size_t numSamples)
    {
        first.process (firstIn, firstOut, numSamples);
        second.process (secondIn, secondOut, numSamples);
    }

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
};

namespace referencebodyprocessor
{

// Below this smoothed input level the sustain extension stays off.
inline constexpr float extensionLevelGate = 0.001f;

} // namespace referencebodyprocessor

inline ReferenceBodyProcessor::ReferenceBodyProcessor (double newSampleRate) { setSampleRate (newSampleRate); }

inline void ReferenceBodyProcessor::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // 50 ms one-pole level follower.
    levelCoeff = std::exp (-1.0f / (static_cast<float> (sampleRate) * 0.05f));
    updateTiltCoefficients();
}

inline void ReferenceBodyProcessor::setGain (float linear) { gain = linear > 0.0f ? linear : 0.0f; }

inline void ReferenceBodyProcessor::setSustainExtension (float amount)
{
    sustainExtension = std::clamp (amount, 1.0f, 4.0f);
}

inline void ReferenceBodyProcessor::setDecayShape (DecayShape shape) { decayShape = shape; }

inline void ReferenceBodyProcessor::setDamping (float amount)
{
    damping = amount < 0.0f ? 0.0f : std::min (amount, 1.0f);
}

inline void ReferenceBodyProcessor::setTilt (float dB)
{
    tiltDb = std::clamp (dB, -12.0f, 12.0f);
    updateTiltCoefficients();
}

// First-order tilt pivoting at 1 kHz (bilinear transform of
// (r·s + w) / (s + w·r) with r = sqrt(G)): unity at 1 kHz, 1/r towards 0 Hz and
// r towards the top, so a positive tilt brightens and a negative one darkens by
// the same amount on either side. Settings within ±0.01 dB are an exact bypass.
inline void ReferenceBodyProcessor::updateTiltCoefficients()
{
    if (std::abs (tiltDb) < 0.01f)
    {
        tiltFeedback = 0.0f;
        tiltB0 = 1.0f;
        tiltB1 = 0.0f;
        return;
    }

    const float g = std::pow (10.0f, tiltDb / 20.0f);
    const float r = std::sqrt (g);
    const float w = std::tan ((6283.1855f / static_cast<float> (sampleRate)) * 0.5f);
    const float norm = 1.0f + w * r;

    tiltB0 = (r + w) / norm;
    tiltB1 = (w - r) / norm;
    tiltFeedback = (w * r - 1.0f) / norm;
}

inline void ReferenceBodyProcessor::startBody()
{
    samplesSinceStart = 0;
    dampingState = 0.0f;
}

inline void ReferenceBodyProcessor::reset()
{
    samplesSinceStart = 0;
    tiltPrevInput = 0.0f;
    tiltPrevOutput = 0.0f;
    dampingState = 0.0f;
    levelEnvelope = 0.0f;
}

inline float ReferenceBodyProcessor::calculateExtensionGain() const
{
    const float extension = sustainExtension;
    if (extension <= 1.0f || levelEnvelope < referencebodyprocessor::extensionLevelGate)
        return 1.0f;

    const float t = static_cast<float> (samplesSinceStart) / static_cast<float> (sampleRate);
    switch (decayShape)
    {
        case DecayShape::Linear: return std::min (extension, 1.0f + (extension - 1.0f) * std::min (1.0f, 2.0f * t));
        case DecayShape::Exponential:
            return std::min (extension, 1.0f + (extension - 1.0f) * (1.0f - std::exp (-2.0f * t)));
    }
    return 1.0f;
}

inline float ReferenceBodyProcessor::applyTilt (float x)
{
    const float y = tiltB0 * x + tiltB1 * tiltPrevInput - tiltFeedback * tiltPrevOutput;
    tiltPrevInput = x;
    tiltPrevOutput = y;
    return y;
}

inline float ReferenceBodyProcessor::applyDamping (float x)
{
    const float d = damping;
    if (d < 0.001f)
        return x;

    const float fs = static_cast<float> (sampleRate);
    const float t = static_cast<float> (samplesSinceStart) / fs;
    const float lowestCutoff = 2000.0f * (1.0f - d) + 200.0f;
    const float glideSeconds = d < 0.1f ? 20.0f : 2.0f / d;
    const float cutoff = (0.45f * fs - lowestCutoff) * std::exp (-t / glideSeconds) + lowestCutoff;
    const float k = std::exp (-(cutoff * 6.2831855f) / fs);

    dampingState = dampingState + (1.0f - k) * (x - dampingState);
    return (1.0f - d) * x + d * dampingState;
}

inline float ReferenceBodyProcessor::process (float x)
{
    if (sustainExtension > 1.0f)
        levelEnvelope = levelCoeff * levelEnvelope + (1.0f - levelCoeff) * std::abs (x);
    ++samplesSinceStart;

    float y = x * gain;
    y = y * calculateExtensionGain();
    y = applyTilt (y);
    return applyDamping (y);
}
} // namespace velmora::orlune::test
