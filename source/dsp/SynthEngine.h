#pragma once

#include "dsp/AdditiveTransient.h"
#include "dsp/ClickTransient.h"
#include "dsp/FilteredImpulse.h"
#include "dsp/FilteredNoiseTransient.h"
#include "dsp/FmTransient.h"
#include "dsp/GeneratorMath.h"
#include "dsp/NoiseBurst.h"
#include "dsp/WaveshapeTransient.h"

#include <cstddef>
#include <cstdint>

namespace velmora::orlune::dsp
{
/** The seven transient generators, in the order of the engine choice and of
    engine cycling. Values outside 0…6 may be stored; they select no generator. */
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

/** The generator classes a synth engine plays: the optimised ones. */
struct OptimisedGenerators
{
    using Noise = NoiseBurst;
    using Impulse = FilteredImpulse;
    using Fm = FmTransient;
    using Waveshape = WaveshapeTransient;
    using Additive = AdditiveTransient;
    using Air = FilteredNoiseTransient;
    using Click = ClickTransient;
};

/** Holds one of each transient generator by value and plays the selected one,
    scaled by a linear gain. Silent and deaf to triggers while the gain is below 0.001.
    Built over a set of generator classes (the literal reference ones in the tests). */
template <typename Generators>
class BasicSynthEngine
{
public:
    explicit BasicSynthEngine (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    /** Stored without a range check and without retriggering. */
    void setType (SynthType newType);
    /** Values not above 0 (and non-numbers) store 0. */
    void setGain (float linear);
    /** Passed to every generator that has a decay rate (all but the filtered impulse). */
    void setDecayRate (float rate);

    void setNoiseColor (NoiseColor color) { noise.setColor (color); }
    void setNoiseDuration (float ms) { noise.setDuration (ms); }
    void setImpulseFrequency (float hz) { impulse.setFrequency (hz); }
    void setImpulseResonance (float resonance) { impulse.setResonance (resonance); }
    void setImpulseFilterType (ImpulseFilterType filterType) { impulse.setFilterType (filterType); }
    void setImpulseDecayMs (float ms) { impulse.setDecayMs (ms); }
    void setFmCarrierFrequency (float hz) { fm.setCarrierFrequency (hz); }
    void setFmRatio (float ratio) { fm.setRatio (ratio); }
    void setFmIndex (float index) { fm.setIndex (index); }
    void setFmDuration (float ms) { fm.setDuration (ms); }
    void setWaveshapeDrive (float drive) { waveshape.setDrive (drive); }
    void setWaveshapeTone (float tone) { waveshape.setTone (tone); }
    void setWaveshapeMode (WaveshapeMode mode) { waveshape.setMode (mode); }
    void setWaveshapeDuration (float ms) { waveshape.setDuration (ms); }
    void setWaveshapeFrequency (float hz) { waveshape.setFrequency (hz); }
    void setAdditiveFundamental (float hz) { additive.setFundamental (hz); }
    void setAdditiveNumHarmonics (std::size_t count) { additive.setNumHarmonics (count); }
    void setAdditiveHarmonicDecay (float decay) { additive.setHarmonicDecay (decay); }
    void setAdditiveBrightness (float brightness) { additive.setBrightness (brightness); }
    void setAdditiveInharmonicity (float inharmonicity) { additive.setInharmonicity (inharmonicity); }
    void setAdditiveDuration (float ms) { additive.setDuration (ms); }
    void setAirCenterFrequency (float hz) { air.setCenterFrequency (hz); }
    void setAirBandwidth (float bandwidth) { air.setBandwidth (bandwidth); }
    void setAirDuration (float ms) { air.setDuration (ms); }
    void setClickPitch (float hz) { click.setPitch (hz); }
    void setClickSweep (float sweep) { click.setSweep (sweep); }
    void setClickDuration (float ms) { click.setDuration (ms); }

    void trigger();
    float process();
    /** Adds the next numSamples samples of the layer to out, each also scaled by its gain in
        gains: process() over a run, with the generator chosen once and nothing done while the
        layer is idle or silent. */
    void addTo (float* out, const float* gains, std::size_t numSamples);
    void reset();

    bool isActive() const { return active; }
    /** How many samples a sound of the given generator lasts after a trigger with the current
        settings (an upper bound for the filtered impulse, whose ring depends on its filter). */
    std::size_t soundLengthSamples (SynthType generator) const;
    SynthType getType() const { return type; }
    float getGain() const { return gain; }
    /** True while the gain is too low for the layer to sound. */
    bool isSilent() const { return gain < silenceGain; }
    double getSampleRate() const { return sampleRate; }

private:
    /** Below this gain the layer is silent: triggers are ignored and a playing sound is frozen. */
    static constexpr float silenceGain = 0.001f;

    double sampleRate = 44100.0;
    typename Generators::Noise noise;
    typename Generators::Impulse impulse;
    typename Generators::Fm fm;
    typename Generators::Waveshape waveshape;
    typename Generators::Additive additive;
    typename Generators::Air air;
    typename Generators::Click click;
    SynthType type = SynthType::Noise;
    bool active = false;
    float gain = 0.0f;

    bool hasValidType() const;
    template <typename Generator>
    void addFrom (Generator& generator, float* __restrict out, const float* __restrict gains, std::size_t numSamples);
    void triggerSelected();
    float processSelected();
    bool selectedIsActive() const;
};

using SynthEngine = BasicSynthEngine<OptimisedGenerators>;
extern template class BasicSynthEngine<OptimisedGenerators>;

// Defined in the header, as the tests build an engine over other generator classes. The per-sample
// functions are inline, so the engine's sample loop inlines them.

template <typename Generators>
BasicSynthEngine<Generators>::BasicSynthEngine (double initialSampleRate)
    : noise (initialSampleRate), impulse (initialSampleRate), fm (initialSampleRate), waveshape (initialSampleRate),
      additive (initialSampleRate), air (initialSampleRate), click (initialSampleRate)
{
    setSampleRate (initialSampleRate);
}

template <typename Generators>
void BasicSynthEngine<Generators>::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    noise.setSampleRate (sampleRate);
    impulse.setSampleRate (sampleRate);
    fm.setSampleRate (sampleRate);
    waveshape.setSampleRate (sampleRate);
    additive.setSampleRate (sampleRate);
    air.setSampleRate (sampleRate);
    click.setSampleRate (sampleRate);
}

template <typename Generators>
void BasicSynthEngine<Generators>::setType (SynthType newType)
{
    type = newType;
}

template <typename Generators>
void BasicSynthEngine<Generators>::setGain (float linear)
{
    gain = linear > 0.0f ? linear : 0.0f;
}

template <typename Generators>
void BasicSynthEngine<Generators>::setDecayRate (float rate)
{
    noise.setDecayRate (rate);
    fm.setDecayRate (rate);
    waveshape.setDecayRate (rate);
    additive.setDecayRate (rate);
    air.setDecayRate (rate);
    click.setDecayRate (rate);
}

template <typename Generators>
void BasicSynthEngine<Generators>::trigger()
{
    if (gain < silenceGain)
    {
        active = false;
        return;
    }

    active = true;
    if (hasValidType())
        triggerSelected();
}

template <typename Generators>
void BasicSynthEngine<Generators>::reset()
{
    noise.reset();
    impulse.reset();
    fm.reset();
    waveshape.reset();
    additive.reset();
    air.reset();
    click.reset();
    active = false;
}

template <typename Generators>
void BasicSynthEngine<Generators>::triggerSelected()
{
    switch (type)
    {
        case SynthType::Noise: noise.trigger(); break;
        case SynthType::Impulse: impulse.trigger(); break;
        case SynthType::Fm: fm.trigger(); break;
        case SynthType::Waveshape: waveshape.trigger(); break;
        case SynthType::Additive: additive.trigger(); break;
        case SynthType::Air: air.trigger(); break;
        case SynthType::Click: click.trigger(); break;
        default: break;
    }
}

template <typename Generators>
std::size_t BasicSynthEngine<Generators>::soundLengthSamples (SynthType generator) const
{
    switch (generator)
    {
        case SynthType::Noise: return noise.getDurationSamples();
        case SynthType::Impulse: return impulse.soundLengthSamples();
        case SynthType::Fm: return fm.getDurationSamples();
        case SynthType::Waveshape: return waveshape.getDurationSamples();
        case SynthType::Additive: return additive.getDurationSamples();
        case SynthType::Air: return air.getDurationSamples();
        case SynthType::Click: return click.getDurationSamples();
        default: return 0;
    }
}

template <typename Generators>
inline float BasicSynthEngine<Generators>::process()
{
    if (! active || gain < silenceGain)
        return 0.0f;

    if (! hasValidType())
    {
        active = false;
        return 0.0f;
    }

    const float s = processSelected();
    if (! selectedIsActive())
        active = false;
    // The sample in which the generator finished is still returned.
    return s * gain;
}

template <typename Generators>
inline void BasicSynthEngine<Generators>::addTo (float* out, const float* gains, std::size_t numSamples)
{
    if (! active || gain < silenceGain)
        return;

    switch (type)
    {
        case SynthType::Noise: addFrom (noise, out, gains, numSamples); break;
        case SynthType::Impulse: addFrom (impulse, out, gains, numSamples); break;
        case SynthType::Fm: addFrom (fm, out, gains, numSamples); break;
        case SynthType::Waveshape: addFrom (waveshape, out, gains, numSamples); break;
        case SynthType::Additive: addFrom (additive, out, gains, numSamples); break;
        case SynthType::Air: addFrom (air, out, gains, numSamples); break;
        case SynthType::Click: addFrom (click, out, gains, numSamples); break;
        default: active = false; break;
    }
}

template <typename Generators>
template <typename Generator>
inline void BasicSynthEngine<Generators>::addFrom (Generator& generator, float* __restrict out,
                                                   const float* __restrict gains, std::size_t numSamples)
{
    for (std::size_t i = 0; i < numSamples; ++i)
    {
        out[i] += generator.process() * gain * gains[i];
        // The sample in which the generator finished is still added.
        if (! generator.isActive())
        {
            active = false;
            return;
        }
    }
}

template <typename Generators>
inline bool BasicSynthEngine<Generators>::hasValidType() const
{
    return static_cast<std::uint32_t> (type) <= static_cast<std::uint32_t> (SynthType::Click);
}

template <typename Generators>
inline float BasicSynthEngine<Generators>::processSelected()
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

template <typename Generators>
inline bool BasicSynthEngine<Generators>::selectedIsActive() const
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
