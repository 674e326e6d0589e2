#pragma once

// The members of BasicProcessingEngine, for the translation units that build an engine over a set
// of parts.

#include "dsp/ProcessingEngine.h"

#include "dsp/CpuSpecific.h"
#include "dsp/EngineParameters.h"
#include "dsp/GainChangeTracker.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace velmora::orlune::dsp
{
namespace engine_detail
{

inline constexpr float outputStageMaxLatencyMs = 50.0f;
inline constexpr double retriggerGuardSeconds = 0.005;
/** A host's change of a gain or the mix glides over this time instead of stepping at the block edge. */
inline constexpr double rampSeconds = 0.02;

inline float slotValue (float base, float amount, ValueRange range)
{
    return std::clamp (base + amount * (range.maximum - range.minimum), range.minimum, range.maximum);
}

/** The parameters moved by the lanes' values at their current phase, without advancing them. */
template <typename Synth, typename Lfo>
ModulatedParameters modulatedParameters (const std::array<Lfo, motionLaneCount>& lanes, const ModulatedParameters& base,
                                         float envScale)
{
    const auto lane = [&lanes] (MotionLane l) -> const Lfo& { return lanes[static_cast<std::size_t> (l)]; };

    ModulatedParameters m = base;
    const auto moved = [&lane, envScale] (MotionLane l, float value, ValueRange range)
    { return lane (l).currentModulated (value, range.minimum, range.maximum, envScale); };
    m.attack = moved (MotionLane::Attack, base.attack, ranges::attack);
    m.sustain = moved (MotionLane::Sustain, base.sustain, ranges::sustain);
    m.bodyGain = moved (MotionLane::BodyGain, base.bodyGain, ranges::bodyGain);
    m.bodyTilt = moved (MotionLane::BodyTilt, base.bodyTilt, ranges::bodyTilt);
    m.bodyDamp = moved (MotionLane::BodyDamp, base.bodyDamp, ranges::bodyDamp);
    m.synthLevel = moved (MotionLane::SynthLevel, base.synthLevel, ranges::synthLevel);
    m.synthDecay = moved (MotionLane::SynthDecay, base.synthDecay, ranges::synthDecay);

    const float slotAmounts[] = { lane (MotionLane::SynthParamA).currentModulation (envScale),
                                  lane (MotionLane::SynthParamB).currentModulation (envScale) };
    Synth::forEachMotionSetting (
        [&m, &base, &slotAmounts] (SynthType, std::size_t slot, float ModulatedParameters::*field, ValueRange range)
        { m.*field = slotValue (base.*field, slotAmounts[slot], range); });
    return m;
}

/** Whether a stage takes settings from the block record. */
template <typename Stage, typename = void>
struct TakesSettings : std::false_type
{
};

template <typename Stage>
struct TakesSettings<
    Stage, std::void_t<decltype (std::declval<Stage&>().takeSettings (std::declval<const EngineParameters&>()))>>
    : std::true_type
{
};

/** +80 dBFS: far above any real signal, far below where shaping gains could overflow a filter. */
inline constexpr float maxInputMagnitude = 1.0e4f;

/** A sample that is NaN or infinite is processed as silence, and an absurdly large one is held at
    +80 dBFS, so no filter or envelope state is ever poisoned. */
inline float safeInput (float x)
{
    return std::isfinite (x) ? std::clamp (x, -maxInputMagnitude, maxInputMagnitude) : 0.0f;
}

} // namespace engine_detail

// One block's settings, and what it gathers for the meters.
template <typename Parts>
struct BasicProcessingEngine<Parts>::Block
{
    const EngineParameters& settings;
    ChannelView channels;     // the channels the engine has objects for
    ModulatedParameters base; // the block's values, the gliding ones where their ramps are
    bool motionActive;
    float attackPeak = 0.0f; // the largest attack envelope
    bool anyHit = false;     // a hit shows as full activity even where the attack envelope barely rises
    GainChangeTracker gainChange {};
};

/** A run of samples processed stage by stage, frame-wide first and then channel by channel. The
    values go to the channels at its first sample only, and a trigger can only fall on its last. */
template <typename Parts>
struct BasicProcessingEngine<Parts>::Segment
{
    int start = 0;
    int end = 0;
    std::size_t offset = 0; // where the segment starts in its modulation interval
    bool gliding = false;   // the ramps moved on at the first sample
    bool pushes = false;    // the channels take `pushed` at the first sample
    ModulatedParameters pushed {};
    bool shaping = false; // the channels' shaped inputs differ from their safe inputs
    bool triggers = false;
    SynthType triggerType = SynthType::Noise;
    ModulatedParameters triggerValues {}; // the lanes' values at the trigger, for the cycled type
};

template <typename Parts>
BasicProcessingEngine<Parts>::BasicProcessingEngine()
    : motionLfos { Lfo (44100.0), Lfo (44100.0), Lfo (44100.0), Lfo (44100.0), Lfo (44100.0),
                   Lfo (44100.0), Lfo (44100.0), Lfo (44100.0), Lfo (44100.0) },
      envelopeFollower (44100.0)
{
    retriggerGuardSamples = static_cast<int> (std::round (engine_detail::retriggerGuardSeconds * sampleRate));
}

template <typename Parts>
void BasicProcessingEngine<Parts>::prepare (double newSampleRate, int /*maximumBlockSize*/, int newNumChannels)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    numChannels = std::max (newNumChannels, 0);
    retriggerGuardSamples = static_cast<int> (std::round (engine_detail::retriggerGuardSeconds * sampleRate));
    ramps.prepare (static_cast<int> (std::round (engine_detail::rampSeconds * sampleRate)));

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
        outputStages.emplace_back (sampleRate, engine_detail::outputStageMaxLatencyMs);
        channelSynthTypes.push_back (SynthType::Noise);
    }

    samplesSinceTrigger = retriggerGuardSamples;
    intervalInputs.assign (channels * 3 * static_cast<std::size_t> (modulationInterval), 0.0f);
    detectorInputs.clear();
    for (std::size_t ch = 0; ch < channels; ++ch)
        detectorInputs.push_back (dryInput (ch));
    hitDetector = HitDetector (sampleRate, numChannels);
    hitDynamics.setSampleRate (sampleRate);
    framesProcessed = 0;

    for (auto& lfo : motionLfos)
        lfo.setSampleRate (sampleRate);

    envelopeFollower.setSampleRate (sampleRate);
}

