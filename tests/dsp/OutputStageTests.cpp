#include "dsp/OutputStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace velmora::orlune::test
{

using velmora::orlune::dsp::OutputStage;
using velmora::orlune::dsp::RingBuffer;
using velmora::orlune::dsp::SoftLimiter;

namespace
{

constexpr float defaultThreshold = 0.8912509f;

std::vector<float> run (RingBuffer& line, const std::vector<float>& input)
{
    std::vector<float> output;
    for (const float x : input)
        output.push_back (line.process (x));
    return output;
}

// Feeds a unit impulse as the dry input (wet silent) and returns the call
// index at which it reaches the output, or -1.
int dryImpulseArrival (OutputStage& stage, int calls)
{
    for (int n = 0; n < calls; ++n)
    {
        const float y = stage.process (n == 0 ? 0.5f : 0.0f, 0.0f);
        if (y != 0.0f)
            return n;
    }
    return -1;
}

struct LimiterCurvePoint
{
    float inputOverThreshold;
    float outputOverThreshold;
};

struct StageClampCase
{
    const char* name;
    std::function<void (OutputStage&)> set;
    std::function<float (const OutputStage&)> get;
    float stored;
};

} // namespace

TEST (RingBuffer, ZeroCapacityPassesEverythingThrough)
{
    RingBuffer line (0);
    line.setDelay (5);
    EXPECT_EQ (line.getDelay(), 0u);
    EXPECT_EQ (run (line, { 1.0f, -2.0f, 3.0f }), (std::vector<float> { 1.0f, -2.0f, 3.0f }));
}

TEST (RingBuffer, DelaysByExactlyTheDelayAndStartsFromZeros)
{
    RingBuffer full (4);
    EXPECT_EQ (full.getDelay(), 4u);
    EXPECT_EQ (run (full, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }), (std::vector<float> { 0, 0, 0, 0, 1, 2, 3, 4, 5 }));

    RingBuffer partial (4);
    partial.setDelay (3);
    EXPECT_EQ (run (partial, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }), (std::vector<float> { 0, 0, 0, 1, 2, 3, 4, 5, 6 }));

    partial.setDelay (100);
    EXPECT_EQ (partial.getDelay(), 4u);
}

TEST (RingBuffer, ZeroDelayLeavesMemoryAndWritePositionUntouched)
{
    RingBuffer line (4);
    line.setDelay (2);
    run (line, { 1, 2 });

    line.setDelay (0);
    EXPECT_EQ (run (line, { 9, 9, 9 }), (std::vector<float> { 9, 9, 9 }));

    line.setDelay (2);
    EXPECT_EQ (run (line, { 3, 4, 5 }), (std::vector<float> { 1, 2, 3 }));
}

TEST (RingBuffer, ClearAndResizeEmptyTheLineAndKeepDelayInRange)
{
    RingBuffer line (8);
    line.setDelay (2);
    run (line, { 1, 2, 3 });
    line.clear();
    EXPECT_EQ (line.getDelay(), 2u);
    EXPECT_EQ (run (line, { 4, 5, 6 }), (std::vector<float> { 0, 0, 4 }));

    line.setDelay (8);
    run (line, { 1, 2, 3, 4, 5 });
    line.resize (3);
    EXPECT_EQ (line.getCapacity(), 3u);
    EXPECT_EQ (line.getDelay(), 3u);
    EXPECT_EQ (run (line, { 7, 8, 9, 10 }), (std::vector<float> { 0, 0, 0, 7 }));

    line.resize (6);
    EXPECT_EQ (line.getDelay(), 3u);
    EXPECT_EQ (run (line, { 1, 2, 3, 4 }), (std::vector<float> { 0, 0, 0, 1 }));
}

