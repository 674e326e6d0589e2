#include "dsp/TransientCore.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{

namespace
{

// Levels below this are treated as silence when forming relative amounts.
constexpr float silenceFloor = 0.0001f;

// Gains within this many dB of 0 leave the signal bit-exact.
constexpr float bypassDb = 0.01f;

double sampleRateOrDefault(double rate)
{
    return rate > 0.0 ? rate : 44100.0;
}

float decibelsToGain(float dB)
{
    return std::pow(10.0f, dB / 20.0f);
}

// One peak-follower step: attack coefficient while the target is above the
// envelope, release coefficient otherwise.
float followerStep(float envelope, float target, float attackCoeff, float releaseCoeff)
{
    const float k = target > envelope ? attackCoeff : releaseCoeff;
    return (1.0f - k) * target + envelope * k;
}

// Relative amount (difference / reference) limited to [0, 1].
float relativeAmount(float difference, float reference)
{
    if (reference <= silenceFloor)
        return 0.0f;
    return std::min(std::max(difference, 0.0f) / reference, 1.0f);
}

float weightedGain(float y, float gainDb, float gainLinear, float amount)
{
    if (std::abs(gainDb) > bypassDb)
        return y * (1.0f + amount * (gainLinear - 1.0f));
    return y;
}

} // namespace

TransientCore::TransientCore(double newSampleRate)
    : sampleRate(sampleRateOrDefault(newSampleRate))
{
    updateCoefficients();
}

void TransientCore::setSampleRate(double newSampleRate)
{
    sampleRate = sampleRateOrDefault(newSampleRate);
    updateCoefficients();
}

float TransientCore::coefficientFor(float ms) const
{
    if (ms <= 0.0f)
        return 0.0f;
    return std::exp(-1.0f / (ms * 0.001f * static_cast<float>(sampleRate)));
}

void TransientCore::updateCoefficients()
{
    fastAttackCoeff = coefficientFor(fastAttackMs);
    slowAttackCoeff = coefficientFor(slowAttackMs);
    releaseCoeff = coefficientFor(releaseMs);
    sustainAttackCoeff = coefficientFor(sustainAttackMs);
    sustainFastReleaseCoeff = coefficientFor(sustainFastReleaseMs);
    sustainSlowReleaseCoeff = coefficientFor(sustainSlowReleaseMs);
}

void TransientCore::setAttackGain(float dB)
{
    attackGainDb = std::clamp(dB, -15.0f, 15.0f);
    attackGainLinear = decibelsToGain(attackGainDb);
}

void TransientCore::setSustainGain(float dB)
{
    sustainGainDb = std::clamp(dB, -24.0f, 24.0f);
    sustainGainLinear = decibelsToGain(sustainGainDb);
}

void TransientCore::setFastAttack(float ms)
{
    fastAttackMs = std::clamp(ms, 0.1f, 5.0f);
    fastAttackCoeff = coefficientFor(fastAttackMs);
}

void TransientCore::setSlowAttack(float ms)
{
    slowAttackMs = std::clamp(ms, 5.0f, 50.0f);
    slowAttackCoeff = coefficientFor(slowAttackMs);
}

float TransientCore::processWithDetector(float input, float detector)
{
    const float d = std::abs(detector);

    fastEnvelope = followerStep(fastEnvelope, d, fastAttackCoeff, releaseCoeff);
    slowEnvelope = followerStep(slowEnvelope, d, slowAttackCoeff, releaseCoeff);

    // An onset is a rise of the attack difference by more than half since the
    // previous sample; the memory clears whenever the difference stops being
    // positive, so every new rise can trigger again.
    const float diff = fastEnvelope - slowEnvelope;
    if (diff > 0.0f)
    {
        transientDetected = diff > 1.5f * previousDifference && diff > 0.001f;
        previousDifference = diff;
    }
    else
    {
        transientDetected = false;
        previousDifference = 0.0f;
    }
    attackAmount = relativeAmount(diff, slowEnvelope);

    sustainFastEnvelope =
        followerStep(sustainFastEnvelope, d, sustainAttackCoeff, sustainFastReleaseCoeff);
    sustainSlowEnvelope =
        followerStep(sustainSlowEnvelope, d, sustainAttackCoeff, sustainSlowReleaseCoeff);
    sustainAmount = relativeAmount(sustainSlowEnvelope - sustainFastEnvelope, sustainSlowEnvelope);

    float y = weightedGain(input, attackGainDb, attackGainLinear, attackAmount);
    y = weightedGain(y, sustainGainDb, sustainGainLinear, sustainAmount);
    return y;
}

float TransientCore::process(float x)
{
    return processWithDetector(x, x);
}

void TransientCore::reset()
{
    fastEnvelope = 0.0f;
    slowEnvelope = 0.0f;
    sustainFastEnvelope = 0.0f;
    sustainSlowEnvelope = 0.0f;
    previousDifference = 0.0f;
    transientDetected = false;
    attackAmount = 0.0f;
    sustainAmount = 0.0f;
}

} // namespace velmora::orlune::dsp