template <typename Parts>
void BasicProcessingEngine<Parts>::reset()
{
    for (auto& core : transientCores)
        core.reset();
    for (auto& body : bodyProcessors)
        body.reset();
    for (auto& synth : synthEngines)
        synth.reset();
    for (auto& stage : outputStages)
        stage.reset();
    for (auto& lfo : motionLfos)
        lfo.reset();
    envelopeFollower.reset();
    ramps.reset();

    std::fill (channelSynthTypes.begin(), channelSynthTypes.end(), SynthType::Noise);
    samplesSinceTrigger = retriggerGuardSamples;
    hitDetector.reset();
    hitDynamics.reset();
    framesProcessed = 0;
    cycleIndex = 0;
    holdCounter = 0;
    pingPongForward = true;
    transientActivity = 0.0f;
    gainChange = 0.0f;
    randomState = 12345;
}

/** Everything the block calls is inlined into it (flatten), so the whole pass is compiled for AVX2 too.
    The attributes hold where no explicit instantiation was declared before this definition. */
template <typename Parts>
ORLUNE_CPU_SPECIFIC_EXACT __attribute__ ((flatten)) void
    BasicProcessingEngine<Parts>::process (ChannelView channels, const EngineParameters& settings,
                                           const MotionSettings* motion)
{
    const auto prepared =
        std::min ({ transientCores.size(), bodyProcessors.size(), synthEngines.size(), outputStages.size() });
    const int numProcessed = std::min (static_cast<int> (prepared), channels.numChannels);
    if (numProcessed <= 0 || channels.numSamples <= 0)
        return;

    const ChannelView processed { channels.channels, numProcessed, channels.numSamples };
    Block block { settings, processed, settings, hasEnabledMotion (motion) };
    blockTriggerCount = 0;
    completedHitCount = 0;
    handSettings (settings);
    if (block.motionActive)
        applyMotionSettings (*motion);

    ramps.setTargets (settings);
    takeRampedValues (block.base);
    pushBlockValues (block, synthTypeFromIndex (settings.synthEngine));

    for (int start = 0; start < block.channels.numSamples;)
    {
        const Segment segment = analyseSegment (block, start);
        renderSegment (segment, block);
        start = segment.end;
    }

    framesProcessed += block.channels.numSamples;
    const float activity = block.anyHit ? 1.0f : block.attackPeak;
    transientActivity = activity > transientActivity ? activity : transientActivity * 0.95f + activity * 0.05f;
    gainChange = gainChange * 0.9f + block.gainChange.get() * 0.1f;
}