TEST (SoftLimiter, CurvePassesBelowThresholdAndSaturatesTowardsOneAndAHalf)
{
    const SoftLimiter limiter (-1.0f);
    const float t = limiter.getThreshold();
    EXPECT_NEAR (t, defaultThreshold, 1e-7f);

    for (const float x : { 0.0f, 0.3f, -0.7f, defaultThreshold, -defaultThreshold })
        EXPECT_EQ (limiter.process (x), x);

    const std::vector<LimiterCurvePoint> curve = {
        { 2.0f, 1.3536f }, { 4.0f, 1.4743f }, { 10.0f, 1.4969f }, { 1000.0f, 1.5f }
    };
    for (const LimiterCurvePoint& p : curve)
    {
        const float y = limiter.process (p.inputOverThreshold * t);
        EXPECT_NEAR (y / t, p.outputOverThreshold, 1e-4f) << p.inputOverThreshold;
        EXPECT_LT (y, 1.5f * t);
        EXPECT_EQ (limiter.process (-p.inputOverThreshold * t), -y);
    }

    // Just above the threshold the slope is one half.
    const float slope = (limiter.process (t * 1.001f) - t) / (t * 0.001f);
    EXPECT_NEAR (slope, 0.5f, 1e-2f);
}

TEST (SoftLimiter, ThresholdIsClampedToMinusTwelveToZeroDb)
{
    SoftLimiter limiter (-1.0f);
    limiter.setThreshold (-30.0f);
    EXPECT_NEAR (limiter.getThreshold(), 0.2511886f, 1e-7f);
    limiter.setThreshold (6.0f);
    EXPECT_EQ (limiter.getThreshold(), 1.0f);
    limiter.setThreshold (-6.0f);
    EXPECT_NEAR (limiter.getThreshold(), 0.5011872f, 1e-7f);
}

TEST (SoftLimiter, NegativeZeroKeepsItsSign)
{
    const SoftLimiter limiter (0.0f);
    EXPECT_TRUE (std::signbit (limiter.process (-0.0f)));
}

TEST (OutputStage, CapacityFollowsSampleRateAndMaximumLatency)
{
    EXPECT_EQ (OutputStage (44100.0, 50.0f).getDryDelay().getCapacity(), 2205u);
    EXPECT_EQ (OutputStage (48000.0, 50.0f).getDryDelay().getCapacity(), 2400u);
    EXPECT_EQ (OutputStage (96000.0, 50.0f).getDryDelay().getCapacity(), 4800u);
    EXPECT_EQ (OutputStage (0.0, 50.0f).getDryDelay().getCapacity(), 2205u);
    EXPECT_EQ (OutputStage (48000.0, 0.0f).getDryDelay().getCapacity(), 1u);
    EXPECT_EQ (OutputStage (48000.0, -20.0f).getDryDelay().getCapacity(), 1u);
}

TEST (OutputStage, DefaultsAreWetOnlyUnityGainLimitedAtMinusOneDb)
{
    OutputStage stage (48000.0, 50.0f);
    EXPECT_EQ (stage.getDryWet(), 1.0f);
    EXPECT_EQ (stage.getGain(), 1.0f);
    EXPECT_EQ (stage.getLatencySamples(), 0u);
    EXPECT_EQ (stage.getDryDelay().getDelay(), 0u);
    EXPECT_TRUE (stage.getLimiter().isEnabled());

    for (const float wet : { 0.0f, 0.5f, -0.8f, defaultThreshold })
        EXPECT_EQ (stage.process (0.3f, wet), wet);

    const float d = 2.0f / defaultThreshold - 1.0f;
    EXPECT_NEAR (stage.process (0.0f, 2.0f), defaultThreshold * (1.0f + 0.5f * d / std::sqrt (d * d + 1.0f)), 1e-6f);
}

TEST (OutputStage, MixesLinearlyThenAppliesGainBeforeTheLimiter)
{
    OutputStage stage (48000.0, 50.0f);
    stage.setDryWet (0.0f);
    EXPECT_EQ (stage.process (0.4f, -0.2f), 0.4f);

    stage.setDryWet (0.25f);
    stage.setGain (0.5f);
    EXPECT_FLOAT_EQ (stage.process (0.4f, -0.2f), 0.5f * (-0.2f * 0.25f + 0.75f * 0.4f));

    // However large the gain, the limiter keeps the output below 1.5 × threshold.
    stage.setDryWet (1.0f);
    stage.setGain (100.0f);
    EXPECT_LT (stage.process (0.0f, 1.0f), 1.5f * defaultThreshold);

    stage.setLimiterEnabled (false);
    EXPECT_EQ (stage.process (0.0f, 1.0f), 100.0f);
}

