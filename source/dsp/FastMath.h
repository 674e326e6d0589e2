#pragma once

#include "dsp/CpuSpecific.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// Polynomial sine, exponential and hyperbolic tangent for the per-sample paths. They are plain
// arithmetic without branches or table look-ups, so loops over several partials vectorise, and
// they stay within a few single-precision rounding steps of the exact functions:
//   fastSin: absolute error below 2.5e-7 for |x| up to 10^4 radians (1.5e-7 within ±10);
//   fastExp: relative error below 2e-7 for x in [-87, 88] (arguments outside are clamped);
//   fastTanh: absolute error below 3e-7 everywhere.

namespace velmora::orlune::dsp
{
namespace fastmath
{
/** Adding and subtracting 1.5 × 2^23 rounds a float of magnitude below 2^22 to an integer. */
constexpr float roundingShift = 12582912.0f;

inline float roundToInteger (float x) { return (x + roundingShift) - roundingShift; }

/** −x when the integer-valued k is odd, else x. */
inline float flipSignIfOdd (float x, float k)
{
    const auto signBit = static_cast<std::uint32_t> (static_cast<std::int32_t> (k)) << 31;
    std::uint32_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    bits ^= signBit;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

inline float scaleByPowerOfTwo (float x, float exponent)
{
    const auto bits = static_cast<std::uint32_t> (static_cast<std::int32_t> (exponent) + 127) << 23;
    float scale = 0.0f;
    std::memcpy (&scale, &bits, sizeof scale);
    return x * scale;
}
} // namespace fastmath

inline float fastSin (float x)
{
    // Cody–Waite reduction by π into [−π/2, π/2] (the high part of π has few significant bits,
    // so k × high is exact), the odd Taylor polynomial of degree 13, and the sign flipped for odd
    // k. Pure arithmetic without selections, so that loops using it vectorise.
    constexpr float inversePi = 0.318309886f;
    constexpr float piHigh = 3.140625f;
    constexpr float piLow = 9.67653589e-4f;

    const float k = fastmath::roundToInteger (x * inversePi);
    const float r = (x - k * piHigh) - k * piLow;

    const float r2 = r * r;
    float p = 1.60590438e-10f;
    p = p * r2 - 2.50521084e-8f;
    p = p * r2 + 2.75573192e-6f;
    p = p * r2 - 1.98412698e-4f;
    p = p * r2 + 8.33333333e-3f;
    p = p * r2 - 1.66666667e-1f;
    return fastmath::flipSignIfOdd (r + r * r2 * p, k);
}

inline float fastExp (float x)
{
    // e^x = 2^k × e^r with k = round(x / ln 2) and |r| ≤ ln 2 / 2, e^r by its Taylor polynomial
    // of degree 7.
    constexpr float log2e = 1.44269504f;
    constexpr float ln2High = 0.693145752f;
    constexpr float ln2Low = 1.42860677e-6f;

    x = x < -87.0f ? -87.0f : (x > 88.0f ? 88.0f : x);
    const float k = fastmath::roundToInteger (x * log2e);
    const float r = (x - k * ln2High) - k * ln2Low;

    float p = 1.98412698e-4f;
    p = p * r + 1.38888889e-3f;
    p = p * r + 8.33333333e-3f;
    p = p * r + 4.16666667e-2f;
    p = p * r + 1.66666667e-1f;
    p = p * r + 0.5f;
    p = p * r + 1.0f;
    p = p * r + 1.0f;
    return fastmath::scaleByPowerOfTwo (p, k);
}
inline float fastTanh (float x)
{
    // tanh|x| = (1 − e^(−2|x|)) / (1 + e^(−2|x|)), with the sign of x.
    const float t = fastExp (-2.0f * std::abs (x));
    return std::copysign ((1.0f - t) / (1.0f + t), x);
}
} // namespace velmora::orlune::dsp