template <typename Parts>
void BasicProcessingEngine<Parts>::takeRampedValues (ModulatedParameters& values) const
{
    values.attack = ramps.attack.getCurrent();
    values.sustain = ramps.sustain.getCurrent();
    values.bodyGain = ramps.bodyGain.getCurrent();
    values.bodyTilt = ramps.bodyTilt.getCurrent();
    values.synthLevel = ramps.synthLevel.getCurrent();
}

template <typename Parts>
void BasicProcessingEngine<Parts>::pushBlockValues (const Block& block, SynthType manualType)
{
    const auto& base = block.base;
    for (std::size_t ch = 0; ch < static_cast<std::size_t> (block.channels.numChannels); ++ch)
    {
        transientCores[ch].setAttackGain (base.attack);
        transientCores[ch].setSustainGain (base.sustain);
        bodyProcessors[ch].setGain (base.bodyGain);
        bodyProcessors[ch].setTilt (base.bodyTilt);
        bodyProcessors[ch].setDamping (base.bodyDamp);

        auto& synth = synthEngines[ch];
        if (! block.settings.cycleEnabled)
        {
            synth.setType (manualType);
            channelSynthTypes[ch] = manualType;
        }
        synth.setGain (base.synthLevel);
        synth.setDecayRate (base.synthDecay);
        synth.applyAllMotionSettings (base);

        outputStages[ch].setDryWet (ramps.dryWet.getCurrent());
        outputStages[ch].setGain (ramps.outputGain.getCurrent());
    }
}

/** The frame-wide work of a segment: at the start of a modulation interval the safe inputs and the
    hits over the whole interval; then the values pushed at the segment's first sample, the trigger
    decision (which ends the segment), the motion lanes and the shaping. Detection and shaping are
    linked: every channel's core would follow the same detector with the same settings, so the
    first core serves them all. */
template <typename Parts>
typename BasicProcessingEngine<Parts>::Segment BasicProcessingEngine<Parts>::analyseSegment (Block& block, int start)
{
    Segment segment;
    segment.start = start;
    segment.offset = static_cast<std::size_t> (start % modulationInterval);
    segment.end = std::min (block.channels.numSamples, start - start % modulationInterval + modulationInterval);
    if (segment.offset == 0)
        readInterval (block, start, static_cast<std::size_t> (segment.end - start));

    // While a ramp glides every sample pushes the values on, so its segments are one sample long;
    // with motion the lanes push theirs at every modulation interval of the block.
    segment.gliding = ramps.isGliding();
    if (segment.gliding)
    {
        segment.end = start + 1;
        ramps.advance();
        takeRampedValues (block.base);
    }
    segment.pushes = segment.gliding || (block.motionActive && segment.offset == 0);
    segment.pushed = block.base;

    findTrigger (block, segment);
    followHits (segment);
    if (block.motionActive)
        runMotion (block, segment);
    shapeInputs (block, segment);
    return segment;
}

/** The safe inputs of each channel, per frame their largest magnitude and their sum, and the frames
    at which hits start. */
template <typename Parts>
void BasicProcessingEngine<Parts>::readInterval (const Block& block, int start, std::size_t count)
{
    std::fill_n (frames.detector.begin(), count, 0.0f);
    std::fill_n (frames.mono.begin(), count, 0.0f);

    for (std::size_t ch = 0; ch < static_cast<std::size_t> (block.channels.numChannels); ++ch)
    {
        const float* in = block.channels.channels[ch] + start;
        float* dry = dryInput (ch);
        for (std::size_t i = 0; i < count; ++i)
        {
            const float x = engine_detail::safeInput (in[i]);
            dry[i] = x;
            frames.detector[i] = std::max (frames.detector[i], std::abs (x));
            frames.mono[i] += x;
        }
    }

    hitDetector.process (detectorInputs.data(), block.channels.numChannels, count, frames.hit.data());
}

