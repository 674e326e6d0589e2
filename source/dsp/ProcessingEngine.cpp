#include "dsp/ProcessingEngine.h"

#include "dsp/EngineParameters.h"
#include "dsp/GainChangeTracker.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{
namespace
{

constexpr float outputStageMaxLatencyMs = 50.0f;
constexpr double retriggerGuardSeconds = 0.005;
// A host's change of a gain or the mix glides over this time instead of stepping at the block edge.
constexpr double rampSeconds = 0.02;

void applySynthParametersForType (SynthEngine& synth, SynthType type, const ModulatedParameters& p)
{
    switch (type)
    {
        case SynthType::Noise:     synth.setNoiseDuration (p.noiseDuration); break;
        case SynthType::Impulse:   synth.setImpulseFrequency (p.impulseFrequency); synth.setImpulseResonance (p.impulseResonance); break;
        case SynthType::Fm:        synth.setFmRatio (p.fmRatio); synth.setFmIndex (p.fmIndex); break;
        case SynthType::Waveshape: synth.setWaveshapeDrive (p.waveshapeDrive); synth.setWaveshapeTone (p.waveshapeTone); break;
        case SynthType::Additive:  synth.setAdditiveBrightness (p.additiveBrightness); synth.setAdditiveInharmonicity (p.additiveInharmonicity); break;
        case SynthType::Air:       synth.setAirCenterFrequency (p.airFrequency); synth.setAirBandwidth (p.airBandwidth); break;
        case SynthType::Click:     synth.setClickPitch (p.clickPitch); synth.setClickSweep (p.clickSweep); break;
    }
}

void applyAllSynthParameters (SynthEngine& synth, const ModulatedParameters& p)
{
    synth.setNoiseDuration (p.noiseDuration);
    synth.setImpulseFrequency (p.impulseFrequency);
    synth.setImpulseResonance (p.impulseResonance);
    synth.setFmRatio (p.fmRatio);
    synth.setFmIndex (p.fmIndex);
    synth.setWaveshapeDrive (p.waveshapeDrive);
    synth.setWaveshapeTone (p.waveshapeTone);
    synth.setAdditiveBrightness (p.additiveBrightness);
    synth.setAdditiveInharmonicity (p.additiveInharmonicity);
    synth.setAirCenterFrequency (p.airFrequency);
    synth.setAirBandwidth (p.airBandwidth);
    synth.setClickPitch (p.clickPitch);
    synth.setClickSweep (p.clickSweep);
}

float slotValue (float base, float amount, ValueRange range)
{
    return std::clamp (base + amount * (range.maximum - range.minimum), range.minimum, range.maximum);
}

/** The parameters moved by the lanes' values at their current phase, without advancing them. */
ModulatedParameters modulatedParameters (const std::array<MotionLfo, motionLaneCount>& lanes,
                                         const ModulatedParameters& base, float envScale)
{
    const auto lane = [&lanes] (MotionLane l) -> const MotionLfo&
    {
        return lanes[static_cast<std::size_t> (ProcessingEngine::motionLaneIndex (l))];
    };

    ModulatedParameters m = base;
    const auto moved = [&lane, envScale] (MotionLane l, float value, ValueRange range)
    {
        return lane (l).currentModulated (value, range.minimum, range.maximum, envScale);
    };
    m.attack = moved (MotionLane::Attack, base.attack, ranges::attack);
    m.sustain = moved (MotionLane::Sustain, base.sustain, ranges::sustain);
    m.bodyGain = moved (MotionLane::BodyGain, base.bodyGain, ranges::bodyGain);
    m.bodyTilt = moved (MotionLane::BodyTilt, base.bodyTilt, ranges::bodyTilt);
    m.bodyDamp = moved (MotionLane::BodyDamp, base.bodyDamp, ranges::bodyDamp);
    m.synthLevel = moved (MotionLane::SynthLevel, base.synthLevel, ranges::synthLevel);
    m.synthDecay = moved (MotionLane::SynthDecay, base.synthDecay, ranges::synthDecay);

    const float a = lane (MotionLane::SynthParamA).currentModulation (envScale);
    m.noiseDuration = slotValue (base.noiseDuration, a, ranges::noiseDuration);
    m.impulseFrequency = slotValue (base.impulseFrequency, a, ranges::impulseFrequency);
    m.fmRatio = slotValue (base.fmRatio, a, ranges::fmRatio);
    m.waveshapeDrive = slotValue (base.waveshapeDrive, a, ranges::waveshapeDrive);
    m.additiveBrightness = slotValue (base.additiveBrightness, a, ranges::additiveBrightness);
    m.airFrequency = slotValue (base.airFrequency, a, ranges::airFrequency);
    m.clickPitch = slotValue (base.clickPitch, a, ranges::clickPitch);

    const float b = lane (MotionLane::SynthParamB).currentModulation (envScale);
    m.impulseResonance = slotValue (base.impulseResonance, b, ranges::impulseResonance);
    m.fmIndex = slotValue (base.fmIndex, b, ranges::fmIndex);
    m.waveshapeTone = slotValue (base.waveshapeTone, b, ranges::waveshapeTone);
    m.additiveInharmonicity = slotValue (base.additiveInharmonicity, b, ranges::additiveInharmonicity);
    m.airBandwidth = slotValue (base.airBandwidth, b, ranges::airBandwidth);
    m.clickSweep = slotValue (base.clickSweep, b, ranges::clickSweep);
    return m;
}

// +80 dBFS: far above any real signal, far below where shaping gains could overflow a filter.
constexpr float maxInputMagnitude = 1.0e4f;

/** A sample that is NaN or infinite is processed as silence, and an absurdly large one is held at
    +80 dBFS, so no filter or envelope state is ever poisoned. */
float safeInput (float x)
{
    return std::isfinite (x) ? std::clamp (x, -maxInputMagnitude, maxInputMagnitude) : 0.0f;
}

} // namespace

