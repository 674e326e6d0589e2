#pragma once

#include "dsp/GeneratorMath.h"

#include <cstddef>

namespace velmora::orlune::dsp
{
/** A two-operator phase-modulation blip: a sine carrier whose phase is modulated
    by a sine at a frequency ratio, with separate decays for level and depth.

    The phase increments are computed in the setters, both envelopes run as
    double-precision geometric sequences and the sines use fastSin. */
class FmTransient
{
public:
    explicit FmTransient (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    /** Clamped to [50, 2000] Hz. */
    void setCarrierFrequency (float hz);
    /** Modulator / carrier frequency, clamped to [0.5, 16]. */
    void setRatio (float r);
    /** Peak modulation depth in radians, clamped to [0, 10]. */
    void setIndex (float i);
    /** Clamped to [10, 200] ms. */
    void setDuration (float ms);
    /** Clamped to [0, 1]; larger values decay more slowly. */
    void setDecayRate (float rate);
    void updateDurationSamples();

    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    double getSampleRate() const { return sampleRate; }
    float getCarrierFrequency() const { return carrierFrequency; }
    float getRatio() const { return ratio; }
    float getIndex() const { return index; }
    float getDurationMs() const { return durationMs; }
    float getDecayRate() const { return decayRate; }
    std::size_t getDurationSamples() const { return durationSamples; }

private:
    double sampleRate = 44100.0;
    float carrierFrequency = 440.0f;
    float ratio = 2.0f;
    float index = 3.0f;
    float durationMs = 50.0f;
    float decayRate = 0.5f;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;
    float carrierPhase = 0.0f;
    float modulatorPhase = 0.0f;

    float carrierIncrement = 0.0f;
    float modulatorIncrement = 0.0f;
    /** exp(−t × k) and exp(−t × (k + 3)) with k = 8 − 6 × decayRate, restarted
        when stale. */
    DecayingExponential levelEnvelope;
    DecayingExponential modulationEnvelope;
    bool envelopesStale = true;

    void updateIncrements();
    void updateEnvelopes();
};
} // namespace velmora::orlune::dsp
