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
constexpr int synthTypeCount = 7;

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
    // Adds the next numSamples samples of the layer to out: process() over a run, with the
    // generator chosen once and nothing done while the layer is idle or silent.
    void addTo(float* out, std::size_t numSamples);
    void reset();

    bool isActive() const { return active; }
    // How many samples a sound of the given generator lasts after a trigger with the current
    // settings (an upper bound for the filtered impulse, whose ring depends on its filter).
    std::size_t soundLengthSamples(SynthType generator) const;
    SynthType getType() const { return type; }
    float getGain() const { return gain; }
    // True while the gain is too low for the layer to sound.
    bool isSilent() const { return gain < silenceGain; }
    double getSampleRate() const { return sampleRate; }

private:
    // Below this gain the layer is silent: triggers are ignored and a playing sound is frozen.
    static constexpr float silenceGain = 0.001f;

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
    template <typename Generator>
    void addFrom(Generator& generator, float* __restrict out, std::size_t numSamples);
    void triggerSelected();
    float processSelected();
    bool selectedIsActive() const;
};
// The per-sample functions are defined here so that the engine's sample loop can inline them.

inline float SynthEngine::process()
{
    if (!active || gain < silenceGain)
        return 0.0f;

    if (!hasValidType())
    {
        active = false;
        return 0.0f;
    }

    const float s = processSelected();
    if (!selectedIsActive())
        active = false;
    // The sample in which the generator finished is still returned.
    return s * gain;
}

inline void SynthEngine::addTo(float* out, std::size_t numSamples)
{
    if (!active || gain < silenceGain)
        return;

    switch (type)
    {
        case SynthType::Noise: addFrom(noise, out, numSamples); break;
        case SynthType::Impulse: addFrom(impulse, out, numSamples); break;
        case SynthType::Fm: addFrom(fm, out, numSamples); break;
        case SynthType::Waveshape: addFrom(waveshape, out, numSamples); break;
        case SynthType::Additive: addFrom(additive, out, numSamples); break;
        case SynthType::Air: addFrom(air, out, numSamples); break;
        case SynthType::Click: addFrom(click, out, numSamples); break;
        default: active = false; break;
    }
}

template <typename Generator>
void SynthEngine::addFrom(Generator& generator, float* __restrict out, std::size_t numSamples)
{
    for (std::size_t i = 0; i < numSamples; ++i)
    {
        out[i] += generator.process() * gain;
        // The sample in which the generator finished is still added.
        if (!generator.isActive())
        {
            active = false;
            return;
        }
    }
}

inline bool SynthEngine::hasValidType() const
{
    return static_cast<std::uint32_t>(type) <= static_cast<std::uint32_t>(SynthType::Click);
}

inline float SynthEngine::processSelected()
{
    switch (type)
    {
        case SynthType::Noise: return noise.process();
        case SynthType::Impulse: return impulse.process();
        case SynthType::Fm: return fm.process();
        case SynthType::Waveshape: return waveshape.process();
        case SynthType::Additive: return additive.process();
        case SynthType::Air: return air.process();
        case SynthType::Click: return click.process();
        default: return 0.0f;
    }
}

inline bool SynthEngine::selectedIsActive() const
{
    switch (type)
    {
        case SynthType::Noise: return noise.isActive();
        case SynthType::Impulse: return impulse.isActive();
        case SynthType::Fm: return fm.isActive();
        case SynthType::Waveshape: return waveshape.isActive();
        case SynthType::Additive: return additive.isActive();
        case SynthType::Air: return air.isActive();
        case SynthType::Click: return click.isActive();
        default: return false;
    }
}

} // namespace velmora::orlune::dsp