TEST (OutputStage, SettersClampTheirArguments)
{
    const auto dryWet = [] (const OutputStage& s) { return s.getDryWet(); };
    const auto gain = [] (const OutputStage& s) { return s.getGain(); };
    const auto latency = [] (const OutputStage& s) { return static_cast<float> (s.getLatencySamples()); };
    const auto threshold = [] (const OutputStage& s) { return s.getLimiter().getThreshold(); };
    const float nan = std::numeric_limits<float>::quiet_NaN();

    const std::vector<StageClampCase> cases = {
        { "dry/wet below", [] (OutputStage& s) { s.setDryWet (-0.2f); }, dryWet, 0.0f },
        { "dry/wet above", [] (OutputStage& s) { s.setDryWet (1.7f); }, dryWet, 1.0f },
        { "dry/wet inside", [] (OutputStage& s) { s.setDryWet (0.4f); }, dryWet, 0.4f },
        { "gain negative", [] (OutputStage& s) { s.setGain (-1.0f); }, gain, 0.0f },
        { "gain non-number", [=] (OutputStage& s) { s.setGain (nan); }, gain, 0.0f },
        { "gain above unity", [] (OutputStage& s) { s.setGain (4.0f); }, gain, 4.0f },
        { "gain dB unclamped", [] (OutputStage& s) { s.setGainDb (40.0f); }, gain, 100.0f },
        { "gain dB", [] (OutputStage& s) { s.setGainDb (-6.0f); }, gain, 0.5011872f },
        { "latency above capacity", [] (OutputStage& s) { s.setLatency (10000); }, latency, 2400.0f },
        { "latency ms negative", [] (OutputStage& s) { s.setLatencyMs (-5.0f); }, latency, 0.0f },
        { "latency ms rounds", [] (OutputStage& s) { s.setLatencyMs (1.01f); }, latency, 48.0f },
        { "latency ms huge", [] (OutputStage& s) { s.setLatencyMs (1.0e30f); }, latency, 2400.0f },
        { "latency ms non-number", [=] (OutputStage& s) { s.setLatencyMs (nan); }, latency, 0.0f },
        { "threshold below", [] (OutputStage& s) { s.setLimiterThreshold (-30.0f); }, threshold, 0.2511886f },
        { "threshold above", [] (OutputStage& s) { s.setLimiterThreshold (6.0f); }, threshold, 1.0f },
    };

    for (const StageClampCase& c : cases)
    {
        OutputStage stage (48000.0, 50.0f);
        c.set (stage);
        EXPECT_FLOAT_EQ (c.get (stage), c.stored) << c.name;
    }
}

TEST (OutputStage, ZeroGainMutesBothOutputPaths)
{
    OutputStage stage (48000.0, 50.0f);
    stage.setDryWet (0.5f);
    stage.setGain (-1.0f);
    EXPECT_EQ (stage.process (0.7f, -0.9f), 0.0f);
    EXPECT_EQ (stage.processWetOnly (0.9f), 0.0f);
}

TEST (OutputStage, LatencyDelaysTheDryPathOnly)
{
    OutputStage stage (48000.0, 50.0f);
    stage.setDryWet (0.0f);
    stage.setLatency (3);
    EXPECT_EQ (dryImpulseArrival (stage, 10), 3);

    stage.reset();
    stage.setLatencyMs (1.0f);
    EXPECT_EQ (stage.getDryDelay().getDelay(), 48u);
    EXPECT_EQ (dryImpulseArrival (stage, 100), 48);

    stage.setDryWet (1.0f);
    EXPECT_EQ (stage.process (0.0f, 0.3f), 0.3f);
}

