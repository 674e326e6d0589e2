// Builds LiteralEngine: the sources of ProcessingEngine and SynthEngine compiled a second time in
// this file, with the class names of the optimised DSP classes mapped to the literal reference
// classes, so the reference signal path runs the engine's very code rather than a copy of it.
//
// The optimised headers are included first: their #pragma once then keeps the engine's own
// includes from declaring them again, and the names defined below make the engine's per-channel
// members, and the generators inside the synth engine, the literal classes. The engine and the
// synth engine themselves get new names so they do not clash with the real ones. The core and the
// hit detector keep theirs: both engines detect with the same classes, so they trigger alike.

#include "reference/LiteralEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/AdditiveTransient.h"
#include "dsp/BodyProcessor.h"
#include "dsp/ClickTransient.h"
#include "dsp/FilteredImpulse.h"
#include "dsp/FilteredNoiseTransient.h"
#include "dsp/FmTransient.h"
#include "dsp/GeneratorMath.h"
#include "dsp/GlobalEnvelopeFollower.h"
#include "dsp/MotionLfo.h"
#include "dsp/NoiseBurst.h"
#include "dsp/OutputStage.h"
#include "dsp/TransientCore.h"
#include "dsp/WaveshapeTransient.h"

#include "reference/ReferenceAdditiveTransient.h"
#include "reference/ReferenceBodyProcessor.h"
#include "reference/ReferenceClickTransient.h"
#include "reference/ReferenceFilteredImpulse.h"
#include "reference/ReferenceFilteredNoiseTransient.h"
#include "reference/ReferenceFmTransient.h"
#include "reference/ReferenceMotionLfo.h"
#include "reference/ReferenceNoiseBurst.h"
#include "reference/ReferenceWaveshapeTransient.h"

#include <algorithm>
#include <cmath>
#include <vector>

#define AdditiveTransient ReferenceAdditiveTransient
#define BodyProcessor ReferenceBodyProcessor
#define ClickTransient ReferenceClickTransient
#define FilteredImpulse ReferenceFilteredImpulse
#define FilteredNoiseTransient ReferenceFilteredNoiseTransient
#define FmTransient ReferenceFmTransient
#define MotionLfo ReferenceMotionLfo
#define NoiseBurst ReferenceNoiseBurst
#define WaveshapeTransient ReferenceWaveshapeTransient
#define SynthEngine LiteralSynthEngine
#define ProcessingEngine LiteralProcessingEngine

#include "../../source/dsp/SynthEngine.cpp"
#include "../../source/dsp/ProcessingEngine.cpp"

#undef AdditiveTransient
#undef BodyProcessor
#undef ClickTransient
#undef FilteredImpulse
#undef FilteredNoiseTransient
#undef FmTransient
#undef MotionLfo
#undef NoiseBurst
#undef WaveshapeTransient
#undef SynthEngine
#undef ProcessingEngine

namespace velmora::orlune::dsp
{

struct LiteralEngine::Implementation
{
    LiteralProcessingEngine engine;
};

LiteralEngine::LiteralEngine() : implementation (std::make_unique<Implementation>()) {}

LiteralEngine::~LiteralEngine() = default;

void LiteralEngine::prepare (double sampleRate, int maximumBlockSize, int numChannels)
{
    implementation->engine.prepare (sampleRate, maximumBlockSize, numChannels);
}

void LiteralEngine::process (juce::AudioBuffer<float>& buffer, const EngineArguments& arguments)
{
    processWithArguments (implementation->engine, buffer, arguments);
}

namespace
{

float plain (const juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    return state.getRawParameterValue (id)->load();
}

int optionIndex (const juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    return static_cast<int> (std::round (plain (state, id)));
}

} // namespace

EngineArguments readEngineArguments (const juce::AudioProcessorValueTreeState& s)
{
    EngineArguments a;
    a.attack = plain (s, "attack");
    a.sustain = plain (s, "sustain");
    a.bodyGain = plain (s, "body_gain");
    a.bodyTilt = plain (s, "body_tilt");
    a.bodyDamp = plain (s, "body_damp");
    a.synthLevel = plain (s, "syn_level");
    a.synthDecay = plain (s, "syn_decay");
    a.synthEngineIndex = optionIndex (s, "syn_engine");
    a.noiseDuration = plain (s, "syn_noise_dur");
    a.impulseFrequency = plain (s, "syn_imp_freq");
    a.impulseResonance = plain (s, "syn_imp_res");
    a.fmRatio = plain (s, "syn_fm_ratio");
    a.fmIndex = plain (s, "syn_fm_index");
    a.waveshapeDrive = plain (s, "syn_ws_drive");
    a.waveshapeTone = plain (s, "syn_ws_tone");
    a.additiveBrightness = plain (s, "syn_add_bright");
    a.additiveInharmonicity = plain (s, "syn_add_inharm");
    a.airFrequency = plain (s, "syn_air_freq");
    a.airBandwidth = plain (s, "syn_air_bw");
    a.clickPitch = plain (s, "syn_click_pitch");
    a.clickSweep = plain (s, "syn_click_sweep");
    a.dryWet = plain (s, "dry_wet");
    a.outputGain = plain (s, "output_gain");
    a.cycleEnabled = plain (s, "eng_cycle_en") >= 0.5f;
    a.cycleMode = optionIndex (s, "eng_cycle_mode");
    a.cycleHoldIndex = optionIndex (s, "eng_cycle_hold");

    const char* const lanes[] = { "mot_atk", "mot_sus", "mot_bgain", "mot_btilt", "mot_bdamp",
                                  "mot_slevel", "mot_sdecay", "mot_spa", "mot_spb" };
    for (std::size_t lane = 0; lane < a.motion.lanes.size(); ++lane)
    {
        const juce::String prefix (lanes[lane]);
        auto& settings = a.motion.lanes[lane];
        settings.enabled = plain (s, prefix + "_en") >= 0.5f;
        settings.rateIndex = optionIndex (s, prefix + "_rate");
        settings.depth = plain (s, prefix + "_depth");
        settings.shapeIndex = optionIndex (s, prefix + "_shape");
    }
    a.motion.envSensitivity = plain (s, "env_sens");
    a.motion.envAttackMs = plain (s, "env_attack");
    a.motion.envReleaseMs = plain (s, "env_release");
    a.motion.bpm = 120.0f;
    return a;
}

} // namespace velmora::orlune::dsp