// One block's settings, and what it gathers for the meters.
struct ProcessingEngine::Block
{
    ModulatedParameters base; // the block's values, the gliding ones where their ramps are
    bool motionActive;
    bool cycleEnabled;
    int cycleMode;
    int cycleHoldIndex;
    int numChannels;
    int numSamples;
    float* const* channelData;
    float attackPeak = 0.0f; // the largest attack envelope
    bool anyHit = false;     // a hit shows as full activity even where the attack envelope barely rises
    GainChangeTracker gainChange {};
};

// A run of samples processed stage by stage, frame-wide first and then channel by channel. The
// values go to the channels at its first sample only, and a trigger can only fall on its last.
struct ProcessingEngine::Segment
{
    int start = 0;
    int end = 0;
    bool gliding = false; // the ramps moved on at the first sample
    bool pushes = false;  // the channels take `pushed` at the first sample
    ModulatedParameters pushed {};
    bool shaping = false; // the channels' shaped inputs differ from their safe inputs
    bool triggers = false;
    SynthType triggerType = SynthType::Noise;
    ModulatedParameters triggerValues {}; // the lanes' values at the trigger, for the cycled type
};

ProcessingEngine::ProcessingEngine()
    : motionLfos { MotionLfo (44100.0), MotionLfo (44100.0), MotionLfo (44100.0),
                   MotionLfo (44100.0), MotionLfo (44100.0), MotionLfo (44100.0),
                   MotionLfo (44100.0), MotionLfo (44100.0), MotionLfo (44100.0) },
      envelopeFollower (44100.0)
{
    retriggerGuardSamples = static_cast<int> (std::round (retriggerGuardSeconds * sampleRate));
}

