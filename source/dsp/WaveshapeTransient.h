#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora::orlune::dsp
{
/** Shaping curve of the waveshape transient. Any other stored value outputs silence. */
enum class WaveshapeMode : std::int32_t
{
    Tanh = 0,
    SoftClip = 1,
    HardClip = 2,
    Fold = 3
};

/** A short mix of noise and a sine tone, coloured by a tone control and driven
    into a waveshaping curve under an exponential envelope. */
class WaveshapeTransient
{
public:
    explicit WaveshapeTransient (double initialSampleRate);

    void setSampleRate (double newSampleRate);
    /** Gain into the shaper, clamped to [1, 20]. */
    void setDrive (float d);
    /** Clamped to [0, 1]: 0 is dark filtered noise, 1 bright noise plus tone. */
    void setTone (float t);
    void setMode (WaveshapeMode newMode);
    /** Sine frequency, clamped to [50, 2000] Hz. */
    void setFrequency (float hz);
    /** Clamped to [5, 200] ms. */
    void setDuration (float ms);
    /** Clamped to [0, 1]; larger values decay more slowly. */
    void setDecayRate (float rate);
    void updateDurationSamples();

    /** Restarts the sound; the noise continues from a newly advanced seed. */
    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    float generateNoise();
    float generatePitched();
    static float softClip (float v);
    static float waveFold (float v);

    double getSampleRate() const { return sampleRate; }
    float getDrive() const { return drive; }
    float getTone() const { return tone; }
    WaveshapeMode getMode() const { return mode; }
    float getDurationMs() const { return durationMs; }
    float getDecayRate() const { return decayRate; }
    float getFrequency() const { return frequency; }
    std::size_t getDurationSamples() const { return durationSamples; }

private:
    double sampleRate = 44100.0;
    float drive = 4.0f;
    float tone = 0.5f;
    WaveshapeMode mode = WaveshapeMode::Tanh;
    float durationMs = 30.0f;
    float decayRate = 0.5f;
    bool active = false;
    std::size_t position = 0;
    std::size_t durationSamples = 0;
    std::uint32_t noiseState = 0x12345678u;
    float pitchPhase = 0.0f;
    float frequency = 200.0f;
    float toneState = 0.0f;

    float pitchIncrement = 0.0f;
    /** The decay exponent per sample, worked out when the decay or the length changes. */
    float decayStep = 0.0f;

    float shape (float v) const;
    void updatePitchIncrement();
    void updateDecayStep();
};
} // namespace velmora::orlune::dsp
