#include "dsp/TransientCore.h"

#include "dsp/EngineParameters.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{

namespace
{

double sampleRateOrDefault (double rate) { return rate > 0.0 ? rate : 44100.0; }

float decibelsToGain (float dB) { return std::pow (10.0f, dB / 20.0f); }

} // namespace

TransientCore::TransientCore (double newSampleRate) : sampleRate (sampleRateOrDefault (newSampleRate))
{
    updateCoefficients();
}

void TransientCore::setSampleRate (double newSampleRate)
{
    sampleRate = sampleRateOrDefault (newSampleRate);
    updateCoefficients();
}

float TransientCore::coefficientFor (float ms) const
{
    if (ms <= 0.0f)
        return 0.0f;
    return std::exp (-1.0f / (ms * 0.001f * static_cast<float> (sampleRate)));
}

void TransientCore::updateCoefficients()
{
    const float release = coefficientFor (releaseMs);
    const float sustainAttack = coefficientFor (sustainAttackMs);
    attackCoeffs =
        Followers { coefficientFor (fastAttackMs), coefficientFor (slowAttackMs), sustainAttack, sustainAttack };
    releaseCoeffs =
        Followers { release, release, coefficientFor (sustainFastReleaseMs), coefficientFor (sustainSlowReleaseMs) };
}

void TransientCore::setAttackGain (float dB)
{
    attackGainDb = ranges::attack.clamp (dB);
    attackGainLinear = decibelsToGain (attackGainDb);
}

void TransientCore::setSustainGain (float dB)
{
    sustainGainDb = ranges::sustain.clamp (dB);
    sustainGainLinear = decibelsToGain (sustainGainDb);
}

void TransientCore::setFastAttack (float ms)
{
    fastAttackMs = std::clamp (ms, 0.1f, 5.0f);
    attackCoeffs[fast] = coefficientFor (fastAttackMs);
}

void TransientCore::setSlowAttack (float ms)
{
    slowAttackMs = std::clamp (ms, 5.0f, 50.0f);
    attackCoeffs[slow] = coefficientFor (slowAttackMs);
}

void TransientCore::reset()
{
    envelopes = Followers {};
    previousDifference = 0.0f;
}

} // namespace velmora::orlune::dsp