/** The first hit the retrigger guard lets through ends the segment with a trigger. */
template <typename Parts>
void BasicProcessingEngine<Parts>::findTrigger (Block& block, Segment& segment)
{
    const bool* hits = frames.hit.data() + segment.offset;
    const int length = segment.end - segment.start;
    for (int next = 0; next < length;)
    {
        const int hit = static_cast<int> (std::find (hits + next, hits + length, true) - hits);
        // The guard counts every frame up to and including the hit.
        samplesSinceTrigger = std::min (samplesSinceTrigger + std::min (hit + 1, length) - next, retriggerGuardSamples);
        if (hit == length)
            return;

        block.anyHit = true;
        if (samplesSinceTrigger >= retriggerGuardSamples)
        {
            samplesSinceTrigger = 0;
            segment.triggers = true;
            segment.end = segment.start + hit + 1;

            // Every channel gets the type the cycle is on; it moves on after the frame.
            if (block.settings.cycleEnabled)
            {
                segment.triggerType = synthTypeFromIndex (cycleIndex);
                advanceEngineCycle (block.settings.cycleMode, block.settings.cycleHold);
            }
            return;
        }
        next = hit + 1;
    }
}

/** Hands the block record to every stage that takes settings from it (takeSettings), each
    channel's included: a stage reads the fields it needs, so a setting of its own changes nothing
    here. */
template <typename Parts>
void BasicProcessingEngine<Parts>::handSettings (const EngineParameters& settings)
{
    const auto hand = [&settings] (auto& stage)
    {
        if constexpr (engine_detail::TakesSettings<std::decay_t<decltype (stage)>>::value)
            stage.takeSettings (settings);
    };
    hand (hitDetector);
    hand (hitDynamics);
    hand (envelopeFollower);
    for (auto& core : transientCores)
        hand (core);
    for (auto& body : bodyProcessors)
        hand (body);
    for (auto& synth : synthEngines)
        hand (synth);
    for (auto& output : outputStages)
        hand (output);
}

/** The layer's gain at each frame of the segment, from the strength of the hit it belongs to; a
    trigger, at the segment's last frame, starts measuring a new hit there. */
template <typename Parts>
void BasicProcessingEngine<Parts>::followHits (const Segment& segment)
{
    const auto first = segment.offset;
    const auto last = first + static_cast<std::size_t> (segment.end - segment.start);
    if (! segment.triggers)
    {
        followHitRun (first, last);
        return;
    }

    followHitRun (first, last - 1);
    hitDynamics.startHit();
    collectCompletedHit();
    measuredHitFrame = framesProcessed + segment.end - 1;
    if (blockTriggerCount < maxBlockHits)
        blockTriggerFrames[blockTriggerCount++] = segment.end - 1;
    followHitRun (last - 1, last);
}

template <typename Parts>
void BasicProcessingEngine<Parts>::followHitRun (std::size_t from, std::size_t to)
{
    if (! hitDynamics.isMeasuring())
    {
        std::fill (frames.layerGain.begin() + from, frames.layerGain.begin() + to, hitDynamics.getGain());
        hitDynamics.pass (to - from);
        return;
    }

    for (std::size_t i = from; i < to; ++i)
        frames.layerGain[i] = hitDynamics.follow (frames.detector[i]);
    collectCompletedHit();
}

template <typename Parts>
void BasicProcessingEngine<Parts>::collectCompletedHit()
{
    const auto strength = hitDynamics.takeCompletedStrength();
    if (strength && completedHitCount < maxBlockHits)
        completedHits[completedHitCount++] = { measuredHitFrame, *strength, hitDetector.leadingBand() };
}

/** Runs the envelope and the lanes over the segment, taking the values they push at its first frame
    and those a cycled trigger at its last frame takes. */
template <typename Parts>
void BasicProcessingEngine<Parts>::runMotion (const Block& block, Segment& segment)
{
    for (int n = segment.start; n < segment.end; ++n)
    {
        const auto i = segment.offset + static_cast<std::size_t> (n - segment.start);
        const float envelope =
            envelopeFollower.process (frames.mono[i] / static_cast<float> (block.channels.numChannels));
        const float envScale = 0.25f + 0.75f * std::clamp (envelope, 0.0f, 1.0f);
        if (n == segment.start && segment.pushes)
            segment.pushed = engine_detail::modulatedParameters<Synth> (motionLfos, block.base, envScale);
        if (n + 1 == segment.end && segment.triggers && block.settings.cycleEnabled)
            segment.triggerValues = engine_detail::modulatedParameters<Synth> (motionLfos, block.base, envScale);

        for (auto& lfo : motionLfos)
            lfo.advance();
    }
}

