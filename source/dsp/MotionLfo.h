#pragma once

#include "dsp/Lfo.h"

#include <algorithm>

namespace velmora::orlune::dsp
{

/** Note length of one LFO cycle. The value is the option index of a lane's rate
    parameter. */
enum class TempoSyncDivision : int
{
    FourBars = 0,
    TwoBars = 1,
    OneBar = 2,
    Half = 3,
    Quarter = 4,
    Eighth = 5,
    Sixteenth = 6,
    ThirtySecond = 7,
    QuarterTriplet = 8,
    EighthTriplet = 9,
    SixteenthTriplet = 10,
    DottedQuarter = 11,
    DottedEighth = 12
};

/** Converts an option index into a division; anything outside 0..12 gives Eighth. */
TempoSyncDivision tempoSyncDivisionFromIndex (int index);

/** An Lfo running at a tempo-synced rate, with an on/off switch and a depth, and
    the operations that turn its output into a modulated parameter value. */
class MotionLfo
{
public:
    explicit MotionLfo (double sampleRate);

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

    /** The two halves of modulationWithEnvelope and modulateWithEnvelope: the value at the current
        phase, and the step to the next sample. A caller that needs the value only now and then
        reads it when needed and advances every sample. */
    float currentModulation (float envelope) const;
    float currentModulated (float base, float min, float max, float envelope) const;
    void advance();

    bool isEnabled() const { return enabled; }
    float getDepth() const { return depth; }
    TempoSyncDivision getTempoDivision() const { return division; }
    float getBpm() const { return bpm; }
    const Lfo& getLfo() const { return lfo; }

private:
    Lfo lfo;
    bool enabled = false;
    float depth = 0.5f;
    TempoSyncDivision division = TempoSyncDivision::Eighth;
    float bpm = 120.0f;
};

// The per-sample functions are defined here so that the engine's sample loop can
// inline them (a lane that is off then costs one test).

inline float MotionLfo::process()
{
    if (! enabled)
        return 0.0f;
    return lfo.process() * depth;
}

inline float MotionLfo::currentModulation (float envelope) const
{
    if (! enabled)
        return 0.0f;

    const float v = lfo.calculateOutput() * depth;
    if (envelope < 0.0f)
        return v * 0.0f;
    if (envelope > 1.0f)
        return v;
    return v * envelope;
}

inline float MotionLfo::currentModulated (float base, float min, float max, float envelope) const
{
    if (! enabled)
        return base;

    const float r = base + currentModulation (envelope) * (max - min);
    return std::clamp (r, min, max);
}

inline void MotionLfo::advance()
{
    if (enabled)
        lfo.advance();
}

inline float MotionLfo::modulationWithEnvelope (float envelope)
{
    const float value = currentModulation (envelope);
    advance();
    return value;
}

inline float MotionLfo::modulateWithEnvelope (float base, float min, float max, float envelope)
{
    const float value = currentModulated (base, min, max, envelope);
    advance();
    return value;
}

} // namespace velmora::orlune::dsp
