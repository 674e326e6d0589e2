#include "dsp/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{

// Largest |fastSin(x) − sin(x)| over a dense sweep of [−limit, limit], the sine taken in double
// precision of the same float argument.
double worstSineError (double limit, double step)
{
    double worst = 0.0;
    for (double x = -limit; x <= limit; x += step)
    {
        const float xf = static_cast<float> (x);
        worst = std::max (worst, std::abs (static_cast<double> (fastSin (xf)) - std::sin (static_cast<double> (xf))));
    }
    return worst;
}

TEST (FastMath, SineStaysWithinItsErrorBound)
{
    EXPECT_LT (worstSineError (10.0, 1.3e-5), 1.5e-7);
    EXPECT_LT (worstSineError (1.0e4, 9.7e-4), 2.5e-7);
    // Exact where it matters for phases that start at 0 and for the symmetry of a cycle.
    EXPECT_EQ (fastSin (0.0f), 0.0f);
    for (const float x : { 0.3f, 1.5707964f, 2.9f, 100.25f })
        EXPECT_EQ (fastSin (-x), -fastSin (x)) << x;
}

TEST (FastMath, ExponentialStaysWithinItsRelativeErrorBound)
{
    double worst = 0.0;
    for (double x = -87.0; x <= 88.0; x += 3.1e-4)
    {
        const float xf = static_cast<float> (x);
        const double exact = std::exp (static_cast<double> (xf));
        worst = std::max (worst, std::abs (static_cast<double> (fastExp (xf)) - exact) / exact);
    }
    EXPECT_LT (worst, 2e-7);
    EXPECT_EQ (fastExp (0.0f), 1.0f);
    // Arguments beyond the range clamp instead of overflowing or reaching zero.
    EXPECT_FLOAT_EQ (fastExp (-500.0f), fastExp (-87.0f));
    EXPECT_GT (fastExp (-500.0f), 0.0f);
    EXPECT_TRUE (std::isfinite (fastExp (500.0f)));
}

TEST (FastMath, TanhStaysWithinItsAbsoluteErrorBound)
{
    double worst = 0.0;
    for (double x = -30.0; x <= 30.0; x += 7.3e-5)
    {
        const float xf = static_cast<float> (x);
        worst = std::max (worst, std::abs (static_cast<double> (fastTanh (xf)) - std::tanh (static_cast<double> (xf))));
    }
    EXPECT_LT (worst, 3e-7);
    EXPECT_EQ (fastTanh (0.0f), 0.0f);
    EXPECT_EQ (fastTanh (100.0f), 1.0f);
    EXPECT_EQ (fastTanh (-100.0f), -1.0f);
    EXPECT_EQ (fastTanh (-0.7f), -fastTanh (0.7f));
}

} // namespace
} // namespace velmora::orlune::test
