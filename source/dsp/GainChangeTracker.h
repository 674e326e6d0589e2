#pragma once

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{

/** The gain change of a block for the meter: of the ratios of shaped to input magnitude added,
    the one whose logarithm is largest in magnitude (the first of equals), as
    clamp(20·log10(ratio) / 12, −1, 1), or −1 for ratios up to 0.001.

    The logarithm grows with the ratio, so of a run of ratios on one side of 1 only the most extreme
    can matter; it is weighed once the run ends, which saves a logarithm per sample while a level
    rises or falls. Ratios nearer 1 than the kept one, by a margin far above the logarithm's
    rounding, cannot beat it and are passed over without taking the logarithm. */
class GainChangeTracker
{
public:
    void add (float ratio);

    /** The gain change of all the ratios added so far; 0 for none. */
    float get();

    /** The value one ratio stands for. */
    static float gainChangeFor (float ratio);

private:
    void weigh (float& extreme);

    static constexpr float margin = 1.0e-4f;
    float kept = 0.0f;
    float highest = 1.0f;
    float lowest = 1.0f;
    /** A ratio in [nearLow, nearHigh] cannot beat the kept value; a ratio of 1 gives 0, which beats
        nothing. */
    float nearLow = 1.0f;
    float nearHigh = 1.0f;
};

inline void GainChangeTracker::add (float ratio)
{
    if (ratio > 1.0f)
    {
        weigh (lowest);
        highest = std::max (highest, ratio);
    }
    else if (ratio < 1.0f)
    {
        weigh (highest);
        lowest = std::min (lowest, ratio);
    }
}

} // namespace velmora::orlune::dsp
