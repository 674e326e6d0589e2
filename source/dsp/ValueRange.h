#pragma once

namespace velmora::orlune::dsp
{
/** A closed range of plain values. */
struct ValueRange
{
    float minimum, maximum;

    constexpr float clamp (float value) const
    {
        return value < minimum ? minimum : (maximum < value ? maximum : value);
    }
};
} // namespace velmora::orlune::dsp
