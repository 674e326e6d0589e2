#pragma once

namespace velmora::orlune::dsp
{

/** Glides a value that changes once per block from its old to its new setting over a fixed number
    of samples, so that moving a gain or the mix never steps the signal. The first setting after
    construction or reset is taken at once. */
class ParameterRamp
{
public:
    /** Glides started later take this many samples (at least 1). */
    void setLength (int samples);
    /** Starts a glide from the current value, or takes the value at once when there is none yet. */
    void setTarget (float target);
    /** Forgets the current value: the next setting is taken at once. */
    void reset();

    bool isGliding() const { return remaining > 0; }
    float getCurrent() const { return current; }
    /** One sample on; a glide ends exactly on its target. */
    float next();

private:
    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int remaining = 0;
    int length = 1;
    bool hasValue = false;
};

inline float ParameterRamp::next()
{
    if (remaining > 0)
        current = --remaining == 0 ? target : current + step;
    return current;
}

} // namespace velmora::orlune::dsp
