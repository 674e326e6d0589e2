#pragma once

#include "dsp/generators/MotionSetting.h"
#include "dsp/generators/OneShot.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora::orlune::dsp
{
namespace ranges
{
constexpr ValueRange waveshapeDrive { 1.0f, 20.0f };
constexpr ValueRange waveshapeTone { 0.0f, 1.0f };
} // namespace ranges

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
class WaveshapeTransient : public OneShot<WaveshapeTransient>
{
public:
    static constexpr ValueRange durationRange { 5.0f, 200.0f }; // ms
    static constexpr ValueRange decayRange { 0.0f, 1.0f };
    /** Its settings as the block record holds them, in the units its setters take. */
    struct Settings
    {
        float waveshapeDrive = 0.0f, waveshapeTone = 0.0f;
    };
    /** Slot A moves the drive, slot B the tone. */
    static constexpr std::array<MotionSetting<WaveshapeTransient, Settings>, 2> motionSettings()
    {
        return { { { &Settings::waveshapeDrive, ranges::waveshapeDrive, &WaveshapeTransient::setDrive },
                   { &Settings::waveshapeTone, ranges::waveshapeTone, &WaveshapeTransient::setTone } } };
    }

    explicit WaveshapeTransient (double initialSampleRate);

    float process();

    /** Gain into the shaper, clamped to [1, 20]. */
    void setDrive (float d);
    /** Clamped to [0, 1]: 0 is dark filtered noise, 1 bright noise plus tone. */
    void setTone (float t);
    void setMode (WaveshapeMode newMode);
    /** Sine frequency, clamped to [50, 2000] Hz. */
    void setFrequency (float hz);

    float generateNoise();
    float generatePitched();
    static float softClip (float v);
    static float waveFold (float v);

    float getDrive() const { return drive; }
    float getTone() const { return tone; }
    WaveshapeMode getMode() const { return mode; }
    float getFrequency() const { return frequency; }

private:
    friend class OneShot<WaveshapeTransient>;

    float drive = 4.0f;
    float tone = 0.5f;
    WaveshapeMode mode = WaveshapeMode::Tanh;
    std::uint32_t noiseState = 0x12345678u;
    float pitchPhase = 0.0f;
    float frequency = 200.0f;
    float toneState = 0.0f;

    float pitchIncrement = 0.0f;
    /** The decay exponent per sample, worked out when the decay or the length changes. */
    float decayStep = 0.0f;

    float shape (float v) const;
    void sampleRateChanged() { updatePitchIncrement(); }
    /** The noise continues from a newly advanced seed. */
    void startSound();
    void clearSound();
    void updatePitchIncrement();
    void updateEnvelopes();
    float renderSample();
};
} // namespace velmora::orlune::dsp