/** Advances the linked core over the segment and shapes every channel by its factors; the gain
    change of a frame is that of its factors, the same for every channel. */
template <typename Parts>
void BasicProcessingEngine<Parts>::shapeInputs (Block& block, Segment& segment)
{
    // A local copy of the core, which the compiler can keep in registers through the loop.
    auto core = transientCores.front();
    if (segment.pushes)
    {
        core.setAttackGain (segment.pushed.attack);
        core.setSustainGain (segment.pushed.sustain);
    }

    const auto first = segment.offset;
    const auto last = first + static_cast<std::size_t> (segment.end - segment.start);
    segment.shaping = core.isShaping();
    float peak = block.attackPeak;
    const auto follow = [&] (auto&& eachFrame)
    {
        for (std::size_t i = first; i < last; ++i)
        {
            core.advance (frames.detector[i]);
            peak = core.maxWithAttackEnvelope (peak);
            eachFrame (i);
        }
    };
    // At rest only the activity meter needs the followers.
    if (segment.shaping)
        follow (
            [&] (std::size_t i)
            {
                frames.attackFactor[i] = core.attackFactor();
                frames.sustainFactor[i] = core.sustainFactor();
            });
    else
        follow ([] (std::size_t) {});
    block.attackPeak = peak;
    transientCores.front() = core;

    if (! segment.shaping)
        return;

    for (std::size_t ch = 0; ch < static_cast<std::size_t> (block.channels.numChannels); ++ch)
    {
        const float* dry = dryInput (ch);
        float* shaped = shapedInput (ch);
        for (std::size_t i = first; i < last; ++i)
            shaped[i] = dry[i] * frames.attackFactor[i] * frames.sustainFactor[i];
    }

    for (std::size_t i = first; i < last; ++i)
        if (frames.detector[i] > 0.0001f)
            block.gainChange.add (frames.attackFactor[i] * frames.sustainFactor[i]);
}

/** The channels' bodies, synthesized layers and outputs over a segment, from the inputs the
    frame-wide pass left. */
template <typename Parts>
void BasicProcessingEngine<Parts>::renderSegment (const Segment& segment, const Block& block)
{
    const auto channels = static_cast<std::size_t> (block.channels.numChannels);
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

template <typename Parts>
void BasicProcessingEngine<Parts>::pushChannelValues (std::size_t ch, const Segment& segment)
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
        synth.applyMotionSettings (channelSynthTypes[ch], p);
    }

    if (segment.gliding)
    {
        outputStages[ch].setDryWet (ramps.dryWet.getCurrent());
        outputStages[ch].setGain (ramps.outputGain.getCurrent());
    }
}

/** Every channel gets the type the cycle was on at the trigger. */
template <typename Parts>
void BasicProcessingEngine<Parts>::triggerChannel (std::size_t ch, const Segment& segment, const Block& block)
{
    auto& synth = synthEngines[ch];
    if (block.settings.cycleEnabled)
    {
        synth.setType (segment.triggerType);
        channelSynthTypes[ch] = segment.triggerType;
        if (block.motionActive)
            synth.applyMotionSettings (segment.triggerType, segment.triggerValues);
    }

    bodyProcessors[ch].startBody();
    synth.trigger();
}

/** Samples [from, to) of a segment on every channel, stage after stage. The bodies go two channels
    at a time: their recursions are independent, so the processor overlaps them. */
