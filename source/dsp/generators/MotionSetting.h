#pragma once

#include "dsp/EngineParameters.h"

namespace velmora::orlune::dsp
{
/** A generator setting that a synth motion slot moves: the block record's field holding its value,
    the range the slot moves it in, and the generator's setter. Each generator lists its settings
    for slots A and B, in that order, as motionSettings. */
template <typename Generator>
struct MotionSetting
{
    float ModulatedParameters::*field;
    ValueRange range;
    void (Generator::*set) (float);
};
} // namespace velmora::orlune::dsp
