#pragma once

// The MotionLfo as first written: every formula evaluated literally, per sample, with nothing
// cached. Kept as the reference the optimised class is checked against.

#include "ReferenceLfo.h"
#include "dsp/MotionLfo.h"
#include <algorithm>
#include <cmath>

namespace velmora::orlune::test
{
using namespace dsp;

// An Lfo running at a tempo-synced rate, with an on/off switch and a depth, and
// the operations that turn its output into a modulated parameter value.
class ReferenceMotionLfo
{
public:
    explicit ReferenceMotionLfo (double sampleRate);

    void setSampleRate (double sampleRate);
    void setShape (LfoShape shape);
    void reset();

    void setEnabled (bool shouldBeEnabled);
    void setDepth (float newDepth);
    void setTempoDivision (TempoSyncDivision newDivision);
    void setBpm (float newBpm);

    static float beatsForDivision (TempoSyncDivision division);
    void updateFrequency();

    float process();
    float modulationWithEnvelope (float envelope);
    float modulateWithEnvelope (float base, float min, float max, float envelope);

    // What the engine calls: the value at the current phase without advancing, and the advance.
    float currentModulation (float envelope) const
    {
        return ReferenceMotionLfo (*this).modulationWithEnvelope (envelope);
    }
    float currentModulated (float base, float min, float max, float envelope) const
    {
        return ReferenceMotionLfo (*this).modulateWithEnvelope (base, min, max, envelope);
    }
    void advance() { process(); }

    bool isEnabled() const { return enabled; }
    float getDepth() const { return depth; }
    TempoSyncDivision getTempoDivision() const { return division; }
    float getBpm() const { return bpm; }
    const ReferenceLfo& getLfo() const { return lfo; }

private:
    ReferenceLfo lfo;
    bool enabled = false;
    float depth = 0.5f;
    TempoSyncDivision division = TempoSyncDivision::Eighth;
    float bpm = 120.0f;
};

namespace referencemotionlfo
{
inline constexpr float minimumBpm = 20.0f;
inline constexpr float maximumBpm = 300.0f;
inline constexpr float fallbackBpm = 120.0f;
} // namespace referencemotionlfo

inline ReferenceMotionLfo::ReferenceMotionLfo (double sampleRate) : lfo (sampleRate) { updateFrequency(); }

inline void ReferenceMotionLfo::setSampleRate (double sampleRate) { lfo.setSampleRate (sampleRate); }

inline void ReferenceMotionLfo::setShape (LfoShape shape) { lfo.setShape (shape); }

inline void ReferenceMotionLfo::reset() { lfo.reset(); }

inline void ReferenceMotionLfo::setEnabled (bool shouldBeEnabled) { enabled = shouldBeEnabled; }

inline void ReferenceMotionLfo::setDepth (float newDepth)
{
    // Written so that NaN also ends up at 0.
    depth = newDepth > 0.0f ? std::min (newDepth, 1.0f) : 0.0f;
}

inline void ReferenceMotionLfo::setTempoDivision (TempoSyncDivision newDivision)
{
    division = newDivision;
    updateFrequency();
}

inline void ReferenceMotionLfo::setBpm (float newBpm)
{
    // A NaN tempo carries no information; run at the default tempo instead of
    // letting it reach the phase. Infinite tempos clamp like any other.
    bpm = std::isnan (newBpm) ? referencemotionlfo::fallbackBpm
                              : std::clamp (newBpm, referencemotionlfo::minimumBpm, referencemotionlfo::maximumBpm);
    updateFrequency();
}

inline float ReferenceMotionLfo::beatsForDivision (TempoSyncDivision division)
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
    return 0.5f;
}

inline void ReferenceMotionLfo::updateFrequency() { lfo.setFrequency (bpm / 60.0f / beatsForDivision (division)); }

inline float ReferenceMotionLfo::process()
{
    if (! enabled)
        return 0.0f;
    return lfo.process() * depth;
}

inline float ReferenceMotionLfo::modulationWithEnvelope (float envelope)
{
    if (! enabled)
        return 0.0f;

    const float v = lfo.process() * depth;
    if (envelope < 0.0f)
        return v * 0.0f;
    if (envelope > 1.0f)
        return v;
    return v * envelope;
}

inline float ReferenceMotionLfo::modulateWithEnvelope (float base, float min, float max, float envelope)
{
    if (! enabled)
        return base;

    const float r = base + modulationWithEnvelope (envelope) * (max - min);
    return std::clamp (r, min, max);
}
} // namespace velmora::orlune::test
