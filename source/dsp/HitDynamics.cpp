/*
 * Measures each hit's running peak over a window of frames and compares it, frame by frame, with a
 * stored profile of the loudest recent hits, scaled by how far that memory has faded, to get the
 * layer gain. startHit() opens a measurement and follow() advances it one frame. complete() closes
 * it when the window fills or the next hit starts: it folds the hit into the stored profile and
 * records the hit's strength for takeCompletedStrength(). The frame counter now, advanced by
 * follow() and pass(), times the hold and the fade.
 */
#include "dsp/HitDynamics.h"

#include "dsp/EngineParameters.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{
namespace
{
constexpr double windowSeconds = 0.010;
constexpr double holdSeconds = 4.0;
constexpr double fadeDbPerSecond = 3.0;
/** A hit within this factor (-6 dB) of the loudest keeps their memory from fading. */
constexpr float loudFactor = 0.5f;
} // namespace

HitDynamics::HitDynamics (double newSampleRate) { setSampleRate (newSampleRate); }

void HitDynamics::setSampleRate (double newSampleRate)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    // About 10 ms of frames, kept between 1 and the array size: 480 at 48 kHz, and 2500 at 250 kHz
    // is clamped to 2048.
    window = std::clamp (static_cast<int> (std::lround (windowSeconds * sampleRate)), 1, maxWindow);
    holdFrames = static_cast<std::int64_t> (std::llround (holdSeconds * sampleRate));
    // The natural log of the per-frame factor of a 3 dB/s fall. After 44100 frames at 44.1 kHz,
    // exp gives 10^(-0.15) ≈ 0.708, which is −3 dB.
    fadePerFrame = static_cast<float> (-fadeDbPerSecond / 20.0 * std::log (10.0) / sampleRate);
    reset();
}

void HitDynamics::reset()
{
    measuring = false;
    gain = 1.0f;
    loudest = {};
    now = holdUntil = storedAt = 0;
    completedStrength.reset();
}

void HitDynamics::setAmount (float newAmount)
{
    amount = std::isnan (newAmount) ? 1.0f : std::clamp (newAmount, 0.0f, 1.0f);
}

void HitDynamics::takeSettings (const EngineParameters& block) { setAmount (block.layerDynamics); }

float HitDynamics::memoryFade() const
{
    // Fading counts from the later of the hold's end and the last store, so memory stays at full
    // strength until the hold runs out.
    const auto fading = now - std::max (holdUntil, storedAt);
    return fading > 0 ? std::exp (fadePerFrame * static_cast<float> (fading)) : 1.0f;
}

void HitDynamics::startHit()
{
    if (measuring)
        complete();

    referenceFade = memoryFade();
    measuring = true;
    elapsed = 0;
    peak = 0.0f;
}

float HitDynamics::follow (float level)
{
    if (! measuring)
    {
        ++now;
        return gain;
    }

    peak = std::max (peak, level);
    profile[elapsed] = peak;

    const float reference = loudest[elapsed] * referenceFade;
    // With no stored hits the reference is 0 and the ratio stays 1, so the first hit gets the full
    // layer.
    const float ratio = peak < reference ? peak / reference : 1.0f;
    // The ends of the amount range skip pow.
    gain = amount == 1.0f ? ratio : (amount == 0.0f ? 1.0f : std::pow (ratio, amount));

    ++now;
    if (++elapsed == window)
        complete();
    return gain;
}

void HitDynamics::complete()
{
    measuring = false;
    // A hit cut short by the next one is taken to have stayed at its peak.
    std::fill (profile.begin() + elapsed, profile.begin() + window, peak);

    // The profile is a running maximum, so its last entry is the stored hits' peak over the whole
    // window.
    const float loudestPeak = loudest[static_cast<std::size_t> (window - 1)] * referenceFade;
    // Peak 0.25 against 0.5 gives about −6.02 dB. The floor keeps log10 finite for a silent hit.
    completedStrength = peak < loudestPeak ? 20.0f * std::log10 (std::max (peak, 1.0e-9f) / loudestPeak) : 0.0f;

    const float fade = memoryFade();
    for (int i = 0; i < window; ++i)
        loudest[i] = std::max (loudest[i] * fade, profile[i]);
    storedAt = now;
    // Hits within 6 dB of the loudest, including any hit while nothing is stored, restart the
    // hold.
    if (peak >= loudFactor * loudestPeak)
        holdUntil = now + holdFrames;
}

std::optional<float> HitDynamics::takeCompletedStrength()
{
    const auto strength = completedStrength;
    completedStrength.reset();
    return strength;
}

} // namespace velmora::orlune::dsp