template <typename Parts>
void BasicProcessingEngine<Parts>::renderRun (const Segment& segment, const Block& block, std::size_t from,
                                              std::size_t to)
{
    const auto channels = static_cast<std::size_t> (block.channels.numChannels);
    const auto count = to - from;
    // The run's first frame in the interval's buffers.
    const auto at = segment.offset + from;
    const auto bodyInput = [this, &segment, at] (std::size_t ch)
    { return (segment.shaping ? shapedInput (ch) : dryInput (ch)) + at; };

    std::size_t ch = 0;
    for (; ch + 1 < channels; ch += 2)
        Body::process (bodyProcessors[ch], bodyProcessors[ch + 1], bodyInput (ch), bodyInput (ch + 1),
                       wetSignal (ch) + at, wetSignal (ch + 1) + at, count);
    if (ch < channels)
        bodyProcessors[ch].process (bodyInput (ch), wetSignal (ch) + at, count);

    for (ch = 0; ch < channels; ++ch)
    {
        float* wet = wetSignal (ch) + at;
        synthEngines[ch].addTo (wet, frames.layerGain.data() + at, count);
        outputStages[ch].process (dryInput (ch) + at, wet, block.channels.channels[ch] + segment.start + from, count);
    }
}

template <typename Parts>
void BasicProcessingEngine<Parts>::Ramps::prepare (int lengthSamples)
{
    for (auto* ramp : { &attack, &sustain, &bodyGain, &bodyTilt, &synthLevel, &dryWet, &outputGain })
        ramp->setLength (lengthSamples);
    reset();
}

template <typename Parts>
void BasicProcessingEngine<Parts>::Ramps::reset()
{
    for (auto* ramp : { &attack, &sustain, &bodyGain, &bodyTilt, &synthLevel, &dryWet, &outputGain })
        ramp->reset();
}

template <typename Parts>
void BasicProcessingEngine<Parts>::Ramps::setTargets (const EngineParameters& parameters)
{
    attack.setTarget (parameters.attack);
    sustain.setTarget (parameters.sustain);
    bodyGain.setTarget (parameters.bodyGain);
    bodyTilt.setTarget (parameters.bodyTilt);
    synthLevel.setTarget (parameters.synthLevel);
    dryWet.setTarget (parameters.dryWet);
    outputGain.setTarget (parameters.outputGain);
}

template <typename Parts>
bool BasicProcessingEngine<Parts>::Ramps::isGliding() const
{
    return attack.isGliding() || sustain.isGliding() || bodyGain.isGliding() || bodyTilt.isGliding()
        || synthLevel.isGliding() || dryWet.isGliding() || outputGain.isGliding();
}

template <typename Parts>
void BasicProcessingEngine<Parts>::Ramps::advance()
{
    for (auto* ramp : { &attack, &sustain, &bodyGain, &bodyTilt, &synthLevel, &dryWet, &outputGain })
        ramp->next();
}

template <typename Parts>
double BasicProcessingEngine<Parts>::tailSeconds (double rate, float synthLevel, int synthEngineIndex,
                                                  bool cycleEnabled, float noiseDuration, float impulseFrequency,
                                                  float impulseResonance, const MotionSettings* motion)
{
    const auto laneOn = [motion] (MotionLane lane)
    { return motion != nullptr && motion->lanes[static_cast<std::size_t> (lane)].enabled; };

    Synth synth (rate);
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

template <typename Parts>
SynthType BasicProcessingEngine<Parts>::getChannelSynthType (int channel) const
{
    if (channel < 0 || channel >= static_cast<int> (channelSynthTypes.size()))
        return SynthType::Noise;

    return channelSynthTypes[static_cast<std::size_t> (channel)];
}

template <typename Parts>
SynthType BasicProcessingEngine<Parts>::synthTypeFromIndex (int index)
{
    return static_cast<SynthType> (((index % synthTypeCount) + synthTypeCount) % synthTypeCount);
}

template <typename Parts>
int BasicProcessingEngine<Parts>::holdCountFromIndex (int holdIndex)
{
    switch (holdIndex)
    {
        case 1: return 2;
        case 2: return 4;
        case 3: return 8;
        default: return 1;
    }
}

template <typename Parts>
void BasicProcessingEngine<Parts>::advanceEngineCycle (int mode, int holdIndex)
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

template <typename Parts>
bool BasicProcessingEngine<Parts>::hasEnabledMotion (const MotionSettings* motion)
{
    return motion != nullptr
        && std::any_of (motion->lanes.begin(), motion->lanes.end(), [] (const auto& lane) { return lane.enabled; });
}

template <typename Parts>
void BasicProcessingEngine<Parts>::applyMotionSettings (const MotionSettings& motion)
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

} // namespace velmora::orlune::dsp
