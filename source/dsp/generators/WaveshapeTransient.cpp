#include "dsp/generators/WaveshapeTransient.h"

#include "dsp/EngineParameters.h"
#include "dsp/FastMath.h"
#include "dsp/generators/GeneratorMath.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{
namespace
{
float reflectAtPlusOne (float v) { return 2.0f - v; }

float reflectAtMinusOne (float v) { return -2.0f - v; }

// Reflects v into [-1, 1] with at most four alternating reflections, the first
// at +1; a value still above 1 afterwards ends at 1.
float foldFromAbove (float v)
{
    float x = reflectAtPlusOne (v);
    if (x < -1.0f)
        x = reflectAtMinusOne (x);
    if (x > 1.0f)
        x = reflectAtPlusOne (x);
    if (x < -1.0f)
        x = reflectAtMinusOne (x);
    return x > 1.0f ? 1.0f : x;
}
} // namespace

WaveshapeTransient::WaveshapeTransient (double initialSampleRate) : OneShot (30.0f, 0.5f)
{
    setSampleRate (initialSampleRate);
}

void WaveshapeTransient::setDrive (float d) { drive = ranges::waveshapeDrive.clamp (d); }

void WaveshapeTransient::setTone (float t) { tone = clampToUnit (t); }

void WaveshapeTransient::setMode (WaveshapeMode newMode) { mode = newMode; }

void WaveshapeTransient::setFrequency (float hz)
{
    if (storeIfChanged (frequency, std::clamp (hz, 50.0f, 2000.0f)))
        updatePitchIncrement();
}

void WaveshapeTransient::updateEnvelopes()
{
    decayStep = (8.0f - 6.0f * decayRate) / static_cast<float> (std::max<std::size_t> (durationSamples, 1));
}

void WaveshapeTransient::updatePitchIncrement() { pitchIncrement = frequency / static_cast<float> (sampleRate); }

void WaveshapeTransient::startSound()
{
    noiseState = linearCongruentialStep (noiseState);
    clearSound();
}

void WaveshapeTransient::clearSound()
{
    pitchPhase = 0.0f;
    toneState = 0.0f;
}

float WaveshapeTransient::generateNoise()
{
    noiseState = xorshift32Step (noiseState);
    return unsignedToBipolar (noiseState);
}

// Always inlined, as is shape(), so that process() compiled for a newer CPU (ORLUNE_CPU_SPECIFIC)
// runs them with that CPU's instructions too.
[[gnu::always_inline]] inline float WaveshapeTransient::generatePitched()
{
    const float value = fastSin (pitchPhase * 2.0f * 3.1415927f);
    pitchPhase = advanceCyclePhase (pitchPhase, pitchIncrement);
    return value;
}

float WaveshapeTransient::softClip (float v)
{
    if (std::abs (v) <= 1.0f)
        return v - v * v * v / 3.0f;
    return v < 0.0f ? -2.0f / 3.0f : 2.0f / 3.0f;
}

float WaveshapeTransient::waveFold (float v)
{
    if (v > 1.0f)
        return foldFromAbove (v);
    if (v < -1.0f)
        return -foldFromAbove (-v);
    return v;
}

// Always inlined: see generatePitched().
[[gnu::always_inline]] inline float WaveshapeTransient::shape (float v) const
{
    switch (mode)
    {
        case WaveshapeMode::Tanh: return fastTanh (v);
        case WaveshapeMode::SoftClip: return softClip (v);
        case WaveshapeMode::HardClip: return std::clamp (v, -1.0f, 1.0f);
        case WaveshapeMode::Fold: return waveFold (v);
        default: return 0.0f;
    }
}

// Always inlined into process().
[[gnu::always_inline]] inline float WaveshapeTransient::renderSample()
{
    // Evaluated directly rather than as a running product, so that a clipped sound
    // follows this exponential to within fastExp's rounding steps over the whole sound.
    const float e = fastExp (-static_cast<float> (position) * decayStep);

    const float n = generateNoise();
    const float p = generatePitched();
    const float s = (1.0f - 0.7f * tone) * n + 0.5f * tone * p;
    // One-pole low-pass whose coefficient runs from 0.1 at tone 0 to 0.9 at tone 1.
    toneState = toneState + (0.8f * tone + 0.1f) * (s - toneState);
    const float v = ((1.0f - tone) * toneState + tone * s) * drive;
    return shape (v) * e;
}

ORLUNE_CPU_SPECIFIC float WaveshapeTransient::process() { return nextSample(); }
} // namespace velmora::orlune::dsp
