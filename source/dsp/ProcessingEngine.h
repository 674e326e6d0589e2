#pragma once

#include "dsp/BodyProcessor.h"
#include "dsp/EngineParameters.h"
#include "dsp/GlobalEnvelopeFollower.h"
#include "dsp/HitDetector.h"
#include "dsp/HitDynamics.h"
#include "dsp/MotionLfo.h"
#include "dsp/MotionSettings.h"
#include "dsp/OutputStage.h"
#include "dsp/ParameterRamp.h"
#include "dsp/SynthEngine.h"
#include "dsp/TransientCore.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velmora::orlune::dsp
{

/** How engine cycling moves on from trigger to trigger; the values are the cycle mode's option
    indices. */
enum class CycleMode : int
{
    Sequential = 0,
    Random = 1,
    PingPong = 2
};
constexpr int cycleModeCount = 3;

/** A hit the engine triggered on, once its strength is known (10 ms after its start). */
struct HitRecord
{
    std::int64_t frame = 0; // from the last prepare() or reset() to the hit's first frame
    float levelDb = 0.0f;   // its strength, in dB re the loudest recent hits: what the layer dynamics used
    HitBand band = HitBand::Low;
};

/** The channels of a block, processed in place. */
struct ChannelView
{
    float* const* channels;
    int numChannels;
    int numSamples;
};

/** The classes an engine is built from where the optimised signal path has literal counterparts:
    the body, the motion lanes' LFOs and the synth engine. */
struct OptimisedParts
{
    using Body = BodyProcessor;
    using Lfo = MotionLfo;
    using Synth = SynthEngine;
};

/** The per-block driver of the whole signal path: linked transient detection and shaping, body,
    the synthesized layer on every transient, engine cycling, motion lanes and the output stage.
    Built over a set of parts (the literal reference ones in the tests). */
template <typename Parts>
class BasicProcessingEngine
{
public:
    BasicProcessingEngine();

    /** Rebuilds the per-channel objects; the only place that allocates. */
    void prepare (double newSampleRate, int maximumBlockSize, int newNumChannels);

    /** Processes the channels in place. */
    void process (ChannelView channels, const EngineParameters& parameters, const MotionSettings* motion);

    /** process() on any buffer that gives its channels' write pointers, such as a
        juce::AudioBuffer<float>. */
    template <typename Buffer>
    void process (Buffer& buffer, const EngineParameters& parameters, const MotionSettings* motion)
    {
        process (ChannelView { buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples() },
                 parameters, motion);
    }

    /** process() with the block's values one by one, in the order hosts' glue code has always
        passed them; the values it has no argument for keep the record's defaults. */
    template <typename Buffer>
    void process (Buffer& buffer, float attack, float sustain, float bodyGain, float bodyTilt, float bodyDamp,
                  float synthLevel, float synthDecay, int synthEngineIndex, float noiseDuration, float impulseFrequency,
                  float impulseResonance, float fmRatio, float fmIndex, float waveshapeDrive, float waveshapeTone,
                  float additiveBrightness, float additiveInharmonicity, float airFrequency, float airBandwidth,
                  float clickPitch, float clickSweep, float dryWet, float outputGain, bool cycleEnabled, int cycleMode,
                  int cycleHoldIndex, const MotionSettings* motion)
    {
        EngineParameters p;
        p.attack = attack;
        p.sustain = sustain;
        p.bodyGain = bodyGain;
        p.bodyTilt = bodyTilt;
        p.bodyDamp = bodyDamp;
        p.synthLevel = synthLevel;
        p.synthDecay = synthDecay;
        p.noiseDuration = noiseDuration;
        p.impulseFrequency = impulseFrequency;
        p.impulseResonance = impulseResonance;
        p.fmRatio = fmRatio;
        p.fmIndex = fmIndex;
        p.waveshapeDrive = waveshapeDrive;
        p.waveshapeTone = waveshapeTone;
        p.additiveBrightness = additiveBrightness;
        p.additiveInharmonicity = additiveInharmonicity;
        p.airFrequency = airFrequency;
        p.airBandwidth = airBandwidth;
        p.clickPitch = clickPitch;
        p.clickSweep = clickSweep;
        p.synthEngine = synthEngineIndex;
        p.dryWet = dryWet;
        p.outputGain = outputGain;
        p.cycleEnabled = cycleEnabled;
        p.cycleMode = cycleMode;
        p.cycleHold = cycleHoldIndex;
        process (buffer, p, motion);
    }

    void reset();

    int getCycleIndex() const { return cycleIndex; }
    float getTransientActivity() const { return transientActivity; }
    float getGainChange() const { return gainChange; }
    double getSampleRate() const { return sampleRate; }
    int getNumChannels() const { return numChannels; }

    /** The frames of the last block at which the layer was triggered, in order. */
    std::size_t getBlockTriggerCount() const { return blockTriggerCount; }
    int getBlockTriggerFrame (std::size_t index) const { return blockTriggerFrames[index]; }

    /** The hits whose strength became known during the last block, oldest first. */
    std::size_t getCompletedHitCount() const { return completedHitCount; }
    const HitRecord& getCompletedHit (std::size_t index) const { return completedHits[index]; }

    /** The generator type last given to a channel's synth; Noise for a channel the engine lacks. */
    SynthType getChannelSynthType (int channel) const;

    /** How long the synthesized layer can sound on after the last input sample with these settings,
        in seconds: the longest sound a trigger may start (of any generator while cycling), with
        the settings the motion lanes can reach; 0 while the layer is silent. */
    static double tailSeconds (double sampleRate, float synthLevel, int synthEngineIndex, bool cycleEnabled,
                               float noiseDuration, float impulseFrequency, float impulseResonance,
                               const MotionSettings* motion);

    static SynthType synthTypeFromIndex (int index);
    static int holdCountFromIndex (int holdIndex);
    void advanceEngineCycle (int mode, int holdIndex);

    static bool hasEnabledMotion (const MotionSettings* motion);
    void applyMotionSettings (const MotionSettings& motion);

private:
    /** The lanes push their values to the channels every this many samples of a block; a block is
        processed in segments no longer than that. */
    static constexpr int modulationInterval = 32;

    struct Block;
    struct Segment;
    void takeRampedValues (ModulatedParameters& values) const;
    void pushBlockValues (const Block& block, SynthType manualType);
    Segment analyseSegment (Block& block, int start);
    void readInterval (const Block& block, int start, std::size_t count);
    void findTrigger (Block& block, Segment& segment);
    void handSettings (const EngineParameters& settings);
    void followHits (const Segment& segment);
    void followHitRun (std::size_t from, std::size_t to);
    void collectCompletedHit();
    void runMotion (const Block& block, Segment& segment);
    void shapeInputs (Block& block, Segment& segment);
    void renderSegment (const Segment& segment, const Block& block);
    void pushChannelValues (std::size_t channel, const Segment& segment);
    void triggerChannel (std::size_t channel, const Segment& segment, const Block& block);
    void renderRun (const Segment& segment, const Block& block, std::size_t from, std::size_t to);
    /** A channel's safe inputs, their shaped versions and its wet signal over the current modulation
        interval. */
    float* dryInput (std::size_t channel) { return intervalInputs.data() + channel * 3 * modulationInterval; }
    float* shapedInput (std::size_t channel) { return dryInput (channel) + modulationInterval; }
    float* wetSignal (std::size_t channel) { return dryInput (channel) + 2 * modulationInterval; }

    double sampleRate = 44100.0;
    int numChannels = 0;
    int cycleIndex = 0;
    int holdCounter = 0;
    bool pingPongForward = true;
    float transientActivity = 0.0f;
    float gainChange = 0.0f;
    std::uint32_t randomState = 12345;
    using Body = typename Parts::Body;
    using Lfo = typename Parts::Lfo;
    using Synth = typename Parts::Synth;

    std::vector<TransientCore> transientCores;
    std::vector<Body> bodyProcessors;
    std::vector<Synth> synthEngines;
    std::vector<OutputStage> outputStages;
    std::vector<SynthType> channelSynthTypes;
    std::array<Lfo, motionLaneCount> motionLfos;
    GlobalEnvelopeFollower envelopeFollower;

    /** The block-rate values whose changes glide instead of stepping the signal. */
    struct Ramps
    {
        ParameterRamp attack, sustain, bodyGain, bodyTilt, synthLevel, dryWet, outputGain;

        void prepare (int lengthSamples);
        void reset();
        void setTargets (const EngineParameters& parameters);
        bool isGliding() const;
        void advance();
    };
    Ramps ramps;

    /** Decides the trigger events (body start, synth trigger, cycling) for all channels at once. */
    HitDetector hitDetector { 44100.0, 0 };
    /** A trigger event starts the bodies and synths only this many samples or more after the
        previous one. */
    int retriggerGuardSamples = 221;
    int samplesSinceTrigger = 221;
    std::vector<float> intervalInputs;
    /** The channels' safe inputs, where the hit detector reads them. */
    std::vector<const float*> detectorInputs;

    /** Sets the level of each hit's layer from the hit's strength. */
    HitDynamics hitDynamics { 44100.0 };
    std::int64_t framesProcessed = 0; // before the current block
    std::int64_t measuredHitFrame = 0;

    /** The triggers and completed hits a block lists: triggers are 5 ms apart at least, so a
        block of up to 0.64 s lists them all; any beyond are not listed. */
    static constexpr std::size_t maxBlockHits = 128;
    std::array<int, maxBlockHits> blockTriggerFrames {};
    std::size_t blockTriggerCount = 0;
    std::array<HitRecord, maxBlockHits> completedHits {};
    std::size_t completedHitCount = 0;

    /** The current modulation interval's values per frame. */
    struct IntervalFrames
    {
        std::array<float, modulationInterval> detector {}, mono {}, attackFactor {}, sustainFactor {}, layerGain {};
        std::array<bool, modulationInterval> hit {};
    };
    IntervalFrames frames;
};

/** Its members are defined in ProcessingEngineImpl.h and built in ProcessingEngine.cpp. */
using ProcessingEngine = BasicProcessingEngine<OptimisedParts>;

} // namespace velmora::orlune::dsp
