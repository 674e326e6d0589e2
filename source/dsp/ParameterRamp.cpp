/*
 * Sets up the glides that next() walks. A new target spreads the difference from the current value
 * evenly over length samples.
 */
#include "dsp/ParameterRamp.h"

#include <algorithm>

namespace velmora::orlune::dsp
{

void ParameterRamp::setLength (int samples) { length = std::max (samples, 1); }

void ParameterRamp::setTarget (float newTarget)
{
    if (! hasValue)
    {
        current = target = newTarget;
        remaining = 0;
        hasValue = true;
        return;
    }

    // An unchanged target leaves a running glide alone.
    if (newTarget == target)
        return;

    target = newTarget;
    remaining = length;
    // Current 0 and target 1 over 4 samples give step 0.25.
    step = (target - current) / static_cast<float> (length);
}

void ParameterRamp::reset()
{
    hasValue = false;
    remaining = 0;
}

} // namespace velmora::orlune::dsp
