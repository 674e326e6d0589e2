#pragma once

#include "dsp/FastMath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velmora::orlune::dsp
{

/** Curve of the sustain extension. Any other value disables the extension. */
enum class DecayShape
{
    Linear = 0,
    Exponential = 1
};

/** Shapes the body of one channel after the transient core: body gain, an
    optional sustain extension that grows after each transient, a first-order
    tilt around 1 kHz and a damping low-pass whose cutoff glides down after each
    transient. */
class BodyProcessor
{
public:
    explicit BodyProcessor (double sampleRate);

    void setSampleRate (double newSampleRate);
    void setGain (float linear);
    void setSustainExtension (float amount);
    void setDecayShape (DecayShape shape);
    void setDamping (float amount);
    void setTilt (float dB);
    void updateTiltCoefficients();

    /** Marks the start of a new body: restarts the extension ramp and the
        damping glide. The tilt filter and the level follower keep running. */
    void startBody();
    void reset();

    float calculateExtensionGain() const;
    float applyTilt (float x);
    float applyDamping (float x);
    float process (float x);
    /** process() over a run of samples; in and out must not overlap. */
    void process (const float* __restrict in, float* __restrict out, std::size_t numSamples);
    /** The same for two channels at once: their recursions are independent, so the processor
        overlaps them. */
    static void process (BodyProcessor& first, BodyProcessor& second, const float* __restrict firstIn,
                         const float* __restrict secondIn, float* __restrict firstOut, float* __restrict secondOut,
                         std::size_t numSamples);

    float getGain() const { return gain; }
    float getSustainExtension() const { return sustainExtension; }
    DecayShape getDecayShape() const { return decayShape; }
    float getTilt() const { return tiltDb; }
    float getDamping() const { return damping; }

private:
    /** Below this smoothed input level the sustain extension stays off. */
    static constexpr float extensionLevelGate = 0.001f;
    /** Damping below this leaves the signal untouched. */
    static constexpr float dampingOn = 0.001f;

    double sampleRate = 44100.0;
    float gain = 1.0f;
    float sustainExtension = 1.0f;
    DecayShape decayShape = DecayShape::Exponential;
    float tiltDb = 0.0f;
    float damping = 0.0f;
    float tiltPivot = 0.0f;
    float tiltFeedback = 0.0f;
    float tiltB0 = 1.0f;
    float tiltB1 = 0.0f;
    bool tiltBypassed = true;
    float tiltPrevInput = 0.0f;
    float tiltPrevOutput = 0.0f;
    float dampingState = 0.0f;
    float levelEnvelope = 0.0f;
    float levelCoeff = 0.0f;
    std::size_t samplesSinceStart = 0;

    /** The damping low-pass from the damping amount. Its coefficient is
        exp(−2π × cutoff / sampleRate) with the cutoff gliding from 0.45 × the
        sample rate down to its lowest value; kept here as that exponent at the
        lowest cutoff and the span the exponent glides through, and the glide
        exp(−t / glideSeconds) at the current sample with its per-sample ratio. */
    float lowestExponent = 0.0f;
    float exponentSpan = 0.0f;
    double glide = 1.0;
    double glideRatio = 1.0;

    void updateDampingGlide();
    /** True while the body is only its gain: no tilt, no damping, no extension. */
    bool isResting() const;
    /** process() over a run at rest: the gain alone, with no recursion, so the loop vectorises. */
    void processResting (const float* __restrict in, float* __restrict out, std::size_t numSamples);
    /** The parts of process(): the level, position and glide; gain, extension and tilt; the damping
        coefficient, and the damping with a coefficient worked out once for channels that damp alike. */
    void advance (float x);
    float applyGainAndTilt (float x);
    float dampingCoefficient() const;
    float applyDamping (float x, float k);
    bool dampsLike (const BodyProcessor& other) const;
};

// The per-sample functions are defined here so that the engine's sample loop can
// inline them.

inline float BodyProcessor::calculateExtensionGain() const
{
    const float extension = sustainExtension;
    if (extension <= 1.0f || levelEnvelope < extensionLevelGate)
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

inline float BodyProcessor::applyTilt (float x)
{
    // Within the bypass range the coefficients are 1, 0 and 0, which give x back.
    if (tiltBypassed)
    {
        tiltPrevInput = x;
        tiltPrevOutput = x;
        return x;
    }

    const float y = tiltB0 * x + tiltB1 * tiltPrevInput - tiltFeedback * tiltPrevOutput;
    tiltPrevInput = x;
    tiltPrevOutput = y;
    return y;
}

inline float BodyProcessor::applyDamping (float x)
{
    return damping < dampingOn ? x : applyDamping (x, dampingCoefficient());
}

inline float BodyProcessor::dampingCoefficient() const
{
    return fastExp (exponentSpan * static_cast<float> (glide) + lowestExponent);
}

inline float BodyProcessor::applyDamping (float x, float k)
{
    const float d = damping;
    dampingState = dampingState + (1.0f - k) * (x - dampingState);
    return (1.0f - d) * x + d * dampingState;
}

inline void BodyProcessor::advance (float x)
{
    // The level only gates the extension, so it is followed while the extension is on.
    if (sustainExtension > 1.0f)
        levelEnvelope = levelCoeff * levelEnvelope + (1.0f - levelCoeff) * std::abs (x);
    ++samplesSinceStart;
    // Far below anything a float exponent can show the glide is over; stopping at 0
    // keeps a long body from running into subnormal numbers.
    // The glide only matters while damping is on; a change of damping restarts it from
    // samplesSinceStart, so it can rest while damping is off.
    if (damping >= dampingOn)
        glide = glide > 1e-30 ? glide * glideRatio : 0.0;
}

inline float BodyProcessor::applyGainAndTilt (float x)
{
    float y = x * gain;
    y = y * calculateExtensionGain();
    return applyTilt (y);
}

inline float BodyProcessor::process (float x)
{
    advance (x);
    return applyDamping (applyGainAndTilt (x));
}

inline bool BodyProcessor::dampsLike (const BodyProcessor& other) const
{
    return damping == other.damping && glide == other.glide && glideRatio == other.glideRatio
        && exponentSpan == other.exponentSpan && lowestExponent == other.lowestExponent;
}

inline bool BodyProcessor::isResting() const { return tiltBypassed && damping < dampingOn && sustainExtension <= 1.0f; }

inline void BodyProcessor::processResting (const float* __restrict in, float* __restrict out, std::size_t numSamples)
{
    const float g = gain;
    for (std::size_t i = 0; i < numSamples; ++i)
        out[i] = in[i] * g;

    // What the per-sample path leaves: the bypassed tilt's memory and the position in the body.
    if (numSamples > 0)
        tiltPrevInput = tiltPrevOutput = out[numSamples - 1];
    samplesSinceStart += numSamples;
}

inline void BodyProcessor::process (const float* __restrict in, float* __restrict out, std::size_t numSamples)
{
    if (isResting())
        return processResting (in, out, numSamples);

    // Run on a local copy, which the compiler can keep in registers through the loop.
    BodyProcessor body = *this;
    for (std::size_t i = 0; i < numSamples; ++i)
        out[i] = body.process (in[i]);
    *this = body;
}

inline void BodyProcessor::process (BodyProcessor& first, BodyProcessor& second, const float* __restrict firstIn,
                                    const float* __restrict secondIn, float* __restrict firstOut,
                                    float* __restrict secondOut, std::size_t numSamples)
{
    if (first.isResting() && second.isResting())
    {
        first.processResting (firstIn, firstOut, numSamples);
        second.processResting (secondIn, secondOut, numSamples);
        return;
    }

    BodyProcessor a = first;
    BodyProcessor b = second;
    // Channels that damp alike (as linked ones do) share one damping coefficient per sample.
    if (a.damping >= dampingOn && a.dampsLike (b))
    {
        for (std::size_t i = 0; i < numSamples; ++i)
        {
            a.advance (firstIn[i]);
            b.advance (secondIn[i]);
            const float k = a.dampingCoefficient();
            firstOut[i] = a.applyDamping (a.applyGainAndTilt (firstIn[i]), k);
            secondOut[i] = b.applyDamping (b.applyGainAndTilt (secondIn[i]), k);
        }
    }
    else
    {
        for (std::size_t i = 0; i < numSamples; ++i)
        {
            firstOut[i] = a.process (firstIn[i]);
            secondOut[i] = b.process (secondIn[i]);
        }
    }
    first = a;
    second = b;
}

} // namespace velmora::orlune::dsp
