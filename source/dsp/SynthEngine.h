#pragma once

#include "dsp/EngineParameters.h"
#include "dsp/generators/GeneratorMath.h"
#include "dsp/generators/Generators.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace velmora::orlune::dsp
{
namespace synth_detail
{
/** Whether a generator takes the engine's decay rate (all but the filtered impulse). */
template <typename Generator, typename = void>
struct HasDecayRate : std::false_type
{
};

template <typename Generator>
struct HasDecayRate<Generator, std::void_t<decltype (std::declval<Generator&>().setDecayRate (0.0f))>> : std::true_type
{
};
} // namespace synth_detail

/** Holds one of each transient generator by value and plays the selected one,
    scaled by a linear gain. Silent and deaf to triggers while the gain is below 0.001.
    Built over a tuple of generator classes in SynthType order: TransientGenerators, or the literal
    reference ones in the tests. */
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

    void setNoiseColor (NoiseColor color) { get<SynthType::Noise>().setColor (color); }
    void setNoiseDuration (float ms) { get<SynthType::Noise>().setDuration (ms); }
    void setImpulseFrequency (float hz) { get<SynthType::Impulse>().setFrequency (hz); }
    void setImpulseResonance (float resonance) { get<SynthType::Impulse>().setResonance (resonance); }
    void setImpulseFilterType (ImpulseFilterType filterType) { get<SynthType::Impulse>().setFilterType (filterType); }
    void setImpulseDecayMs (float ms) { get<SynthType::Impulse>().setDecayMs (ms); }
    void setFmCarrierFrequency (float hz) { get<SynthType::Fm>().setCarrierFrequency (hz); }
    void setFmRatio (float ratio) { get<SynthType::Fm>().setRatio (ratio); }
    void setFmIndex (float index) { get<SynthType::Fm>().setIndex (index); }
    void setFmDuration (float ms) { get<SynthType::Fm>().setDuration (ms); }
    void setWaveshapeDrive (float drive) { get<SynthType::Waveshape>().setDrive (drive); }
    void setWaveshapeTone (float tone) { get<SynthType::Waveshape>().setTone (tone); }
    void setWaveshapeMode (WaveshapeMode mode) { get<SynthType::Waveshape>().setMode (mode); }
    void setWaveshapeDuration (float ms) { get<SynthType::Waveshape>().setDuration (ms); }
    void setWaveshapeFrequency (float hz) { get<SynthType::Waveshape>().setFrequency (hz); }
    void setAdditiveFundamental (float hz) { get<SynthType::Additive>().setFundamental (hz); }
    void setAdditiveNumHarmonics (std::size_t count) { get<SynthType::Additive>().setNumHarmonics (count); }
    void setAdditiveHarmonicDecay (float decay) { get<SynthType::Additive>().setHarmonicDecay (decay); }
    void setAdditiveBrightness (float brightness) { get<SynthType::Additive>().setBrightness (brightness); }
    void setAdditiveInharmonicity (float inharmonicity) { get<SynthType::Additive>().setInharmonicity (inharmonicity); }
    void setAdditiveDuration (float ms) { get<SynthType::Additive>().setDuration (ms); }
    void setAirCenterFrequency (float hz) { get<SynthType::Air>().setCenterFrequency (hz); }
    void setAirBandwidth (float bandwidth) { get<SynthType::Air>().setBandwidth (bandwidth); }
    void setAirDuration (float ms) { get<SynthType::Air>().setDuration (ms); }
    void setClickPitch (float hz) { get<SynthType::Click>().setPitch (hz); }
    void setClickSweep (float sweep) { get<SynthType::Click>().setSweep (sweep); }
    void setClickDuration (float ms) { get<SynthType::Click>().setDuration (ms); }

    /** Sets the settings the motion slots move on one generator, or on all, from values. */
    void applyMotionSettings (SynthType generator, const ModulatedParameters& values);
    void applyAllMotionSettings (const ModulatedParameters& values);
    /** Calls visit (generator, slot, field, range) for every motion setting of every generator:
        slot 0 is slot A, 1 slot B. */
    template <typename Visit>
    static void forEachMotionSetting (Visit&& visit);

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
    Generators generators;
    SynthType type = SynthType::Noise;
    bool active = false;
    float gain = 0.0f;

    template <SynthType generator>
    auto& get()
    {
        return std::get<static_cast<std::size_t> (generator)> (generators);
    }
    bool hasValidType() const;
    template <typename Visit>
    void visitSelected (Visit&& visit);
    template <typename Generator>
    void addFrom (Generator& generator, float* __restrict out, const float* __restrict gains, std::size_t numSamples);
    template <typename Generator>
    static void applyMotionSettingsOf (Generator& generator, const ModulatedParameters& values);
};

