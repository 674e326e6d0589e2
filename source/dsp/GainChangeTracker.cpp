#include "dsp/GainChangeTracker.h"

#include <utility>

namespace velmora::orlune::dsp
{

float GainChangeTracker::get()
{
    weigh (highest);
    weigh (lowest);
    return kept;
}

float GainChangeTracker::gainChangeFor (float ratio)
{
    return ratio <= 0.001f ? -1.0f : std::clamp (20.0f * std::log10 (ratio) / 12.0f, -1.0f, 1.0f);
}

// Weighs a run's extreme against the kept value and ends the run.
void GainChangeTracker::weigh (float& extreme)
{
    const float ratio = std::exchange (extreme, 1.0f);
    if (ratio >= nearLow && ratio <= nearHigh)
        return;

    const float g = gainChangeFor (ratio);
    if (std::abs (g) <= std::abs (kept))
        return;

    kept = g;
    const float farthest = std::max (ratio, 1.0f / ratio);
    nearHigh = farthest * (1.0f - margin);
    nearLow = (1.0f + margin) / farthest;
}

} // namespace velmora::orlune::dsp
