#pragma once

#include "dsp/generators/MotionSetting.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmora::orlune::dsp
{
namespace ranges
{
constexpr ValueRange impulseFrequency { 100.0f, 10000.0f }; // Hz
constexpr ValueRange impulseResonance { 0.0f, 0.995f };
} // namespace ranges

/** Which output of the state-variable filter is heard. Any other stored value outputs silence. */
enum class ImpulseFilterType : std::int32_t
{
    Lowpass = 0,
    Bandpass = 1,
    Highpass = 2
};

/** A single-sample impulse exciting a resonant state-variable filter (Chamberlin
    topology) that rings until its energy has died away or a time cap is reached: not a one-shot of
    set length, so it keeps its own position and activity. */
class FilteredImpulse
{
public:
    /** Its settings as the block record holds them, in the units its setters take. */
    struct Settings
    {
        float impulseFrequency = 0.0f, impulseResonance = 0.0f;
    };
    /** Slot A moves the frequency, slot B the resonance. */
    static constexpr std::array<MotionSetting<FilteredImpulse, Settings>, 2> motionSettings()
    {
        return { { { &Settings::impulseFrequency, ranges::impulseFrequency, &FilteredImpulse::setFrequency },
                   { &Settings::impulseResonance, ranges::impulseResonance, &FilteredImpulse::setResonance } } };
    }

    explicit FilteredImpulse (double initialSampleRate);

    /** Also restores the ring-length cap to two seconds. */
    void setSampleRate (double newSampleRate);
    /** Clamped to [100, 10000] Hz. */
    void setFrequency (float hz);
    /** Clamped to [0, 0.99]. */
    void setResonance (float r);
    void setFilterType (ImpulseFilterType type);
    /** Sets the ring-length cap: 1 ms to 10 s. */
    void setDecayMs (float ms);

    /** Adds a new impulse to whatever the filter still holds. */
    void trigger();
    void reset();
    float process();
    bool isActive() const { return active; }

    double getSampleRate() const { return sampleRate; }
    float getFrequency() const { return frequency; }
    float getResonance() const { return resonance; }
    ImpulseFilterType getFilterType() const { return filterType; }
    std::size_t getMaxSamples() const { return maxSamples; }
    /** How many samples a sound triggered from silence with the current settings rings for. */
    std::size_t soundLengthSamples() const;

private:
    double sampleRate = 44100.0;
    float frequency = 1000.0f;
    float resonance = 0.5f;
    ImpulseFilterType filterType = ImpulseFilterType::Bandpass;
    float low = 0.0f;
    float band = 0.0f;
    float high = 0.0f;
    bool active = false;
    std::size_t position = 0;
    bool impulsePending = false;
    std::size_t maxSamples = 0;
    float silenceThreshold = 0.00001f;
    /** The recursion's damping and frequency coefficients, from the settings. */
    float dampingCoefficient = 0.0f;
    float frequencyCoefficient = 0.0f;

    float selectedOutput() const;
    void updateCoefficients();
};
} // namespace velmora::orlune::dsp
