#include "dsp/BodyProcessor.h"

#include "dsp/EngineParameters.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{

BodyProcessor::BodyProcessor (double newSampleRate) { setSampleRate (newSampleRate); }

void BodyProcessor::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // 50 ms one-pole level follower.
    levelCoeff = std::exp (-1.0f / (static_cast<float> (sampleRate) * 0.05f));
    // The 1 kHz pivot, prewarped for the bilinear transform.
    tiltPivot = std::tan ((6283.1855f / static_cast<float> (sampleRate)) * 0.5f);
    updateTiltCoefficients();
    updateDampingGlide();
}

void BodyProcessor::setGain (float linear) { gain = linear > 0.0f ? linear : 0.0f; }

void BodyProcessor::setSustainExtension (float amount) { sustainExtension = std::clamp (amount, 1.0f, 4.0f); }

void BodyProcessor::setDecayShape (DecayShape shape) { decayShape = shape; }

void BodyProcessor::setDamping (float amount)
{
    const float clamped = amount < 0.0f ? 0.0f : std::min (amount, 1.0f);
    if (clamped == damping)
        return;
    damping = clamped;
    updateDampingGlide();
}

// The cutoff falls from 0.45 × the sample rate towards 2000 × (1 − d) + 200 Hz
// with the time constant 2 / d seconds (20 s below d = 0.1); the glide restarts
// from the current sample.
void BodyProcessor::updateDampingGlide()
{
    const float d = damping;
    const float fs = static_cast<float> (sampleRate);
    const float glideSeconds = d < 0.1f ? 20.0f : 2.0f / d;
    const float lowestCutoff = 2000.0f * (1.0f - d) + 200.0f;
    const float exponentPerHertz = -6.2831855f / fs;
    lowestExponent = lowestCutoff * exponentPerHertz;
    exponentSpan = (0.45f * fs - lowestCutoff) * exponentPerHertz;

    const double decayPerSample = 1.0 / (static_cast<double> (fs) * static_cast<double> (glideSeconds));
    glideRatio = std::exp (-decayPerSample);
    glide = std::exp (-decayPerSample * static_cast<double> (samplesSinceStart));
}

void BodyProcessor::setTilt (float dB)
{
    tiltDb = ranges::bodyTilt.clamp (dB);
    updateTiltCoefficients();
}

// First-order tilt pivoting at 1 kHz (bilinear transform of
// (r·s + w) / (s + w·r) with r = sqrt(G)): unity at 1 kHz, 1/r towards 0 Hz and
// r towards the top, so a positive tilt brightens and a negative one darkens by
// the same amount on either side. Settings within ±0.01 dB are an exact bypass.
void BodyProcessor::updateTiltCoefficients()
{
    tiltBypassed = std::abs (tiltDb) < 0.01f;
    if (tiltBypassed)
    {
        tiltFeedback = 0.0f;
        tiltB0 = 1.0f;
        tiltB1 = 0.0f;
        return;
    }

    const float g = std::pow (10.0f, tiltDb / 20.0f);
    const float r = std::sqrt (g);
    const float w = tiltPivot;
    const float norm = 1.0f + w * r;

    tiltB0 = (r + w) / norm;
    tiltB1 = (w - r) / norm;
    tiltFeedback = (w * r - 1.0f) / norm;
}

void BodyProcessor::startBody()
{
    samplesSinceStart = 0;
    dampingState = 0.0f;
    glide = 1.0;
}

void BodyProcessor::reset()
{
    samplesSinceStart = 0;
    glide = 1.0;
    tiltPrevInput = 0.0f;
    tiltPrevOutput = 0.0f;
    dampingState = 0.0f;
    levelEnvelope = 0.0f;
}

} // namespace velmora::orlune::dsp
