#pragma once

#include "dsp/generators/GeneratorMath.h"
#include "dsp/generators/MotionSetting.h"
#include "dsp/generators/OneShot.h"

#include <array>

namespace velmora::orlune::dsp
{
namespace ranges
{
constexpr ValueRange fmRatio { 0.5f, 16.0f };
constexpr ValueRange fmIndex { 0.0f, 10.0f };
} // namespace ranges

/** A two-operator phase-modulation blip: a sine carrier whose phase is modulated
    by a sine at a frequency ratio, with separate decays for level and depth.

    The phase increments are computed in the setters, both envelopes run as
    double-precision geometric sequences and the sines use fastSin. */
class FmTransient : public OneShot<FmTransient>
{
public:
    static constexpr ValueRange durationRange { 10.0f, 200.0f }; // ms
    static constexpr ValueRange decayRange { 0.0f, 1.0f };
    /** Its settings as the block record holds them, in the units its setters take. */
    struct Settings
    {
        float fmRatio = 0.0f, fmIndex = 0.0f;
    };
    /** Slot A moves the ratio, slot B the index. */
    static constexpr std::array<MotionSetting<FmTransient, Settings>, 2> motionSettings()
    {
        return { { { &Settings::fmRatio, ranges::fmRatio, &FmTransient::setRatio },
                   { &Settings::fmIndex, ranges::fmIndex, &FmTransient::setIndex } } };
    }

    explicit FmTransient (double initialSampleRate);

    float process();

    /** Clamped to [50, 2000] Hz. */
    void setCarrierFrequency (float hz);
    /** Modulator / carrier frequency, clamped to [0.5, 16]. */
    void setRatio (float r);
    /** Peak modulation depth in radians, clamped to [0, 10]. */
    void setIndex (float i);

    float getCarrierFrequency() const { return carrierFrequency; }
    float getRatio() const { return ratio; }
    float getIndex() const { return index; }

private:
    friend class OneShot<FmTransient>;

    float carrierFrequency = 440.0f;
    float ratio = 2.0f;
    float index = 3.0f;
    float carrierPhase = 0.0f;
    float modulatorPhase = 0.0f;

    float carrierIncrement = 0.0f;
    float modulatorIncrement = 0.0f;
    /** exp(−t × k) and exp(−t × (k + 3)) with k = 8 − 6 × decayRate. */
    DecayingExponential levelEnvelope;
    DecayingExponential modulationEnvelope;

    void sampleRateChanged() { updateIncrements(); }
    void startSound() { clearSound(); }
    void clearSound();
    void updateIncrements();
    void updateEnvelopes();
    float renderSample();
};
} // namespace velmora::orlune::dsp
