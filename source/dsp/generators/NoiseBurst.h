#pragma once

#include "dsp/generators/GeneratorMath.h"
#include "dsp/generators/MotionSetting.h"
#include "dsp/generators/OneShot.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora::orlune::dsp
{
namespace ranges
{
constexpr ValueRange noiseDuration { 5.0f, 500.0f }; // ms
} // namespace ranges

/** Spectrum of the noise burst. Any other stored value makes the burst silent. */
enum class NoiseColor : std::int32_t
{
    White = 0,
    Pink = 1,
    Brown = 2
};

/** Envelope of the noise burst. Any other stored value gives silence. */
enum class NoiseEnvelopeShape : std::int32_t
{
    Exponential = 0,
    Linear = 1
};

/** A burst of white, pink or brown noise of fixed length under a decaying envelope. */
class NoiseBurst : public OneShot<NoiseBurst>
{
public:
    static constexpr ValueRange durationRange { 1.0f, 500.0f }; // ms
    static constexpr ValueRange decayRange { 0.1f, 1.0f };
    /** Its settings as the block record holds them, in the units its setters take. */
    struct Settings
    {
        float noiseDuration = 0.0f;
    };
    /** Slot A moves the duration; slot B nothing. */
    static constexpr std::array<MotionSetting<NoiseBurst, Settings>, 1> motionSettings()
    {
        return { { { &Settings::noiseDuration, ranges::noiseDuration, &NoiseBurst::setDuration } } };
    }

    explicit NoiseBurst (double initialSampleRate);

    float process();

    void setColor (NoiseColor newColor);
    void setEnvelopeShape (NoiseEnvelopeShape newShape);

    /** The envelope at the current position. */
    float calculateEnvelope() const;
    float nextRandom();
    float generateWhite();
    float generatePink();
    float generateBrown();

    NoiseColor getColor() const { return color; }
    NoiseEnvelopeShape getEnvelopeShape() const { return envelopeShape; }

private:
    friend class OneShot<NoiseBurst>;

    NoiseColor color = NoiseColor::White;
    NoiseEnvelopeShape envelopeShape = NoiseEnvelopeShape::Exponential;
    float pinkRow0 = 0.0f;
    float pinkRow1 = 0.0f;
    float pinkRow2 = 0.0f;
    float brownState = 0.0f;
    std::uint32_t randomState = 12345u;
    /** The exponential envelope exp(−t × k) and its value at the current sample. */
    DecayingExponential exponentialEnvelope;
    float exponentialValue = 1.0f;

    /** The random state carries on, so consecutive bursts differ. */
    void startSound() { clearSound(); }
    void clearSound();
    void updateEnvelopes();
    float renderSample();
};
} // namespace velmora::orlune::dsp