void ProcessingEngine::prepare (double newSampleRate, int /*maximumBlockSize*/, int newNumChannels)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    numChannels = std::max (newNumChannels, 0);
    retriggerGuardSamples = static_cast<int> (std::round (retriggerGuardSeconds * sampleRate));
    ramps.prepare (static_cast<int> (std::round (rampSeconds * sampleRate)));

    const auto channels = static_cast<std::size_t> (numChannels);
    transientCores.clear();
    bodyProcessors.clear();
    synthEngines.clear();
    outputStages.clear();
    channelSynthTypes.clear();
    transientCores.reserve (channels);
    bodyProcessors.reserve (channels);
    synthEngines.reserve (channels);
    outputStages.reserve (channels);
    channelSynthTypes.reserve (channels);

    for (std::size_t ch = 0; ch < channels; ++ch)
    {
        transientCores.emplace_back (sampleRate);
        bodyProcessors.emplace_back (sampleRate);
        synthEngines.emplace_back (sampleRate);
        outputStages.emplace_back (sampleRate, outputStageMaxLatencyMs);
        channelSynthTypes.push_back (SynthType::Noise);
    }

    samplesSinceTrigger = retriggerGuardSamples;
    frameInputs.assign (channels, 0.0f);
    segmentInputs.assign (channels * 3 * static_cast<std::size_t> (modulationInterval), 0.0f);
    hitDetector = HitDetector (sampleRate, numChannels);

    for (auto& lfo : motionLfos)
        lfo.setSampleRate (sampleRate);

    envelopeFollower.setSampleRate (sampleRate);
}

void ProcessingEngine::reset()
{
    for (auto& core : transientCores) core.reset();
    for (auto& body : bodyProcessors) body.reset();
    for (auto& synth : synthEngines) synth.reset();
    for (auto& stage : outputStages) stage.reset();
    for (auto& lfo : motionLfos) lfo.reset();
    envelopeFollower.reset();
    ramps.reset();

    std::fill (channelSynthTypes.begin(), channelSynthTypes.end(), SynthType::Noise);
    samplesSinceTrigger = retriggerGuardSamples;
    hitDetector.reset();
    cycleIndex = 0;
    holdCounter = 0;
    pingPongForward = true;
    transientActivity = 0.0f;
    gainChange = 0.0f;
    randomState = 12345;
}

// Everything the block calls is inlined into it (flatten), so the whole pass is compiled for AVX2 too.
ORLUNE_CPU_SPECIFIC_EXACT __attribute__ ((flatten)) void ProcessingEngine::process (juce::AudioBuffer<float>& buffer,
                                float attack, float sustain, float bodyGain, float bodyTilt, float bodyDamp,
                                float synthLevel, float synthDecay, int synthEngineIndex,
                                float noiseDuration, float impulseFrequency, float impulseResonance,
                                float fmRatio, float fmIndex, float waveshapeDrive, float waveshapeTone,
                                float additiveBrightness, float additiveInharmonicity,
                                float airFrequency, float airBandwidth, float clickPitch, float clickSweep,
                                float dryWet, float outputGain,
                                bool cycleEnabled, int cycleMode, int cycleHoldIndex,
                                const MotionSettings* motion)
{
    const int numProcessed = std::min ({ static_cast<int> (transientCores.size()),
                                         static_cast<int> (bodyProcessors.size()),
                                         static_cast<int> (synthEngines.size()),
                                         static_cast<int> (outputStages.size()),
                                         buffer.getNumChannels() });
    const int numSamples = buffer.getNumSamples();
    if (numProcessed <= 0 || numSamples <= 0)
        return;

    Block block { { attack, sustain, bodyGain, bodyTilt, bodyDamp, synthLevel, synthDecay,
                    noiseDuration, impulseFrequency, impulseResonance, fmRatio, fmIndex,
                    waveshapeDrive, waveshapeTone, additiveBrightness, additiveInharmonicity,
                    airFrequency, airBandwidth, clickPitch, clickSweep },
                  hasEnabledMotion (motion), cycleEnabled, cycleMode, cycleHoldIndex, numProcessed, numSamples,
                  buffer.getArrayOfWritePointers() };
    if (block.motionActive)
        applyMotionSettings (*motion);

    ramps.setTargets (attack, sustain, bodyGain, bodyTilt, synthLevel, dryWet, outputGain);
    takeRampedValues (block.base);
    pushBlockValues (block, synthTypeFromIndex (synthEngineIndex));

    for (int start = 0; start < numSamples;)
    {
        const Segment segment = analyseSegment (block, start);
        renderSegment (segment, block);
        start = segment.end;
    }

    const float activity = block.anyHit ? 1.0f : block.attackPeak;
    transientActivity = activity > transientActivity ? activity : transientActivity * 0.95f + activity * 0.05f;
    gainChange = gainChange * 0.9f + block.gainChange.get() * 0.1f;
}

