#pragma once

#include "dsp/generators/GeneratorMath.h"
#include "dsp/generators/MotionSetting.h"
#include "dsp/generators/OneShot.h"

#include <array>
#include <cstdint>

namespace velmora::orlune::dsp
{
namespace ranges
{
constexpr ValueRange airFrequency { 100.0f, 8000.0f }; // Hz
constexpr ValueRange airBandwidth { 0.0f, 1.0f };
} // namespace ranges

/** A burst of white noise through a resonant band-pass filter.
    Also named "Air": its engine choice (SynthType::Air), label and synth engine setters (setAir…). */
class FilteredNoiseTransient : public OneShot<FilteredNoiseTransient>
{
public:
    static constexpr ValueRange durationRange { 10.0f, 500.0f }; // ms
    static constexpr ValueRange decayRange { 0.0f, 1.0f };
    /** Its settings as the block record holds them, in the units its setters take. */
    struct Settings
    {
        float airFrequency = 0.0f, airBandwidth = 0.0f;
    };
    /** Slot A moves the centre frequency, slot B the bandwidth. */
    static constexpr std::array<MotionSetting<FilteredNoiseTransient, Settings>, 2> motionSettings()
    {
        return { { { &Settings::airFrequency, ranges::airFrequency, &FilteredNoiseTransient::setCenterFrequency },
                   { &Settings::airBandwidth, ranges::airBandwidth, &FilteredNoiseTransient::setBandwidth } } };
    }

    explicit FilteredNoiseTransient (double initialSampleRate);

    float process();

    /** Clamped to [100, 8000] Hz. */
    void setCenterFrequency (float hz);
    /** Clamped to [0, 1]: 0 is narrow (Q 8), 1 wide (Q 0.5). */
    void setBandwidth (float bw);
    void recalculateCoefficients();

    float generateNoise();
    float filter (float x);
    void resetFilter();

    float getCenterFrequency() const { return centerFrequency; }
    float getBandwidth() const { return bandwidth; }

private:
    friend class OneShot<FilteredNoiseTransient>;

    float centerFrequency = 2000.0f;
    float bandwidth = 0.5f;
    std::uint32_t noiseState = 0xCAFEBABEu;
    float coeffB0 = 0.0f;
    float coeffB1 = 0.0f;
    float coeffB2 = 0.0f;
    float coeffA1 = 0.0f;
    float coeffA2 = 0.0f;
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;

    /** exp(−t × (6 − 4 × decayRate)). */
    DecayingExponential envelope;

    void sampleRateChanged() { recalculateCoefficients(); }
    /** Clears the filter and advances the noise seed. */
    void startSound();
    void clearSound() { resetFilter(); }
    void updateEnvelopes();
    float renderSample();
};
} // namespace velmora::orlune::dsp
