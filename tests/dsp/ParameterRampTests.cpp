#include "dsp/ParameterRamp.h"

#include <gtest/gtest.h>

namespace velmora::orlune::test
{

using velmora::orlune::dsp::ParameterRamp;

TEST (ParameterRamp, TakesTheFirstValueAtOnceThenGlidesLinearlyOntoEachNewTarget)
{
    ParameterRamp ramp;
    ramp.setLength (4);
    ramp.setTarget (2.0f);
    EXPECT_FALSE (ramp.isGliding());
    EXPECT_EQ (ramp.next(), 2.0f);

    ramp.setTarget (2.0f);
    EXPECT_FALSE (ramp.isGliding()) << "an unchanged value does not glide";

    ramp.setTarget (6.0f);
    EXPECT_TRUE (ramp.isGliding());
    EXPECT_EQ (ramp.getCurrent(), 2.0f) << "a glide starts from where the value was";
    for (const float expected : { 3.0f, 4.0f, 5.0f, 6.0f })
        EXPECT_FLOAT_EQ (ramp.next(), expected);
    EXPECT_FALSE (ramp.isGliding());
    EXPECT_EQ (ramp.next(), 6.0f);
}

TEST (ParameterRamp, ANewTargetMidGlideTurnsFromTheCurrentValueAndEndsExactlyOnIt)
{
    ParameterRamp ramp;
    ramp.setLength (3);
    ramp.setTarget (0.0f);
    ramp.setTarget (0.3f);
    ramp.next();
    ramp.setTarget (-1.0f);
    const float start = ramp.getCurrent();
    EXPECT_FLOAT_EQ (ramp.next(), start + (-1.0f - start) / 3.0f);
    ramp.next();
    EXPECT_EQ (ramp.next(), -1.0f);
}

TEST (ParameterRamp, AfterResetTheNextValueIsTakenAtOnce)
{
    ParameterRamp ramp;
    ramp.setLength (100);
    ramp.setTarget (1.0f);
    ramp.setTarget (5.0f);
    ramp.reset();
    ramp.setTarget (-3.0f);
    EXPECT_FALSE (ramp.isGliding());
    EXPECT_EQ (ramp.getCurrent(), -3.0f);
}

} // namespace velmora::orlune::test