void ProcessingEngine::takeRampedValues (ModulatedParameters& values) const
{
    values.attack = ramps.attack.getCurrent();
    values.sustain = ramps.sustain.getCurrent();
    values.bodyGain = ramps.bodyGain.getCurrent();
    values.bodyTilt = ramps.bodyTilt.getCurrent();
    values.synthLevel = ramps.synthLevel.getCurrent();
}

void ProcessingEngine::pushBlockValues (const Block& block, SynthType manualType)
{
    const auto& base = block.base;
    for (std::size_t ch = 0; ch < static_cast<std::size_t> (block.numChannels); ++ch)
    {
        transientCores[ch].setAttackGain (base.attack);
        transientCores[ch].setSustainGain (base.sustain);
        bodyProcessors[ch].setGain (base.bodyGain);
        bodyProcessors[ch].setTilt (base.bodyTilt);
        bodyProcessors[ch].setDamping (base.bodyDamp);

        auto& synth = synthEngines[ch];
        if (! block.cycleEnabled)
        {
            synth.setType (manualType);
            channelSynthTypes[ch] = manualType;
        }
        synth.setGain (base.synthLevel);
        synth.setDecayRate (base.synthDecay);
        applyAllSynthParameters (synth, base);

        outputStages[ch].setDryWet (ramps.dryWet.getCurrent());
        outputStages[ch].setGain (ramps.outputGain.getCurrent());
    }
}

// The frame-wide work of a segment: the safe inputs, the values pushed at its first sample, the
// hit detection and trigger decision (which ends the segment), then the shaping. Detection and
// shaping are linked: every channel's core would follow the same detector with the same settings,
// so the first core serves them all.
ProcessingEngine::Segment ProcessingEngine::analyseSegment (Block& block, int start)
{
    Segment segment;
    segment.start = start;
    segment.end = std::min (block.numSamples, (start / modulationInterval + 1) * modulationInterval);

    // While a ramp glides every sample pushes the values on, so its segments are one sample long;
    // with motion the lanes push theirs at every modulation interval of the block.
    segment.gliding = ramps.isGliding();
    if (segment.gliding)
    {
        segment.end = start + 1;
        ramps.advance();
        takeRampedValues (block.base);
    }
    segment.pushes = segment.gliding || (block.motionActive && start % modulationInterval == 0);
    segment.pushed = block.base;

    readInputs (block, start, static_cast<std::size_t> (segment.end - start));
    findTrigger (block, segment);
    shapeInputs (block, segment);
    return segment;
}

// The safe inputs of each channel, and per frame their largest magnitude and their sum.
void ProcessingEngine::readInputs (const Block& block, int start, std::size_t count)
{
    std::fill_n (frames.detector.begin(), count, 0.0f);
    std::fill_n (frames.mono.begin(), count, 0.0f);

    for (std::size_t ch = 0; ch < static_cast<std::size_t> (block.numChannels); ++ch)
    {
        const float* in = block.channelData[ch] + start;
        float* dry = dryInput (ch);
        for (std::size_t i = 0; i < count; ++i)
        {
            const float x = safeInput (in[i]);
            dry[i] = x;
            frames.detector[i] = std::max (frames.detector[i], std::abs (x));
            frames.mono[i] += x;
        }
    }
}

