// Builds LiteralEngine: the sources of ProcessingEngine and SynthEngine compiled a second time in
// this file, with the class names of the optimised DSP classes mapped to the literal reference
// classes, so the reference signal path runs the engine's very code rather than a copy of it.
//
// The optimised headers are included first: their #pragma once then keeps the engine's own
// includes from declaring them again, and the names defined below make the engine's per-channel
// members, and the generators inside the synth engine, the literal classes. The engine and the
// synth engine themselves get new names so they do not clash with the real ones.

#include "reference/LiteralEngine.h"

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

void LiteralEngine::process (juce::AudioBuffer<float>& buffer, const EngineArguments& a)
{
    implementation->engine.process (buffer, a.attack, a.sustain, a.bodyGain, a.bodyTilt, a.bodyDamp,
                                    a.synthLevel, a.synthDecay, a.synthEngineIndex, a.noiseDuration,
                                    a.impulseFrequency, a.impulseResonance, a.fmRatio, a.fmIndex,
                                    a.waveshapeDrive, a.waveshapeTone, a.additiveBrightness,
                                    a.additiveInharmonicity, a.airFrequency, a.airBandwidth, a.clickPitch,
                                    a.clickSweep, a.dryWet, a.outputGain, a.cycleEnabled, a.cycleMode,
                                    a.cycleHoldIndex, &a.motion);
}

} // namespace velmora::orlune::dsp
