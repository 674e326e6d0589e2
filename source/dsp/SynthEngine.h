#pragma once

#include "dsp/AdditiveTransient.h"
#include "dsp/ClickTransient.h"
#include "dsp/FilteredImpulse.h"
#include "dsp/FilteredNoiseTransient.h"
#include "dsp/FmTransient.h"
#include "dsp/NoiseBurst.h"
#include "dsp/WaveshapeTransient.h"

#include <cstddef>
#include <cstdint>

namespace velmora::orlune::dsp
{
// The seven transient generators, in the order of the engine choice and of
// engine cycling. Values outside 0…6 may be stored; they select no generator.
enum class SynthType : std::int32_t
{
    Noise = 0,
    Impulse = 1,
    Fm = 2,
    Waveshape = 3,
    Additive = 4,
    Air = 5,
    Click = 6
};

// Holds one of each transient generator by value and plays the selected one,
// scaled by a linear gain. Silent and deaf to triggers while the gain is below 0.001.
class SynthEngine
{
public:
    explicit SynthEngine(double initialSampleRate);

    void setSampleRate(double newSampleRate);
    // Stored without a range check and without retriggering.
    void setType(SynthType newType);
    // Values not above 0 (and non-numbers) store 0.
    void setGain(float linear);
    // Passed to every generator that has a decay rate (all but the filtered impulse).
    void setDecayRate(float rate);

    void setNoiseColor(NoiseColor color);
    void setNoiseDuration(float ms);
    void setImpulseFrequency(float hz);
    void setImpulseResonance(float resonance);
    void setImpulseFilterType(ImpulseFilterType filterType);
    void setImpulseDecayMs(float ms);
    void setFmCarrierFrequency(float hz);
    void setFmRatio(float ratio);
    void setFmIndex(float index);
    void setFmDuration(float ms);
    void setWaveshapeDrive(float drive);
    void setWaveshapeTone(float tone);
    void setWaveshapeMode(WaveshapeMode mode);
    void setWaveshapeDuration(float ms);
    void setWaveshapeFrequency(float hz);
    void setAdditiveFundamental(float hz);
    void setAdditiveNumHarmonics(std::size_t count);
    void setAdditiveHarmonicDecay(float decay);
    void setAdditiveBrightness(float brightness);
    void setAdditiveInharmonicity(float inharmonicity);
    void setAdditiveDuration(float ms);
    void setAirCenterFrequency(float hz);
    void setAirBandwidth(float bandwidth);
    void setAirDuration(float ms);
    void setClickPitch(float hz);
    void setClickSweep(float sweep);
    void setClickDuration(float ms);

    void trigger();
    float process();
    void reset();

    bool isActive() const { return active; }
    SynthType getType() const { return type; }
    float getGain() const { return gain; }
    double getSampleRate() const { return sampleRate; }

private:
    double sampleRate = 44100.0;
    NoiseBurst noise;
    FilteredImpulse impulse;
    FmTransient fm;
    WaveshapeTransient waveshape;
    AdditiveTransient additive;
    FilteredNoiseTransient air;
    ClickTransient click;
    SynthType type = SynthType::Noise;
    bool active = false;
    float gain = 0.0f;

    bool hasValidType() const;
    void triggerSelected();
    float processSelected();
    bool selectedIsActive() const;
};
} // namespace velmora::orlune::dsp