// Runs the envelope, the hit detector and the lanes frame by frame up to the first trigger,
// which becomes the segment's last frame.
void ProcessingEngine::findTrigger (Block& block, Segment& segment)
{
    const auto channels = static_cast<std::size_t> (block.numChannels);
    float envScale = 1.0f;

    for (int n = segment.start; n < segment.end; ++n)
    {
        const auto i = static_cast<std::size_t> (n - segment.start);
        if (block.motionActive)
        {
            const float envelope = envelopeFollower.process (frames.mono[i] / static_cast<float> (block.numChannels));
            envScale = 0.25f + 0.75f * std::clamp (envelope, 0.0f, 1.0f);
            if (n == segment.start && segment.pushes)
                segment.pushed = modulatedParameters (motionLfos, block.base, envScale);
        }

        for (std::size_t ch = 0; ch < channels; ++ch)
            frameInputs[ch] = dryInput (ch)[i];
        const bool hit = hitDetector.process (frameInputs.data(), block.numChannels);
        block.anyHit = block.anyHit || hit;

        samplesSinceTrigger = std::min (samplesSinceTrigger + 1, retriggerGuardSamples);
        if (hit && samplesSinceTrigger >= retriggerGuardSamples)
        {
            samplesSinceTrigger = 0;
            segment.triggers = true;
            segment.end = n + 1;

            // Every channel gets the type the cycle is on; it moves on after the frame.
            if (block.cycleEnabled)
            {
                segment.triggerType = synthTypeFromIndex (cycleIndex);
                if (block.motionActive)
                    segment.triggerValues = modulatedParameters (motionLfos, block.base, envScale);
                advanceEngineCycle (block.cycleMode, block.cycleHoldIndex);
            }
        }

        if (block.motionActive)
            for (auto& lfo : motionLfos)
                lfo.advance();
    }
}

// Advances the linked core over the segment and shapes every channel by its factors; the gain
// change of a frame is that of its factors, the same for every channel.
void ProcessingEngine::shapeInputs (Block& block, Segment& segment)
{
    // A local copy of the core, which the compiler can keep in registers through the loop.
    auto core = transientCores.front();
    if (segment.pushes)
    {
        core.setAttackGain (segment.pushed.attack);
        core.setSustainGain (segment.pushed.sustain);
    }

    const auto count = static_cast<std::size_t> (segment.end - segment.start);
    segment.shaping = core.isShaping();
    float peak = block.attackPeak;
    for (std::size_t i = 0; i < count; ++i)
    {
        core.advance (frames.detector[i]);
        peak = core.maxWithAttackEnvelope (peak);
        frames.attackFactor[i] = core.attackFactor();
        frames.sustainFactor[i] = core.sustainFactor();
    }
    block.attackPeak = peak;
    transientCores.front() = core;

    if (! segment.shaping)
        return;

    for (std::size_t ch = 0; ch < static_cast<std::size_t> (block.numChannels); ++ch)
    {
        const float* dry = dryInput (ch);
        float* shaped = shapedInput (ch);
        for (std::size_t i = 0; i < count; ++i)
            shaped[i] = dry[i] * frames.attackFactor[i] * frames.sustainFactor[i];
    }

    for (std::size_t i = 0; i < count; ++i)
        if (frames.detector[i] > 0.0001f)
            block.gainChange.add (frames.attackFactor[i] * frames.sustainFactor[i]);
}

// The channels' bodies, synthesized layers and outputs over a segment, from the inputs the
// frame-wide pass left.
void ProcessingEngine::renderSegment (const Segment& segment, const Block& block)
{
    const auto channels = static_cast<std::size_t> (block.numChannels);
    for (std::size_t ch = 0; ch < channels; ++ch)
        pushChannelValues (ch, segment);

    const auto length = static_cast<std::size_t> (segment.end - segment.start);
    const auto untriggered = segment.triggers ? length - 1 : length;
    renderRun (segment, block, 0, untriggered);

    if (segment.triggers)
    {
        for (std::size_t ch = 0; ch < channels; ++ch)
            triggerChannel (ch, segment, block);
        renderRun (segment, block, untriggered, length);
    }
}

void ProcessingEngine::pushChannelValues (std::size_t ch, const Segment& segment)
{
    if (segment.pushes)
    {
        const auto& p = segment.pushed;
        auto& body = bodyProcessors[ch];
        body.setGain (p.bodyGain);
        body.setTilt (p.bodyTilt);
        body.setDamping (p.bodyDamp);

        auto& synth = synthEngines[ch];
        synth.setGain (p.synthLevel);
        synth.setDecayRate (p.synthDecay);
        applySynthParametersForType (synth, channelSynthTypes[ch], p);
    }

    if (segment.gliding)
    {
        outputStages[ch].setDryWet (ramps.dryWet.getCurrent());
        outputStages[ch].setGain (ramps.outputGain.getCurrent());
    }
}

