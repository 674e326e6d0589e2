#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Small building blocks shared by the transient generators: sample-rate
// fallback, the duration rule, unit-range clamping, phase wrapping, the two
// deterministic random-number steps, a decaying exponential run as a product,
// and a store that reports whether a setting changed.
namespace velmora::orlune::dsp
{
/** 2 × π as the generators use it in single precision. */
constexpr float generatorTwoPi = 6.2831855f;

/** A rate that is not above 0 falls back to 44100 Hz. */
inline double validSampleRate (double sampleRate) { return sampleRate > 0.0 ? sampleRate : 44100.0; }

/** round(ms / 1000 × rate), halves away from zero, taken to a 32-bit integer;
    negative results become 0. */
inline std::size_t durationToSamples (float durationMs, double sampleRate)
{
    const auto rounded =
        static_cast<std::int32_t> (std::round (durationMs / 1000.0f * static_cast<float> (sampleRate)));
    return rounded < 0 ? 0 : static_cast<std::size_t> (rounded);
}

/** 0 below 0, otherwise at most 1. */
inline float clampToUnit (float value) { return value < 0.0f ? 0.0f : std::min (value, 1.0f); }

/** Advances a phase in cycles, subtracting 1 once it reaches 1. */
inline float advanceCyclePhase (float phase, float increment)
{
    phase += increment;
    // Subtracts 1 or 0 picked by a bit mask: a branch-free form that lets loops over
    // partials vectorise (a compiler turns a plain conditional back into a branch).
    const std::uint32_t oneOrZero = 0x3f800000u & (0u - static_cast<std::uint32_t> (phase >= 1.0f));
    float subtrahend = 0.0f;
    std::memcpy (&subtrahend, &oneOrZero, sizeof subtrahend);
    return phase - subtrahend;
}

/** One step of the 32-bit linear congruential generator (modulo 2^32 by wrap-around). */
inline std::uint32_t linearCongruentialStep (std::uint32_t state) { return state * 1103515245u + 12345u; }

/** One xorshift32 step with the shifts 13, 17 and 5. */
inline std::uint32_t xorshift32Step (std::uint32_t state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

/** Maps an unsigned 32-bit state to [-1, 1). */
inline float unsignedToBipolar (std::uint32_t state) { return static_cast<float> (state) * 0x1p-32f * 2.0f - 1.0f; }

/** exp(−decayPerSample × n) at the current sample n of a sound, kept as a running
    product in double precision (a float product would drift over long sounds).
    restart() picks it up at any sample, so a decay that changes during a sound
    continues from where the directly evaluated exponential would be. */
class DecayingExponential
{
public:
    void restart (double decayPerSample, std::size_t position)
    {
        ratio = std::exp (-decayPerSample);
        value = std::exp (-decayPerSample * static_cast<double> (position));
    }

    /** The value at the current sample, then one sample on. */
    float next()
    {
        const auto current = static_cast<float> (value);
        value *= ratio;
        return current;
    }

private:
    double value = 1.0;
    double ratio = 1.0;
};

/** Stores value in field; true when that changed the field. Setters use it to
    skip recomputing what depends on a setting that is written again unchanged. */
template <typename T>
bool storeIfChanged (T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace velmora::orlune::dsp
