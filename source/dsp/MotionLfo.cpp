/*
 * Wraps an Lfo whose frequency follows a tempo and a note division, with an on/off switch and a
 * depth kept in [0, 1]. Setting the tempo or the division recomputes the frequency through
 * updateFrequency(), so the wrapped Lfo runs at bpm / 60 divided by the division's length in
 * beats.
 */
#include "dsp/MotionLfo.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::dsp
{

namespace
{
constexpr float minimumBpm = 20.0f;
constexpr float maximumBpm = 300.0f;
constexpr float fallbackBpm = 120.0f;
} // namespace

TempoSyncDivision tempoSyncDivisionFromIndex (int index)
{
    if (index >= 0 && index <= 12)
        return static_cast<TempoSyncDivision> (index);
    return TempoSyncDivision::Eighth;
}

// Sets the Lfo to the default tempo and division (4 Hz) at once instead of leaving it at its own
// default frequency.
MotionLfo::MotionLfo (double sampleRate) : lfo (sampleRate) { updateFrequency(); }

// The Lfo recomputes its phase increment from the frequency it already has.
void MotionLfo::setSampleRate (double sampleRate) { lfo.setSampleRate (sampleRate); }

void MotionLfo::setShape (LfoShape shape) { lfo.setShape (shape); }

void MotionLfo::reset() { lfo.reset(); }

void MotionLfo::setEnabled (bool shouldBeEnabled) { enabled = shouldBeEnabled; }

void MotionLfo::setDepth (float newDepth)
{
    // Written so that NaN also ends up at 0.
    depth = newDepth > 0.0f ? std::min (newDepth, 1.0f) : 0.0f;
}

void MotionLfo::setTempoDivision (TempoSyncDivision newDivision)
{
    division = newDivision;
    updateFrequency();
}

void MotionLfo::setBpm (float newBpm)
{
    // A NaN tempo carries no information; run at the default tempo instead of
    // letting it reach the phase. Infinite tempos clamp like any other.
    bpm = std::isnan (newBpm) ? fallbackBpm : std::clamp (newBpm, minimumBpm, maximumBpm);
    updateFrequency();
}

float MotionLfo::beatsForDivision (TempoSyncDivision division)
{
    switch (division)
    {
        case TempoSyncDivision::FourBars: return 16.0f;
        case TempoSyncDivision::TwoBars: return 8.0f;
        case TempoSyncDivision::OneBar: return 4.0f;
        case TempoSyncDivision::Half: return 2.0f;
        case TempoSyncDivision::Quarter: return 1.0f;
        case TempoSyncDivision::Eighth: return 0.5f;
        case TempoSyncDivision::Sixteenth: return 0.25f;
        case TempoSyncDivision::ThirtySecond: return 0.125f;
        case TempoSyncDivision::QuarterTriplet: return 2.0f / 3.0f;
        case TempoSyncDivision::EighthTriplet: return 1.0f / 3.0f;
        case TempoSyncDivision::SixteenthTriplet: return 1.0f / 6.0f;
        case TempoSyncDivision::DottedQuarter: return 1.5f;
        case TempoSyncDivision::DottedEighth: return 0.75f;
    }
    // Reached only for a stored value outside the enumerators, which is then timed like an eighth.
    return 0.5f;
}

// At 120 BPM an eighth (0.5 beat) gives 2 / 0.5 = 4 Hz. The clamped tempo keeps the rate between
// 20 / 60 / 16 ≈ 0.021 Hz and 300 / 60 / 0.125 = 40 Hz.
void MotionLfo::updateFrequency() { lfo.setFrequency (bpm / 60.0f / beatsForDivision (division)); }

} // namespace velmora::orlune::dsp