// Every channel gets the type the cycle was on at the trigger.
void ProcessingEngine::triggerChannel (std::size_t ch, const Segment& segment, const Block& block)
{
    auto& synth = synthEngines[ch];
    if (block.cycleEnabled)
    {
        synth.setType (segment.triggerType);
        channelSynthTypes[ch] = segment.triggerType;
        if (block.motionActive)
            applySynthParametersForType (synth, segment.triggerType, segment.triggerValues);
    }

    bodyProcessors[ch].startBody();
    synth.trigger();
}

// Samples [from, to) of a segment on every channel, stage after stage. The bodies go two channels
// at a time: their recursions are independent, so the processor overlaps them.
void ProcessingEngine::renderRun (const Segment& segment, const Block& block, std::size_t from, std::size_t to)
{
    const auto channels = static_cast<std::size_t> (block.numChannels);
    const auto count = to - from;
    const auto bodyInput = [this, &segment] (std::size_t ch) { return segment.shaping ? shapedInput (ch) : dryInput (ch); };

    std::size_t ch = 0;
    for (; ch + 1 < channels; ch += 2)
        BodyProcessor::process (bodyProcessors[ch], bodyProcessors[ch + 1], bodyInput (ch) + from, bodyInput (ch + 1) + from,
                                wetSignal (ch) + from, wetSignal (ch + 1) + from, count);
    if (ch < channels)
        bodyProcessors[ch].process (bodyInput (ch) + from, wetSignal (ch) + from, count);

    for (ch = 0; ch < channels; ++ch)
    {
        float* wet = wetSignal (ch) + from;
        synthEngines[ch].addTo (wet, count);
        outputStages[ch].process (dryInput (ch) + from, wet, block.channelData[ch] + segment.start + from, count);
    }
}

void ProcessingEngine::Ramps::prepare (int lengthSamples)
{
    for (auto* ramp : { &attack, &sustain, &bodyGain, &bodyTilt, &synthLevel, &dryWet, &outputGain })
        ramp->setLength (lengthSamples);
    reset();
}

void ProcessingEngine::Ramps::reset()
{
    for (auto* ramp : { &attack, &sustain, &bodyGain, &bodyTilt, &synthLevel, &dryWet, &outputGain })
        ramp->reset();
}

void ProcessingEngine::Ramps::setTargets (float attackDb, float sustainDb, float bodyGainLinear, float bodyTiltDb,
                                          float synthLevelLinear, float dryWetAmount, float outputGainLinear)
{
    attack.setTarget (attackDb);
    sustain.setTarget (sustainDb);
    bodyGain.setTarget (bodyGainLinear);
    bodyTilt.setTarget (bodyTiltDb);
    synthLevel.setTarget (synthLevelLinear);
    dryWet.setTarget (dryWetAmount);
    outputGain.setTarget (outputGainLinear);
}

bool ProcessingEngine::Ramps::isGliding() const
{
    return attack.isGliding() || sustain.isGliding() || bodyGain.isGliding() || bodyTilt.isGliding()
        || synthLevel.isGliding() || dryWet.isGliding() || outputGain.isGliding();
}

void ProcessingEngine::Ramps::advance()
{
    for (auto* ramp : { &attack, &sustain, &bodyGain, &bodyTilt, &synthLevel, &dryWet, &outputGain })
        ramp->next();
}

double ProcessingEngine::tailSeconds (double rate, float synthLevel, int synthEngineIndex, bool cycleEnabled,
                                      float noiseDuration, float impulseFrequency, float impulseResonance,
                                      const MotionSettings* motion)
{
    const auto laneOn = [motion] (MotionLane lane)
    {
        return motion != nullptr && motion->lanes[static_cast<std::size_t> (motionLaneIndex (lane))].enabled;
    };

    SynthEngine synth (rate);
    synth.setGain (laneOn (MotionLane::SynthLevel) ? 1.0f : synthLevel);
    if (synth.isSilent())
        return 0.0;

    // With a slot moving, its generators may ring as long as the slot's range allows.
    const bool slotA = laneOn (MotionLane::SynthParamA);
    const bool slotB = laneOn (MotionLane::SynthParamB);
    synth.setNoiseDuration (slotA ? ranges::noiseDuration.maximum : noiseDuration);
    synth.setImpulseFrequency (slotA ? ranges::impulseFrequency.minimum : impulseFrequency);
    synth.setImpulseResonance (slotB ? ranges::impulseResonance.maximum : impulseResonance);

    std::size_t longest = synth.soundLengthSamples (synthTypeFromIndex (synthEngineIndex));
    if (cycleEnabled)
        for (int type = 0; type < synthTypeCount; ++type)
            longest = std::max (longest, synth.soundLengthSamples (static_cast<SynthType> (type)));

    return static_cast<double> (longest) / synth.getSampleRate();
}

