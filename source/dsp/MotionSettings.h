#pragma once

#include "dsp/Lfo.h"
#include "dsp/MotionLfo.h"

#include <array>

namespace velmora::orlune::dsp
{

/** The nine modulation targets. The value is the lane's index into the engine's
    LFO array and into MotionSettings::lanes. */
enum class MotionLane : int
{
    Attack = 0,
    Sustain = 1,
    BodyGain = 2,
    BodyTilt = 3,
    BodyDamp = 4,
    SynthLevel = 5,
    SynthDecay = 6,
    SynthParamA = 7,
    SynthParamB = 8
};

constexpr int motionLaneCount = 9;

/** The four parameters of one lane as read from the host parameters. */
struct MotionLaneSettings
{
    bool enabled = false;
    int rateIndex = static_cast<int> (TempoSyncDivision::Eighth); // a TempoSyncDivision value
    float depth = 0.5f;                                           // 0..1
    int shapeIndex = static_cast<int> (LfoShape::Sine);           // an LfoShape value
};

/** Everything the engine needs for motion in one block: the lanes, the envelope
    follower settings and the tempo the LFOs sync to. */
struct MotionSettings
{
    std::array<MotionLaneSettings, motionLaneCount> lanes {};
    float envSensitivity = 0.5f;
    float envAttackMs = 10.0f;
    float envReleaseMs = 100.0f;
    float bpm = 120.0f;
};

} // namespace velmora::orlune::dsp
