#pragma once

#include "dsp/generators/GeneratorMath.h"
#include "dsp/generators/MotionSetting.h"
#include "dsp/generators/OneShot.h"

#include <array>

namespace velmora::orlune::dsp
{
namespace ranges
{
constexpr ValueRange clickPitch { 50.0f, 500.0f }; // Hz
constexpr ValueRange clickSweep { 0.0f, 1.0f };
} // namespace ranges

/** A sine blip whose pitch drops quickly from a raised start to its base pitch. */
class ClickTransient : public OneShot<ClickTransient>
{
public:
    static constexpr ValueRange durationRange { 5.0f, 100.0f }; // ms
    static constexpr ValueRange decayRange { 0.0f, 1.0f };
    /** Its settings as the block record holds them, in the units its setters take. */
    struct Settings
    {
        float clickPitch = 0.0f, clickSweep = 0.0f;
    };
    /** Slot A moves the pitch, slot B the sweep. */
    static constexpr std::array<MotionSetting<ClickTransient, Settings>, 2> motionSettings()
    {
        return { { { &Settings::clickPitch, ranges::clickPitch, &ClickTransient::setPitch },
                   { &Settings::clickSweep, ranges::clickSweep, &ClickTransient::setSweep } } };
    }

    explicit ClickTransient (double initialSampleRate);

    float process();

    /** Base frequency, clamped to [50, 500] Hz. */
    void setPitch (float hz);
    /** Clamped to [0, 1]: how far above the base pitch the blip starts (up to 5×). */
    void setSweep (float s);

    float getPitch() const { return pitch; }
    float getSweep() const { return sweep; }

private:
    friend class OneShot<ClickTransient>;

    float pitch = 150.0f;
    float sweep = 0.5f;
    float phase = 0.0f;

    /** exp(−8t) of the pitch drop and the level exp(−t × ((1 − decayRate) × 8 + 4)). */
    DecayingExponential sweepEnvelope;
    DecayingExponential levelEnvelope;

    void startSound() { clearSound(); }
    void clearSound() { phase = 0.0f; }
    void updateEnvelopes();
    float renderSample();
};
} // namespace velmora::orlune::dsp
