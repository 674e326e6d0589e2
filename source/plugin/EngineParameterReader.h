#pragma once

#include "dsp/EngineParameters.h"
#include "dsp/MotionSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <utility>
#include <vector>

namespace velmora::orlune::plugin
{

/** Reads the values the engine takes every block from the parameter state, each where the
    parameter catalogue says it goes. A value the state lacks, or one a broken host has set to NaN
    or infinity, reads as the parameter's default, so such a value never reaches the engine's
    filters. Finds its parameters once, on construction; reading neither allocates nor locks. */
class EngineParameterReader
{
public:
    explicit EngineParameterReader (juce::AudioProcessorValueTreeState& state);

    /** The engine's per-block values. */
    dsp::EngineParameters engineParameters() const;

    /** The nine lanes and the envelope follower's settings, at the record's default tempo. */
    dsp::MotionSettings motionSettings() const;

private:
    struct Source
    {
        const std::atomic<float>* value = nullptr;
        float fallback = 0.0f;

        float read() const;
    };

    using LaneSources = std::array<Source, 4>;

    std::vector<std::pair<Source, dsp::EngineField>> engineSources;
    std::vector<std::pair<Source, float dsp::MotionSettings::*>> followerSources;
    std::array<LaneSources, dsp::motionLaneCount> laneSources {};
};

} // namespace velmora::orlune::plugin
