#pragma once

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{

/** Transient detector and shaper for one channel.

    Two pairs of peak followers run on a detector signal. The attack pair (fast
    and slow attack, shared release) measures how far the level is rising; the
    sustain pair (fast and slow release, shared attack) measures how far it is
    falling. The input is scaled by an attack gain weighted by the rise amount
    and a sustain gain weighted by the decay amount. */
class TransientCore
{
public:
    explicit TransientCore (double sampleRate);

    void setSampleRate (double newSampleRate);
    void updateCoefficients();

    void setAttackGain (float dB);
    void setSustainGain (float dB);
    void setFastAttack (float ms);
    void setSlowAttack (float ms);

    /** Advances the followers with |detector| and returns the shaped input. */
    float processWithDetector (float input, float detector);
    /** The two halves of processWithDetector: advancing the followers, and shaping an input by
        the amounts they give. Channels that share one detector and the same settings can share
        one core: advance once per sample, then shape each channel's input. */
    void advance (float detector);
    float shape (float input) const;
    /** The two factors shape() applies in turn, from the followers as of the last advance and the
        gains as they are: 1 for a bypassed gain. */
    float attackFactor() const;
    float sustainFactor() const;
    /** False while both gains are bypassed and shape() returns its input. */
    bool isShaping() const { return ! isBypassed (attackGainDb) || ! isBypassed (sustainGainDb); }
    float process (float x);

    /** Relative rise (fast over slow attack follower) and fall (slow over fast
        sustain follower), each limited to [0, 1], as of the last sample. */
    float getAttackEnvelope() const { return relativeAmount (attackDifference(), envelopes[slow]); }
    /** max(level, getAttackEnvelope()) for a level >= 0, without dividing when the rise is clearly
        below the level: a running peak of the rise costs a division per sample otherwise. */
    float maxWithAttackEnvelope (float level) const;
    float getSustainEnvelope() const { return currentSustainAmount(); }
    /** Whether the last sample was an onset: the attack difference rose by more than half since the
        sample before (the memory clears whenever the difference stops being positive, so every new
        rise can trigger again). Worked out when asked, so it costs the sample loop nothing else. */
    bool isTransientDetected() const
    {
        const float diff = attackDifference();
        return diff > 0.001f && diff > 1.5f * previousDifference;
    }

    void reset();

    float getAttackGainDb() const { return attackGainDb; }
    float getSustainGainDb() const { return sustainGainDb; }
    float getFastAttackMs() const { return fastAttackMs; }
    float getSlowAttackMs() const { return slowAttackMs; }
    float getFastAttackCoeff() const { return attackCoeffs[fast]; }
    float getSlowAttackCoeff() const { return attackCoeffs[slow]; }
    float getReleaseCoeff() const { return releaseCoeffs[fast]; }
    float getSustainAttackCoeff() const { return attackCoeffs[sustainFast]; }
    float getSustainFastReleaseCoeff() const { return releaseCoeffs[sustainFast]; }
    float getSustainSlowReleaseCoeff() const { return releaseCoeffs[sustainSlow]; }

private:
    /** Levels below this are treated as silence when forming relative amounts. */
    static constexpr float silenceFloor = 0.0001f;
    /** Gains within this many dB of 0 leave the signal bit-exact. */
    static constexpr float bypassDb = 0.01f;

    /** The four peak followers, one per lane of a vector: they step together, without a branch. */
    using Followers = float __attribute__ ((vector_size (16)));
    enum Follower
    {
        fast,        // attack pair, fast attack
        slow,        // attack pair, slow attack
        sustainFast, // sustain pair, fast release
        sustainSlow  // sustain pair, slow release
    };

    float coefficientFor (float ms) const;
    float attackDifference() const { return envelopes[fast] - envelopes[slow]; }
    float currentSustainAmount() const;
    static float relativeAmount (float difference, float reference);
    static bool isBypassed (float gainDb) { return ! (std::abs (gainDb) > bypassDb); }

    double sampleRate = 44100.0;
    Followers envelopes {};
    /** Each follower's coefficient while its target is above it, and while it is not. */
    Followers attackCoeffs {};
    Followers releaseCoeffs {};
    float attackGainDb = 0.0f;
    float sustainGainDb = 0.0f;
    float attackGainLinear = 1.0f;
    float sustainGainLinear = 1.0f;
    float fastAttackMs = 0.1f;
    float slowAttackMs = 15.0f;
    float releaseMs = 20.0f;
    float sustainAttackMs = 0.1f;
    float sustainFastReleaseMs = 50.0f;
    float sustainSlowReleaseMs = 300.0f;
    float previousDifference = 0.0f; // the attack difference one sample before, or 0 if it was not positive
};

// The per-sample functions are defined here so that the engine's sample loop can
// inline them.

/** Relative amount (difference / reference) limited to [0, 1]. */
inline float TransientCore::relativeAmount (float difference, float reference)
{
    if (reference <= silenceFloor)
        return 0.0f;
    return std::min (std::max (difference, 0.0f) / reference, 1.0f);
}

inline void TransientCore::advance (float detector)
{
    // One peak-follower step each: (1 − k) × target + envelope × k, with the attack coefficient
    // while the target is above the envelope and the release coefficient otherwise. Both
    // candidates are worked out and one is picked per lane: drum signals make a branch guess wrong.
    const Followers target = Followers {} + std::abs (detector);
    const Followers rising = (1.0f - attackCoeffs) * target + envelopes * attackCoeffs;
    const Followers falling = (1.0f - releaseCoeffs) * target + envelopes * releaseCoeffs;
    previousDifference = std::max (attackDifference(), 0.0f);
    envelopes = target > envelopes ? rising : falling;
}

inline float TransientCore::attackFactor() const
{
    return isBypassed (attackGainDb) ? 1.0f : 1.0f + getAttackEnvelope() * (attackGainLinear - 1.0f);
}

inline float TransientCore::sustainFactor() const
{
    return isBypassed (sustainGainDb) ? 1.0f : 1.0f + currentSustainAmount() * (sustainGainLinear - 1.0f);
}

inline float TransientCore::maxWithAttackEnvelope (float level) const
{
    // The quotient is below the level when the dividend is below level × divisor by far more than
    // the rounding of the product; a quotient below the level rounds to at most the level.
    const float diff = attackDifference();
    if (diff < level * envelopes[slow] * (1.0f - 1.0e-6f))
        return level;
    return std::max (level, relativeAmount (diff, envelopes[slow]));
}

inline float TransientCore::currentSustainAmount() const
{
    return relativeAmount (envelopes[sustainSlow] - envelopes[sustainFast], envelopes[sustainSlow]);
}

inline float TransientCore::shape (float input) const
{
    // A bypassed gain's factor of 1 gives its input back to the bit.
    return input * attackFactor() * sustainFactor();
}

inline float TransientCore::processWithDetector (float input, float detector)
{
    advance (detector);
    return shape (input);
}

inline float TransientCore::process (float x) { return processWithDetector (x, x); }

} // namespace velmora::orlune::dsp