SynthType ProcessingEngine::getChannelSynthType (int channel) const
{
    if (channel < 0 || channel >= static_cast<int> (channelSynthTypes.size()))
        return SynthType::Noise;

    return channelSynthTypes[static_cast<std::size_t> (channel)];
}

SynthType ProcessingEngine::synthTypeFromIndex (int index)
{
    return static_cast<SynthType> (((index % synthTypeCount) + synthTypeCount) % synthTypeCount);
}

int ProcessingEngine::holdCountFromIndex (int holdIndex)
{
    switch (holdIndex)
    {
        case 1:  return 2;
        case 2:  return 4;
        case 3:  return 8;
        default: return 1;
    }
}

void ProcessingEngine::advanceEngineCycle (int mode, int holdIndex)
{
    if (++holdCounter < holdCountFromIndex (holdIndex))
        return;

    holdCounter = 0;

    constexpr int last = synthTypeCount - 1;

    if (mode == static_cast<int> (CycleMode::Random))
    {
        randomState ^= randomState << 13;
        randomState ^= randomState >> 17;
        randomState ^= randomState << 5;
        cycleIndex = static_cast<int> (randomState % static_cast<std::uint32_t> (synthTypeCount));
    }
    else if (mode == static_cast<int> (CycleMode::PingPong))
    {
        if (pingPongForward)
        {
            if (cycleIndex < last)
            {
                ++cycleIndex;
            }
            else
            {
                pingPongForward = false;
                cycleIndex = last - 1;
            }
        }
        else if (cycleIndex != 0)
        {
            --cycleIndex;
        }
        else
        {
            pingPongForward = true;
            cycleIndex = 1;
        }
    }
    else
    {
        cycleIndex = (cycleIndex + 1) % synthTypeCount;
    }
}

bool ProcessingEngine::hasEnabledMotion (const MotionSettings* motion)
{
    return motion != nullptr
        && std::any_of (motion->lanes.begin(), motion->lanes.end(), [] (const auto& lane) { return lane.enabled; });
}

void ProcessingEngine::applyMotionSettings (const MotionSettings& motion)
{
    envelopeFollower.setSensitivity (motion.envSensitivity);
    envelopeFollower.setAttackMs (motion.envAttackMs);
    envelopeFollower.setReleaseMs (motion.envReleaseMs);

    for (std::size_t lane = 0; lane < motionLfos.size(); ++lane)
    {
        const auto& settings = motion.lanes[lane];
        auto& lfo = motionLfos[lane];
        lfo.setEnabled (settings.enabled);
        lfo.setDepth (settings.depth);
        lfo.setShape (lfoShapeFromIndex (settings.shapeIndex));
        lfo.setTempoDivision (tempoSyncDivisionFromIndex (settings.rateIndex));
        lfo.setBpm (motion.bpm);
    }
}

int ProcessingEngine::motionLaneIndex (MotionLane lane)
{
    return static_cast<int> (lane);
}

float ProcessingEngine::modulate (MotionLane lane, float base, float minimum, float maximum, float envScale)
{
    return motionLfos[static_cast<std::size_t> (motionLaneIndex (lane))].modulateWithEnvelope (base, minimum, maximum, envScale);
}

float ProcessingEngine::modulation (MotionLane lane, float envScale)
{
    return motionLfos[static_cast<std::size_t> (motionLaneIndex (lane))].modulationWithEnvelope (envScale);
}

} // namespace velmora::orlune::dsp
