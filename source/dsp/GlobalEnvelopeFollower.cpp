#include "dsp/GlobalEnvelopeFollower.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{

namespace
{
constexpr double fallbackSampleRate = 44100.0;

// One-pole coefficient for a time in milliseconds; 0 (instant) for a time not above 0.
float coefficientForTime (float ms, double sampleRate)
{
    if (! (ms > 0.0f))
        return 0.0f;
    return std::exp (-1.0f / (ms * 0.001f * static_cast<float> (sampleRate)));
}

// A time not above 0 (or NaN) means an instant response.
float validTime (float ms) { return ms > 0.0f ? ms : 0.0f; }
} // namespace

GlobalEnvelopeFollower::GlobalEnvelopeFollower (double newSampleRate) { setSampleRate (newSampleRate); }

void GlobalEnvelopeFollower::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : fallbackSampleRate;
    updateCoefficients();
}

void GlobalEnvelopeFollower::updateCoefficients()
{
    attackCoeff = coefficientForTime (attackMs, sampleRate);
    releaseCoeff = coefficientForTime (releaseMs, sampleRate);
}

void GlobalEnvelopeFollower::setSensitivity (float s)
{
    // Written so that NaN also ends up at 0.
    sensitivity = s > 0.0f ? std::min (s, 1.0f) : 0.0f;
}

void GlobalEnvelopeFollower::setAttackMs (float ms)
{
    attackMs = validTime (ms);
    attackCoeff = coefficientForTime (attackMs, sampleRate);
}

void GlobalEnvelopeFollower::setReleaseMs (float ms)
{
    releaseMs = validTime (ms);
    releaseCoeff = coefficientForTime (releaseMs, sampleRate);
}

void GlobalEnvelopeFollower::reset()
{
    envelope = 0.0f;
    output = 0.0f;
}

} // namespace velmora::orlune::dsp
