#pragma once

#include "dsp/ValueRange.h"

namespace velmora::orlune::dsp
{
/** A generator setting that a synth motion slot moves: its field in the generator's Settings (which
    the block record holds), the range the slot moves it in, and the generator's setter. Each
    generator lists its settings for slots A and B, in that order, as motionSettings. */
template <typename Generator, typename Settings>
struct MotionSetting
{
    float Settings::*field;
    ValueRange range;
    void (Generator::*set) (float);
};
} // namespace velmora::orlune::dsp
