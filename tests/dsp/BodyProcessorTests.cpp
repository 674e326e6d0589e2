#include "dsp/BodyProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace velmora::orlune::test
{

using velmora::orlune::dsp::BodyProcessor;
using velmora::orlune::dsp::DecayShape;

namespace
{

constexpr double pi = 3.14159265358979323846;

float toDb (float gain) { return 20.0f * std::log10 (gain); }

std::vector<float> testSignal()
{
    std::vector<float> signal;
    for (int n = 0; n < 20000; ++n)
    {
        const float t = static_cast<float> (n);
        signal.push_back (0.6f * std::sin (0.031f * t) + 0.3f * std::sin (1.7f * t) * std::exp (-0.0002f * t));
    }
    return signal;
}

// Steady-state gain for a constant input (0 Hz).
float dcGain (BodyProcessor& body)
{
    float y = 0.0f;
    for (int n = 0; n < 20000; ++n)
        y = body.process (1.0f);
    return y;
}

// Steady-state gain for an alternating input (exactly half the sample rate).
float nyquistGain (BodyProcessor& body)
{
    float y = 0.0f;
    for (int n = 0; n < 20000; ++n)
        y = body.process (n % 2 == 0 ? 1.0f : -1.0f);
    return std::abs (y);
}

// Gain at an integer frequency: settle for half a second, then correlate one
// second of output (a whole number of periods) with the input sinusoid.
float sineGain (BodyProcessor& body, double sampleRate, double frequency)
{
    const int rate = static_cast<int> (sampleRate);
    const double omega = 2.0 * pi * frequency / sampleRate;
    for (int n = 0; n < rate / 2; ++n)
        body.process (static_cast<float> (std::sin (omega * n)));

    std::complex<double> sum (0.0, 0.0);
    for (int n = rate / 2; n < rate / 2 + rate; ++n)
    {
        const double y = body.process (static_cast<float> (std::sin (omega * n)));
        sum += y * std::polar (1.0, -omega * n);
    }
    return static_cast<float> (2.0 * std::abs (sum) / rate);
}

BodyProcessor tilted (double sampleRate, float tiltDb)
{
    BodyProcessor body (sampleRate);
    body.setTilt (tiltDb);
    return body;
}

struct BodyClampCase
{
    const char* name;
    std::function<void (BodyProcessor&)> set;
    std::function<float (const BodyProcessor&)> get;
    float stored;
};

struct TiltCase
{
    double sampleRate;
    float tiltDb;
};

class BodyProcessorTilt : public ::testing::TestWithParam<TiltCase>
{
};

} // namespace

TEST (BodyProcessor, SettersClampToTheirRanges)
{
    const auto tilt = [] (const BodyProcessor& b) { return b.getTilt(); };
    const auto damping = [] (const BodyProcessor& b) { return b.getDamping(); };
    const auto extension = [] (const BodyProcessor& b) { return b.getSustainExtension(); };
    const auto gain = [] (const BodyProcessor& b) { return b.getGain(); };

    const std::vector<BodyClampCase> cases = {
        { "tilt above", [] (BodyProcessor& b) { b.setTilt (20.0f); }, tilt, 12.0f },
        { "tilt below", [] (BodyProcessor& b) { b.setTilt (-20.0f); }, tilt, -12.0f },
        { "tilt inside", [] (BodyProcessor& b) { b.setTilt (-3.5f); }, tilt, -3.5f },
        { "damping above", [] (BodyProcessor& b) { b.setDamping (2.0f); }, damping, 1.0f },
        { "damping below", [] (BodyProcessor& b) { b.setDamping (-0.5f); }, damping, 0.0f },
        { "damping inside", [] (BodyProcessor& b) { b.setDamping (0.3f); }, damping, 0.3f },
        { "extension below", [] (BodyProcessor& b) { b.setSustainExtension (0.5f); }, extension, 1.0f },
        { "extension above", [] (BodyProcessor& b) { b.setSustainExtension (9.0f); }, extension, 4.0f },
        { "extension inside", [] (BodyProcessor& b) { b.setSustainExtension (2.5f); }, extension, 2.5f },
        { "gain negative", [] (BodyProcessor& b) { b.setGain (-1.0f); }, gain, 0.0f },
        { "gain non-number", [] (BodyProcessor& b) { b.setGain (std::nanf ("")); }, gain, 0.0f },
        { "gain above unity", [] (BodyProcessor& b) { b.setGain (3.0f); }, gain, 3.0f },
    };

    for (const BodyClampCase& c : cases)
    {
        BodyProcessor body (48000.0);
        c.set (body);
        EXPECT_FLOAT_EQ (c.get (body), c.stored) << c.name;
    }
}

TEST (BodyProcessor, DefaultsAndNeutralSettingsPassTheSignalBitExact)
{
    const std::vector<std::function<void (BodyProcessor&)>> neutralSettings = {
        [] (BodyProcessor&) {},
        [] (BodyProcessor& b) { b.setTilt (0.005f); },
        [] (BodyProcessor& b) { b.setTilt (-0.009f); },
        [] (BodyProcessor& b) { b.setDamping (0.0005f); },
        [] (BodyProcessor& b)
        {
            b.setSustainExtension (0.5f);
            b.setDecayShape (DecayShape::Linear);
        },
    };
    const std::vector<float> signal = testSignal();

    for (std::size_t setting = 0; setting < neutralSettings.size(); ++setting)
    {
        BodyProcessor body (48000.0);
        neutralSettings[setting](body);
        for (std::size_t n = 0; n < signal.size(); ++n)
        {
            if (n % 3000 == 0)
                body.startBody();
            ASSERT_EQ (body.process (signal[n]), signal[n]) << "setting " << setting << " sample " << n;
        }
    }
}

TEST_P (BodyProcessorTilt, PivotsAtOneKilohertzWithHalfTheTiltOnEachSide)
{
    const TiltCase c = GetParam();

    BodyProcessor lowEnd = tilted (c.sampleRate, c.tiltDb);
    BodyProcessor pivot = tilted (c.sampleRate, c.tiltDb);
    BodyProcessor topEnd = tilted (c.sampleRate, c.tiltDb);

    EXPECT_NEAR (toDb (dcGain (lowEnd)), -c.tiltDb / 2.0f, 1e-3f);
    EXPECT_NEAR (toDb (sineGain (pivot, c.sampleRate, 1000.0)), 0.0f, 1e-3f);
    EXPECT_NEAR (toDb (nyquistGain (topEnd)), c.tiltDb / 2.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P (Settings, BodyProcessorTilt,
                          ::testing::Values (TiltCase { 48000.0, 12.0f }, TiltCase { 48000.0, 6.0f },
                                             TiltCase { 48000.0, 0.5f }, TiltCase { 48000.0, -0.5f },
                                             TiltCase { 48000.0, -6.0f }, TiltCase { 48000.0, -12.0f },
                                             TiltCase { 44100.0, 6.0f }, TiltCase { 96000.0, -6.0f }));

TEST (BodyProcessor, PositiveTiltBrightensAndOppositeSettingsMirror)
{
    // At any frequency the response of -t is the inverse of the response of +t.
    for (const double frequency : { 100.0, 5000.0, 15000.0 })
    {
        BodyProcessor brighter = tilted (48000.0, 6.0f);
        BodyProcessor darker = tilted (48000.0, -6.0f);
        const float up = toDb (sineGain (brighter, 48000.0, frequency));
        const float down = toDb (sineGain (darker, 48000.0, frequency));

        EXPECT_NEAR (up, -down, 1e-3f) << frequency << " Hz";
        if (frequency > 1000.0)
            EXPECT_GT (up, 1.0f) << frequency << " Hz";
        else
            EXPECT_LT (up, -1.0f) << frequency << " Hz";
    }
}

TEST (BodyProcessor, TiltResponseIsContinuousAroundTheBypassThreshold)
{
    // Just outside the ±0.01 dB bypass the response differs from unity only by
    // a few thousandths of a dB, so there is no jump between the two regions.
    for (const float tiltDb : { 0.011f, -0.011f, 0.05f })
    {
        BodyProcessor lowEnd = tilted (48000.0, tiltDb);
        BodyProcessor topEnd = tilted (48000.0, tiltDb);
        EXPECT_NEAR (toDb (dcGain (lowEnd)), -tiltDb / 2.0f, 1e-3f) << tiltDb;
        EXPECT_NEAR (toDb (nyquistGain (topEnd)), tiltDb / 2.0f, 1e-3f) << tiltDb;
    }
}

TEST (BodyProcessor, TiltChangeKeepsTheFilterState)
{
    BodyProcessor body = tilted (48000.0, 6.0f);
    const float settled = dcGain (body);

    // Recomputing the same coefficients must not disturb a settled filter.
    body.setTilt (6.0f);
    EXPECT_NEAR (body.process (1.0f), settled, 1e-6f);

    // A new setting moves the settled output smoothly towards its new level.
    body.setTilt (-6.0f);
    const float next = body.process (1.0f);
    EXPECT_GT (next, settled);
    EXPECT_LT (next, std::pow (10.0f, 3.0f / 20.0f));
}

TEST (BodyProcessor, InvalidSampleRateBehavesAsFortyFourPointOneKilohertz)
{
    BodyProcessor fallback (-1.0);
    BodyProcessor reference (44100.0);
    for (BodyProcessor* body : { &fallback, &reference })
    {
        body->setTilt (6.0f);
        body->setDamping (0.7f);
        body->setSustainExtension (2.0f);
    }

    for (const float x : testSignal())
        ASSERT_EQ (fallback.process (x), reference.process (x));
}

TEST (BodyProcessor, FirstDampedSampleAfterStartUsesTheHighestCutoff)
{
    for (const float d : { 1.0f, 0.5f })
    {
        BodyProcessor body (48000.0);
        body.setDamping (d);
        for (int n = 0; n < 1000; ++n)
            body.process (0.9f);

        body.startBody();
        const float fs = 48000.0f;
        const float lowest = 2000.0f * (1.0f - d) + 200.0f;
        const float cutoff = (0.45f * fs - lowest) * std::exp (-(1.0f / fs) / (2.0f / d)) + lowest;
        const float k = std::exp (-(cutoff * 6.2831855f) / fs);

        // The low-pass restarts from zero state at every body start.
        EXPECT_NEAR (body.process (0.5f), (1.0f - d) * 0.5f + d * (1.0f - k) * 0.5f, 1e-6f) << d;
    }
}

TEST (BodyProcessor, DampingGlidesDownAndRestartsWithEachBody)
{
    const double rate = 48000.0;
    const double omega = 2.0 * pi * 15000.0 / rate;
    BodyProcessor body (rate);
    body.setDamping (1.0f);
    body.startBody();

    // Peak output over a short window starting at the given sample.
    const auto windowPeak = [&] (int start)
    {
        float peak = 0.0f;
        for (int n = start; n < start + 480; ++n)
            peak = std::max (peak, std::abs (body.process (static_cast<float> (std::sin (omega * n)))));
        return peak;
    };

    const float early = windowPeak (0);
    for (int n = 480; n < 96000; ++n)
        body.process (static_cast<float> (std::sin (omega * n)));
    const float late = windowPeak (96000);
    body.startBody();
    const float restarted = windowPeak (96480);

    // Cutoff near 21.6 kHz right after the start, near 8.1 kHz after 2 s.
    EXPECT_GT (early, 0.85f);
    EXPECT_LT (late, 0.65f);
    EXPECT_NEAR (restarted, early, 0.02f);
}

TEST (BodyProcessor, LinearExtensionRampsToTargetOverHalfASecond)
{
    BodyProcessor body (48000.0);
    body.setSustainExtension (2.0f);
    body.setDecayShape (DecayShape::Linear);
    body.startBody();

    std::vector<float> out;
    for (int n = 1; n <= 36000; ++n)
        out.push_back (body.process (0.5f));

    EXPECT_FLOAT_EQ (out[12000 - 1], 0.75f); // 0.25 s: x 1.5
    EXPECT_FLOAT_EQ (out[24000 - 1], 1.0f);  // 0.5 s: x 2.0
    EXPECT_FLOAT_EQ (out[36000 - 1], 1.0f);  // held at the target

    body.startBody();
    EXPECT_NEAR (body.process (0.5f), 0.5f, 1e-4f);
}

TEST (BodyProcessor, ExponentialExtensionApproachesTargetWithHalfSecondConstant)
{
    BodyProcessor body (48000.0);
    body.setSustainExtension (3.0f);
    body.startBody();

    float y = 0.0f;
    for (int n = 1; n <= 24000; ++n)
        y = body.process (0.5f);
    EXPECT_NEAR (y, 0.5f * (1.0f + 2.0f * (1.0f - std::exp (-1.0f))), 1e-5f);

    for (int n = 0; n < 10 * 48000; ++n)
        y = body.process (0.5f);
    EXPECT_NEAR (y, 1.5f, 1e-5f);
}

TEST (BodyProcessor, ExtensionIsGatedByTheInputLevelAndByTheShape)
{
    BodyProcessor gated (48000.0);
    gated.setSustainExtension (4.0f);
    for (int n = 0; n < 48000; ++n)
        gated.process (0.5f);
    // Half a second after the level drops, the 50 ms follower is below 0.001.
    float y = 0.0f;
    for (int n = 0; n < 24000; ++n)
        y = gated.process (0.0005f);
    EXPECT_EQ (y, 0.0005f);

    BodyProcessor unknownShape (48000.0);
    unknownShape.setSustainExtension (4.0f);
    unknownShape.setDecayShape (static_cast<DecayShape> (7));
    for (int n = 0; n < 48000; ++n)
        ASSERT_EQ (unknownShape.process (0.5f), 0.5f);
}

TEST (BodyProcessor, ZeroGainSilencesTheBody)
{
    BodyProcessor body (48000.0);
    body.setGain (-1.0f);
    body.setTilt (9.0f);
    body.setDamping (0.6f);
    body.setSustainExtension (2.0f);
    for (const float x : testSignal())
        ASSERT_EQ (body.process (x), 0.0f);
}

TEST (BodyProcessor, ResetReturnsFiltersToSilence)
{
    BodyProcessor fresh = tilted (48000.0, -9.0f);
    BodyProcessor used = tilted (48000.0, -9.0f);
    for (BodyProcessor* body : { &fresh, &used })
    {
        body->setDamping (0.8f);
        body->setSustainExtension (2.0f);
    }
    for (const float x : testSignal())
        used.process (x);

    used.reset();
    for (const float x : testSignal())
        ASSERT_EQ (used.process (x), fresh.process (x));
}

// The run and channel-pair forms must give what process() gives sample by sample, to the bit:
// alike channels share one damping coefficient, channels that damp differently must not, and a
// body at rest (only its gain) must leave the state a tilt switched on later starts from.
TEST (BodyProcessor, RunsAndChannelPairsMatchSampleBySampleProcessing)
{
    struct Case
    {
        const char* name;
        float firstDamping, secondDamping, tilt;
    };
    const Case cases[] = {
        { "alike, damped", 0.6f, 0.6f, -4.0f },
        { "alike, undamped", 0.0f, 0.0f, 3.0f },
        { "damped differently", 0.6f, 0.3f, 2.0f },
        { "one damped", 0.0f, 0.8f, 0.0f },
        { "at rest", 0.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        std::vector<BodyProcessor> bodies (4, BodyProcessor (48000.0));
        for (std::size_t i = 0; i < bodies.size(); ++i)
        {
            bodies[i].setTilt (c.tilt);
            bodies[i].setGain (0.8f);
            bodies[i].setDamping (i % 2 == 0 ? c.firstDamping : c.secondDamping);
            bodies[i].startBody();
        }

        constexpr std::size_t length = 300;
        std::vector<float> first (length), second (length), firstOut (length), secondOut (length);
        for (std::size_t n = 0; n < length; ++n)
        {
            first[n] = std::sin (0.05f * static_cast<float> (n)) * 0.7f;
            second[n] = std::sin (0.11f * static_cast<float> (n) + 1.0f) * 0.5f;
        }

        // Runs of uneven lengths, with a body restart between two of them and a change of tilt
        // between two later ones.
        bool restarted = false, retilted = false;
        for (std::size_t start = 0, run = 1; start < length; start += run, run = run * 3 % 37 + 1)
        {
            const auto count = std::min (run, length - start);
            if (! restarted && start >= 150)
            {
                for (auto& body : bodies)
                    body.startBody();
                restarted = true;
            }
            if (! retilted && start >= 220)
            {
                for (auto& body : bodies)
                    body.setTilt (c.tilt + 5.0f);
                retilted = true;
            }

            BodyProcessor::process (bodies[0], bodies[1], first.data() + start, second.data() + start,
                                    firstOut.data() + start, secondOut.data() + start, count);
            for (std::size_t n = start; n < start + count; ++n)
            {
                ASSERT_EQ (firstOut[n], bodies[2].process (first[n])) << c.name << " sample " << n;
                ASSERT_EQ (secondOut[n], bodies[3].process (second[n])) << c.name << " sample " << n;
            }
        }
    }
}

} // namespace velmora::orlune::test
