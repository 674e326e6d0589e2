#pragma once

#include "dsp/ValueRange.h"
#include "dsp/generators/GeneratorMath.h"

#include <cstddef>

namespace velmora::orlune::dsp
{
/** The skeleton of a transient generator whose sound lasts a set time: the sample rate, the
    duration (kept as a whole number of samples), the decay rate, the position in the sound,
    trigger and reset, and envelopes restarted from the current position whenever the length or the
    decay changed. Written once for the generators, which derive from it (CRTP: no virtual calls).

    Generator declares durationRange and decayRange (its clamps) and defines, for this class:
    startSound() (called by trigger() at position 0), clearSound() (called by reset()),
    updateEnvelopes() (at a trigger and at the first sample after a change) and renderSample()
    (the sample at the current position of a sounding transient), and process() as nextSample(). It may define
    sampleRateChanged() for coefficients that depend on the rate. */
template <typename Generator>
class OneShot
{
public:
    void setSampleRate (double newSampleRate)
    {
        sampleRate = validSampleRate (newSampleRate);
        generator().sampleRateChanged();
        updateDurationSamples();
    }

    /** Clamped to the generator's durationRange (ms). */
    void setDuration (float ms)
    {
        durationMs = Generator::durationRange.clamp (ms);
        updateDurationSamples();
    }

    /** Clamped to the generator's decayRange; larger values decay more slowly. */
    void setDecayRate (float rate)
    {
        if (storeIfChanged (decayRate, Generator::decayRange.clamp (rate)))
            envelopesStale = true;
    }

    void updateDurationSamples()
    {
        if (storeIfChanged (durationSamples, durationToSamples (durationMs, sampleRate)))
            envelopesStale = true;
    }

    void trigger()
    {
        active = true;
        position = 0;
        generator().startSound();
        refreshEnvelopes();
    }

    void reset()
    {
        active = false;
        position = 0;
        generator().clearSound();
    }

    bool isActive() const { return active; }
    double getSampleRate() const { return sampleRate; }
    float getDurationMs() const { return durationMs; }
    float getDecayRate() const { return decayRate; }
    std::size_t getDurationSamples() const { return durationSamples; }
    /** How many samples a sound triggered now lasts. */
    std::size_t soundLengthSamples() const { return durationSamples; }

protected:
    OneShot (float initialDurationMs, float initialDecayRate)
        : durationMs (initialDurationMs), decayRate (initialDecayRate)
    {
    }

    /** The body of each generator's process(): the next sample; 0 once the sound has run its length,
        which also ends it. process() is defined in the generator's own file, so this and
        renderSample() are compiled into it (for newer CPUs too where it is so marked). */
    [[gnu::always_inline]] float nextSample()
    {
        if (! active || position >= durationSamples)
        {
            active = false;
            return 0.0f;
        }

        if (envelopesStale)
            refreshEnvelopes();
        const float sample = generator().renderSample();
        position += 1;
        return sample;
    }

    /** For a setting of the generator's own that its envelopes depend on. */
    void markEnvelopesStale() { envelopesStale = true; }
    void sampleRateChanged() {}

    double sampleRate = 44100.0;
    float durationMs;
    float decayRate;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;

private:
    bool envelopesStale = true;

    Generator& generator() { return static_cast<Generator&> (*this); }

    void refreshEnvelopes()
    {
        generator().updateEnvelopes();
        envelopesStale = false;
    }
};
} // namespace velmora::orlune::dsp
