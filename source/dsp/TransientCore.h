#pragma once

namespace velmora::orlune::dsp
{

// Transient detector and shaper for one channel.
//
// Two pairs of peak followers run on a detector signal. The attack pair (fast
// and slow attack, shared release) measures how far the level is rising; the
// sustain pair (fast and slow release, shared attack) measures how far it is
// falling. The input is scaled by an attack gain weighted by the rise amount
// and a sustain gain weighted by the decay amount.
class TransientCore
{
public:
    explicit TransientCore(double sampleRate);

    void setSampleRate(double newSampleRate);
    void updateCoefficients();

    void setAttackGain(float dB);
    void setSustainGain(float dB);
    void setFastAttack(float ms);
    void setSlowAttack(float ms);

    // Advances the followers with |detector| and returns the shaped input.
    float processWithDetector(float input, float detector);
    float process(float x);

    // Relative rise (fast over slow attack follower) and fall (slow over fast
    // sustain follower), each limited to [0, 1], as of the last sample.
    float getAttackEnvelope() const { return attackAmount; }
    float getSustainEnvelope() const { return sustainAmount; }
    bool isTransientDetected() const { return transientDetected; }

    void reset();

    float getAttackGainDb() const { return attackGainDb; }
    float getSustainGainDb() const { return sustainGainDb; }
    float getFastAttackMs() const { return fastAttackMs; }
    float getSlowAttackMs() const { return slowAttackMs; }
    float getFastAttackCoeff() const { return fastAttackCoeff; }
    float getSlowAttackCoeff() const { return slowAttackCoeff; }
    float getReleaseCoeff() const { return releaseCoeff; }
    float getSustainAttackCoeff() const { return sustainAttackCoeff; }
    float getSustainFastReleaseCoeff() const { return sustainFastReleaseCoeff; }
    float getSustainSlowReleaseCoeff() const { return sustainSlowReleaseCoeff; }

private:
    float coefficientFor(float ms) const;

    double sampleRate = 44100.0;
    float fastEnvelope = 0.0f;
    float slowEnvelope = 0.0f;
    float fastAttackCoeff = 0.0f;
    float slowAttackCoeff = 0.0f;
    float releaseCoeff = 0.0f;
    float sustainFastEnvelope = 0.0f;
    float sustainSlowEnvelope = 0.0f;
    float sustainAttackCoeff = 0.0f;
    float sustainFastReleaseCoeff = 0.0f;
    float sustainSlowReleaseCoeff = 0.0f;
    float attackGainDb = 0.0f;
    float sustainGainDb = 0.0f;
    float attackGainLinear = 1.0f;
    float sustainGainLinear = 1.0f;
    float fastAttackMs = 0.1f;
    float slowAttackMs = 15.0f;
    float releaseMs = 20.0f;
    float sustainAttackMs = 0.1f;
    float sustainFastReleaseMs = 50.0f;
    float sustainSlowReleaseMs = 300.0f;
    float previousDifference = 0.0f;
    bool transientDetected = false;
    float attackAmount = 0.0f;
    float sustainAmount = 0.0f;
};

} // namespace velmora::orlune::dsp
