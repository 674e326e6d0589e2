#include "dsp/SynthEngine.h"

#include "dsp/GeneratorMath.h"

namespace velmora::orlune::dsp
{
SynthEngine::SynthEngine(double initialSampleRate)
    : noise(initialSampleRate),
      impulse(initialSampleRate),
      fm(initialSampleRate),
      waveshape(initialSampleRate),
      additive(initialSampleRate),
      air(initialSampleRate),
      click(initialSampleRate)
{
    setSampleRate(initialSampleRate);
}

void SynthEngine::setSampleRate(double newSampleRate)
{
    sampleRate = validSampleRate(newSampleRate);
    noise.setSampleRate(sampleRate);
    impulse.setSampleRate(sampleRate);
    fm.setSampleRate(sampleRate);
    waveshape.setSampleRate(sampleRate);
    additive.setSampleRate(sampleRate);
    air.setSampleRate(sampleRate);
    click.setSampleRate(sampleRate);
}

void SynthEngine::setType(SynthType newType)
{
    type = newType;
}

void SynthEngine::setGain(float linear)
{
    gain = linear > 0.0f ? linear : 0.0f;
}

void SynthEngine::setDecayRate(float rate)
{
    noise.setDecayRate(rate);
    fm.setDecayRate(rate);
    waveshape.setDecayRate(rate);
    additive.setDecayRate(rate);
    air.setDecayRate(rate);
    click.setDecayRate(rate);
}

void SynthEngine::setNoiseColor(NoiseColor color) { noise.setColor(color); }
void SynthEngine::setNoiseDuration(float ms) { noise.setDuration(ms); }
void SynthEngine::setImpulseFrequency(float hz) { impulse.setFrequency(hz); }
void SynthEngine::setImpulseResonance(float resonance) { impulse.setResonance(resonance); }
void SynthEngine::setImpulseFilterType(ImpulseFilterType filterType) { impulse.setFilterType(filterType); }
void SynthEngine::setImpulseDecayMs(float ms) { impulse.setDecayMs(ms); }
void SynthEngine::setFmCarrierFrequency(float hz) { fm.setCarrierFrequency(hz); }
void SynthEngine::setFmRatio(float ratio) { fm.setRatio(ratio); }
void SynthEngine::setFmIndex(float index) { fm.setIndex(index); }
void SynthEngine::setFmDuration(float ms) { fm.setDuration(ms); }
void SynthEngine::setWaveshapeDrive(float drive) { waveshape.setDrive(drive); }
void SynthEngine::setWaveshapeTone(float tone) { waveshape.setTone(tone); }
void SynthEngine::setWaveshapeMode(WaveshapeMode mode) { waveshape.setMode(mode); }
void SynthEngine::setWaveshapeDuration(float ms) { waveshape.setDuration(ms); }
void SynthEngine::setWaveshapeFrequency(float hz) { waveshape.setFrequency(hz); }
void SynthEngine::setAdditiveFundamental(float hz) { additive.setFundamental(hz); }
void SynthEngine::setAdditiveNumHarmonics(std::size_t count) { additive.setNumHarmonics(count); }
void SynthEngine::setAdditiveHarmonicDecay(float decay) { additive.setHarmonicDecay(decay); }
void SynthEngine::setAdditiveBrightness(float brightness) { additive.setBrightness(brightness); }
void SynthEngine::setAdditiveInharmonicity(float inharmonicity) { additive.setInharmonicity(inharmonicity); }
void SynthEngine::setAdditiveDuration(float ms) { additive.setDuration(ms); }
void SynthEngine::setAirCenterFrequency(float hz) { air.setCenterFrequency(hz); }
void SynthEngine::setAirBandwidth(float bandwidth) { air.setBandwidth(bandwidth); }
void SynthEngine::setAirDuration(float ms) { air.setDuration(ms); }
void SynthEngine::setClickPitch(float hz) { click.setPitch(hz); }
void SynthEngine::setClickSweep(float sweep) { click.setSweep(sweep); }
void SynthEngine::setClickDuration(float ms) { click.setDuration(ms); }

void SynthEngine::trigger()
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

void SynthEngine::reset()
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

void SynthEngine::triggerSelected()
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

std::size_t SynthEngine::soundLengthSamples(SynthType generator) const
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

} // namespace velmora::orlune::dsp
