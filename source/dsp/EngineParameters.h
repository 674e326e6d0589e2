#pragma once

#include "dsp/MotionSettings.h"

#include <cmath>

namespace velmora::orlune::dsp
{

/** A closed range of plain values. */
struct ValueRange
{
    float minimum, maximum;
};

/** The ranges of the values the motion lanes move, in the units ProcessingEngine::process takes
    them. A lane or synth slot keeps its value inside these ends, and the host parameters that
    set the values take their ranges from here, so the two always agree. */
namespace ranges
{
constexpr ValueRange attack { -15.0f, 15.0f };              // dB
constexpr ValueRange sustain { -24.0f, 24.0f };             // dB
constexpr ValueRange bodyGain { 0.063095734f, 3.9810717f }; // -24 dB .. +12 dB, linear
constexpr ValueRange bodyTilt { -12.0f, 12.0f };            // dB
constexpr ValueRange bodyDamp { 0.0f, 1.0f };
constexpr ValueRange synthLevel { 0.001f, 3.9810717f }; // -60 dB .. +12 dB, linear
constexpr ValueRange synthDecay { 0.1f, 1.0f };
constexpr ValueRange noiseDuration { 5.0f, 500.0f };        // ms
constexpr ValueRange impulseFrequency { 100.0f, 10000.0f }; // Hz
constexpr ValueRange impulseResonance { 0.0f, 0.995f };
constexpr ValueRange fmRatio { 0.5f, 16.0f };
constexpr ValueRange fmIndex { 0.0f, 10.0f };
constexpr ValueRange waveshapeDrive { 1.0f, 20.0f };
constexpr ValueRange waveshapeTone { 0.0f, 1.0f };
constexpr ValueRange additiveBrightness { 0.0f, 1.0f };
constexpr ValueRange additiveInharmonicity { 0.0f, 1.0f };
constexpr ValueRange airFrequency { 100.0f, 8000.0f }; // Hz
constexpr ValueRange airBandwidth { 0.0f, 1.0f };
constexpr ValueRange clickPitch { 50.0f, 500.0f }; // Hz
constexpr ValueRange clickSweep { 0.0f, 1.0f };
} // namespace ranges

/** The 26 plain values ProcessingEngine::process takes every block besides the buffer and the
    motion settings. Options and switches are held as their host parameters hold them, as floats. */
struct EngineParameters
{
    float attack = 0.0f, sustain = 0.0f, bodyGain = 0.0f, bodyTilt = 0.0f, bodyDamp = 0.0f;
    float synthLevel = 0.0f, synthDecay = 0.0f, synthEngine = 0.0f;
    float noiseDuration = 0.0f, impulseFrequency = 0.0f, impulseResonance = 0.0f, fmRatio = 0.0f, fmIndex = 0.0f;
    float waveshapeDrive = 0.0f, waveshapeTone = 0.0f, additiveBrightness = 0.0f, additiveInharmonicity = 0.0f;
    float airFrequency = 0.0f, airBandwidth = 0.0f, clickPitch = 0.0f, clickSweep = 0.0f;
    float dryWet = 0.0f, outputGain = 0.0f;
    float cycleEnabled = 0.0f, cycleMode = 0.0f, cycleHold = 0.0f;
};

/** An option value as the engine takes it: the nearest index, halves away from zero. */
inline int optionIndex (float value) { return static_cast<int> (std::round (value)); }

/** A switch value as the engine takes it: on from 0.5. */
inline bool switchOn (float value) { return value >= 0.5f; }

/** Hands one block and the values to engine.process in its argument order; the one place that
    knows that order. A template so that it needs neither the engine's nor the buffer's header. */
template <typename Engine, typename Buffer>
void processWith (Engine& engine, Buffer& buffer, const EngineParameters& p, const MotionSettings* motion)
{
    engine.process (buffer, p.attack, p.sustain, p.bodyGain, p.bodyTilt, p.bodyDamp, p.synthLevel, p.synthDecay,
                    optionIndex (p.synthEngine), p.noiseDuration, p.impulseFrequency, p.impulseResonance, p.fmRatio,
                    p.fmIndex, p.waveshapeDrive, p.waveshapeTone, p.additiveBrightness, p.additiveInharmonicity,
                    p.airFrequency, p.airBandwidth, p.clickPitch, p.clickSweep, p.dryWet, p.outputGain,
                    switchOn (p.cycleEnabled), optionIndex (p.cycleMode), optionIndex (p.cycleHold), motion);
}

} // namespace velmora::orlune::dsp
