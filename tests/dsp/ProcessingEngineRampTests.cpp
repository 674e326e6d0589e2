// A host's change of a gain or the mix glides instead of stepping the signal at the block edge.

#include "support/ProcessingEngineTestSupport.h"

#include <functional>
#include <string>

namespace velmora::orlune::test
{

namespace
{

constexpr int rampSamples = 960; // 20 ms at 48 kHz
constexpr int blockSize = 256;
constexpr float pi = 3.14159265358979f;
constexpr int changeAt = 40 * blockSize;
constexpr int totalSamples = changeAt + 8 * blockSize;

/** A 150 Hz tone whose level swells and fades five times a second, so attack and sustain shaping
    act all the time; with a hit, it starts with a short burst 4 ms before the change so that a
    resonant synthesized layer rings across it. */
SignalBuffer testSignal (bool withHit)
{
    SignalBuffer buffer (2, totalSamples);
    const int hitAt = changeAt - 192;
    for (int n = 0; n < totalSamples; ++n)
    {
        const float t = static_cast<float> (n) / static_cast<float> (engineTestRate);
        const float swell = 0.5f - 0.3f * std::cos (2.0f * pi * 5.0f * t);
        float x = swell * std::sin (2.0f * pi * 150.0f * t);
        if (withHit && n >= hitAt && n < hitAt + 48)
            x += 0.9f * (((n - hitAt) % 2) == 0 ? 1.0f : -1.0f);
        buffer.setSample (0, n, x);
        buffer.setSample (1, n, x);
    }
    return buffer;
}

/** The output of the settings before and after the change, in blocks as a host plays them. */
std::vector<float> render (const EngineSettings& before, const EngineSettings& after, bool withHit)
{
    auto engine = preparedEngine (2);
    auto buffer = testSignal (withHit);
    forEachBlock (totalSamples, { blockSize },
                  [&] (int start, int length)
                  {
                      SignalBuffer block (buffer.getArrayOfWritePointers(), 2, start, length);
                      processBlock (engine, block, start < changeAt ? before : after);
                  });
    const float* left = buffer.getReadPointer (0);
    return { left, left + totalSamples };
}

/** The largest step from one sample to the next around the change. */
float largestJump (const std::vector<float>& output)
{
    float largest = 0.0f;
    for (int n = changeAt - 8; n < changeAt + rampSamples + 64; ++n)
        largest = std::max (largest, std::abs (output[static_cast<size_t> (n)] - output[static_cast<size_t> (n - 1)]));
    return largest;
}

struct ParameterStep
{
    std::string name;
    std::function<void (EngineSettings&, bool after)> set;
    bool withHit = false;
};

} // namespace

TEST (ProcessingEngineRamps, AChangeOfAGainOrTheMixStepsTheSignalNoMoreThanItsOwnMotion)
{
    const std::vector<ParameterStep> steps {
        { "attack", [] (EngineSettings& s, bool after) { s.attack = after ? 15.0f : -15.0f; } },
        { "sustain", [] (EngineSettings& s, bool after) { s.sustain = after ? 24.0f : -24.0f; } },
        { "body gain", [] (EngineSettings& s, bool after) { s.bodyGain = after ? 3.98f : 0.1f; } },
        { "body tilt", [] (EngineSettings& s, bool after) { s.bodyTilt = after ? 12.0f : -12.0f; } },
        { "mix",
          [] (EngineSettings& s, bool after)
          {
              s.bodyGain = 3.0f;
              s.dryWet = after ? 1.0f : 0.0f;
          } },
        { "output gain", [] (EngineSettings& s, bool after) { s.outputGain = after ? 3.98f : 0.1f; } },
        { "synth level", [] (EngineSettings& s, bool after) { s.synthLevel = after ? 3.0f : 0.05f; }, true },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        EngineSettings before, after;
        before.synthLevel = after.synthLevel = 0.0f; // no layer unless the step is about it
        before.synthEngine = after.synthEngine = 1;  // a resonant impulse rings smoothly
        before.impulseResonance = after.impulseResonance = 0.95f;
        step.set (before, false);
        step.set (after, true);

        const float own = std::max (largestJump (render (before, before, step.withHit)),
                                    largestJump (render (after, after, step.withHit)));
        const auto changed = render (before, after, step.withHit);
        EXPECT_LE (largestJump (changed), 1.05f * own);
        EXPECT_EQ (changed.back(), render (after, after, step.withHit).back()) << "the glide ends on the new value";
    }
}

TEST (ProcessingEngineRamps, UnchangedSettingsAndTheFirstBlockTakeTheirValuesAtOnce)
{
    // A fresh engine (and one after reset) starts at the given values: no glide from anywhere.
    EngineSettings loud;
    loud.outputGain = 1.5f;
    loud.synthLevel = 0.0f;
    auto engine = preparedEngine (2);
    auto buffer = testSignal (false);
    SignalBuffer first (buffer.getArrayOfWritePointers(), 2, changeAt, 64);
    const SignalBuffer input = first; // a copy owns its samples
    processBlock (engine, first, loud);
    for (int n = 0; n < 64; ++n)
        EXPECT_FLOAT_EQ (first.getSample (0, n), 1.5f * input.getSample (0, n)) << n;
}

} // namespace velmora::orlune::test