TEST (OutputStage, DryLineAdvancesOnEveryMixedCallButNotForWetOnly)
{
    OutputStage stage (48000.0, 50.0f);
    stage.setLatency (2);

    // Wet-only mix still feeds the delay line.
    stage.process (0.25f, 0.0f);
    stage.process (0.5f, 0.0f);
    stage.processWetOnly (0.1f);

    stage.setDryWet (0.0f);
    EXPECT_EQ (stage.process (0.0f, 0.0f), 0.25f);
    EXPECT_EQ (stage.process (0.0f, 0.0f), 0.5f);
}

TEST (OutputStage, SampleRateChangeClearsMemoryAndKeepsTheClampedLatency)
{
    OutputStage stage (44100.0, 50.0f);
    stage.setLatency (5000);
    EXPECT_EQ (stage.getLatencySamples(), 2205u);

    stage.setSampleRate (96000.0, 50.0f);
    EXPECT_EQ (stage.getDryDelay().getCapacity(), 4800u);
    EXPECT_EQ (stage.getLatencySamples(), 2205u);
    EXPECT_EQ (stage.getDryDelay().getDelay(), 2205u);

    stage.setSampleRate (8000.0, 50.0f);
    EXPECT_EQ (stage.getDryDelay().getCapacity(), 400u);
    EXPECT_EQ (stage.getDryDelay().getDelay(), 400u);
    EXPECT_EQ (stage.getLatencySamples(), 2205u);

    stage.setSampleRate (-1.0, 10.0f);
    EXPECT_EQ (stage.getDryDelay().getCapacity(), 441u);
}

TEST (OutputStage, ResetAndSampleRateChangeEmptyTheDryLine)
{
    for (const bool viaReset : { true, false })
    {
        OutputStage stage (48000.0, 50.0f);
        stage.setDryWet (0.0f);
        stage.setGain (0.5f);
        stage.setLatency (2);
        stage.process (0.8f, 0.0f);

        if (viaReset)
            stage.reset();
        else
            stage.setSampleRate (48000.0, 50.0f);

        EXPECT_EQ (stage.process (0.0f, 0.0f), 0.0f) << viaReset;
        EXPECT_EQ (stage.process (0.0f, 0.0f), 0.0f) << viaReset;
        EXPECT_EQ (stage.getGain(), 0.5f) << viaReset;
        EXPECT_EQ (stage.getDryWet(), 0.0f) << viaReset;
    }
}

// The run form must give what process() gives sample by sample, to the bit, for every kind of mix,
// with and without latency, in runs that stay below the limiter and runs that cross it.
TEST (OutputStage, RunsMatchSampleBySampleProcessing)
{
    struct Case
    {
        float dryWet;
        std::size_t latency;
        bool limiterOn;
    };
    const Case cases[] = { { 1.0f, 0, true }, { 0.0f, 0, true }, { 0.4f, 0, true },
                           { 0.4f, 3, true }, { 0.0f, 3, true }, { 0.4f, 0, false } };

    constexpr std::size_t length = 400;
    std::vector<float> dry (length), wet (length), out (length);
    for (std::size_t n = 0; n < length; ++n)
    {
        // Quiet at first, then swelling past the limiter's threshold.
        const float swell = n < 200 ? 0.3f : 1.6f;
        dry[n] = swell * std::sin (0.07f * static_cast<float> (n));
        wet[n] = swell * std::sin (0.13f * static_cast<float> (n) + 0.5f);
    }

    for (const auto& c : cases)
    {
        OutputStage run (48000.0, 50.0f), bySample (48000.0, 50.0f);
        for (auto* stage : { &run, &bySample })
        {
            stage->setDryWet (c.dryWet);
            stage->setLatency (c.latency);
            stage->setGain (1.1f);
            stage->setLimiterEnabled (c.limiterOn);
        }

        for (std::size_t start = 0, count = 1; start < length; start += count, count = count * 5 % 41 + 1)
        {
            count = std::min (count, length - start);
            run.process (dry.data() + start, wet.data() + start, out.data() + start, count);
            for (std::size_t n = start; n < start + count; ++n)
                ASSERT_EQ (out[n], bySample.process (dry[n], wet[n]))
                    << "mix " << c.dryWet << ", latency " << c.latency << ", sample " << n;
        }
    }
}

} // namespace velmora::orlune::test
