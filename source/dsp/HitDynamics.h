#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace velmora::orlune::dsp
{
struct EngineParameters;

/** Lets each hit's strength set the level of the layer it triggers, without lookahead.

    A hit's strength is the peak of the input over its first 10 ms, compared with the loudest recent
    hits: a hit N dB below them gets a layer N dB lower (times the amount). Since the peak is not
    known when the layer starts, the comparison runs along the hit: at every frame of its first
    10 ms, the hit's peak so far is compared with the loudest recent hits' peak as many frames after
    their start. A hit played like the loudest ones then gets the full layer from its first sample,
    a copy of it N dB down gets a layer N dB down from its first sample, and the gain settles at the
    hit's strength once its window has passed. Comparing with earlier hits makes the result
    independent of the input's overall level.

    The loudest hits are remembered for 4 s after the last hit within 6 dB of them; then their
    memory fades by 3 dB per second, so a quieter passage gets its layer back. */
class HitDynamics
{
public:
    explicit HitDynamics (double sampleRate);

    void setSampleRate (double newSampleRate);
    void reset();

    /** 0 (every hit gets the full layer) to 1 (the layer follows the hits fully); clamped, and
        anything that is not a number counts as 1. */
    void setAmount (float newAmount);
    float getAmount() const { return amount; }
    /** The block's layer dynamics. */
    void takeSettings (const EngineParameters& block);

    /** A hit starts at the next frame followed; a hit still being measured is completed first. */
    void startHit();

    /** Follows one frame's input level (its largest magnitude over the channels) while a hit is
        being measured and returns the layer gain for that frame. */
    float follow (float level);

    /** Lets frames pass while no hit is being measured. */
    void pass (std::size_t frames) { now += static_cast<std::int64_t> (frames); }

    bool isMeasuring() const { return measuring; }
    /** The layer gain now: the last hit's, once its window has passed. */
    float getGain() const { return gain; }

    /** The strength of the hit whose measurement ended most recently, in dB re the loudest recent
        hits (0 at most), once: the next call gives nothing until another hit completes. */
    std::optional<float> takeCompletedStrength();

    /** The longest window, in frames: 10 ms up to 204.8 kHz, shorter above. */
    static constexpr int maxWindow = 2048;

private:
    using Profile = std::array<float, maxWindow>;

    void complete();
    float memoryFade() const;

    double sampleRate = 44100.0;
    int window = 441;
    float amount = 1.0f;
    std::int64_t holdFrames = 0;
    float fadePerFrame = 0.0f; // natural log of the fade's factor per frame

    // The hit being measured.
    bool measuring = false;
    int elapsed = 0;
    float peak = 0.0f;
    Profile profile {};         // the hit's peak so far at each frame
    float referenceFade = 1.0f; // how far the loudest hits' memory had faded at this hit's start
    float gain = 1.0f;

    // The loudest recent hits.
    Profile loudest {};
    std::int64_t now = 0;
    std::int64_t holdUntil = 0;
    std::int64_t storedAt = 0;
    std::optional<float> completedStrength;
};

} // namespace velmora::orlune::dsp