using SynthEngine = BasicSynthEngine<TransientGenerators>;
extern template class BasicSynthEngine<TransientGenerators>;

// Defined in the header, as the tests build an engine over other generator classes. The per-sample
// functions are inline, so the engine's sample loop inlines them.

template <typename Generators>
BasicSynthEngine<Generators>::BasicSynthEngine (double initialSampleRate)
    : generators (makeGenerators<Generators> (initialSampleRate))
{
    setSampleRate (initialSampleRate);
}

template <typename Generators>
void BasicSynthEngine<Generators>::setSampleRate (double newSampleRate)
{
    sampleRate = validSampleRate (newSampleRate);
    forEachGenerator (generators, [this] (auto& generator) { generator.setSampleRate (sampleRate); });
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
    forEachGenerator (generators,
                      [rate] (auto& generator)
                      {
                          if constexpr (synth_detail::HasDecayRate<std::decay_t<decltype (generator)>>::value)
                              generator.setDecayRate (rate);
                      });
}

template <typename Generators>
template <typename Generator>
void BasicSynthEngine<Generators>::applyMotionSettingsOf (Generator& generator, const ModulatedParameters& values)
{
    for (const auto& setting : Generator::motionSettings())
        (generator.*setting.set) (values.*setting.field);
}

template <typename Generators>
void BasicSynthEngine<Generators>::applyMotionSettings (SynthType generator, const ModulatedParameters& values)
{
    visitGenerator (generators, static_cast<std::size_t> (generator),
                    [&values] (auto& selected) { applyMotionSettingsOf (selected, values); });
}

template <typename Generators>
void BasicSynthEngine<Generators>::applyAllMotionSettings (const ModulatedParameters& values)
{
    forEachGenerator (generators, [&values] (auto& generator) { applyMotionSettingsOf (generator, values); });
}

template <typename Generators>
template <typename Visit>
void BasicSynthEngine<Generators>::forEachMotionSetting (Visit&& visit)
{
    std::int32_t generator = 0;
    forEachGeneratorType<Generators> (
        [&visit, &generator] (auto tag)
        {
            const auto settings = decltype (tag)::type::motionSettings();
            for (std::size_t slot = 0; slot < settings.size(); ++slot)
            {
                float ModulatedParameters::*field = settings[slot].field; // the record derives from Settings
                visit (static_cast<SynthType> (generator), slot, field, settings[slot].range);
            }
            ++generator;
        });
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
    visitSelected ([] (auto& generator) { generator.trigger(); });
}

template <typename Generators>
void BasicSynthEngine<Generators>::reset()
{
    forEachGenerator (generators, [] (auto& generator) { generator.reset(); });
    active = false;
}

template <typename Generators>
std::size_t BasicSynthEngine<Generators>::soundLengthSamples (SynthType generator) const
{
    std::size_t length = 0;
    visitGenerator (generators, static_cast<std::size_t> (generator),
                    [&length] (const auto& selected) { length = selected.soundLengthSamples(); });
    return length;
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

    float s = 0.0f;
    visitSelected (
        [this, &s] (auto& generator)
        {
            s = generator.process();
            // The sample in which the generator finished is still returned.
            active = generator.isActive();
        });
    return s * gain;
}

template <typename Generators>
inline void BasicSynthEngine<Generators>::addTo (float* out, const float* gains, std::size_t numSamples)
{
    if (! active || gain < silenceGain)
        return;

    if (! hasValidType())
    {
        active = false;
        return;
    }

    visitSelected ([this, out, gains, numSamples] (auto& generator) { addFrom (generator, out, gains, numSamples); });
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
    return static_cast<std::uint32_t> (type) < std::tuple_size_v<Generators>;
}

template <typename Generators>
template <typename Visit>
inline void BasicSynthEngine<Generators>::visitSelected (Visit&& visit)
{
    visitGenerator (generators, static_cast<std::size_t> (type), visit);
}

} // namespace velmora::orlune::dsp
