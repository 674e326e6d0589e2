#pragma once

#include "dsp/GeneratorMath.h"

#include <cstddef>

namespace velmora::orlune::dsp
{
/** A sine blip whose pitch drops quickly from a raised start to its base pitch. */
class ClickTransient
{
public:
    explicit ClickTransient (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    /** Base frequency, clamped to [50, 500] Hz. */
    void setPitch (float hz);
    /** Clamped to [0, 1]: how far above the base pitch the blip starts (up to 5×). */
    void setSweep (float s);
    /** Clamped to [5, 100] ms. */
    void setDuration (float ms);
    /** Clamped to [0, 1]; larger values decay more slowly. */
    void setDecayRate (float rate);
    void updateDurationSamples();

    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    double getSampleRate() const { return sampleRate; }
    float getPitch() const { return pitch; }
    float getSweep() const { return sweep; }
    float getDurationMs() const { return durationMs; }
    float getDecayRate() const { return decayRate; }
    std::size_t getDurationSamples() const { return durationSamples; }

private:
    double sampleRate = 44100.0;
    float pitch = 150.0f;
    float sweep = 0.5f;
    float durationMs = 30.0f;
    float decayRate = 0.3f;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;
    float phase = 0.0f;

    /** exp(−8t) of the pitch drop and the level exp(−t × ((1 − decayRate) × 8 + 4)),
        restarted when stale. */
    DecayingExponential sweepEnvelope;
    DecayingExponential levelEnvelope;
    bool envelopesStale = true;

    void updateEnvelopes();
};
} // namespace velmora::orlune::dsp
