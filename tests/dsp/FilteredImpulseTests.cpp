#include "dsp/generators/FilteredImpulse.h"

#include "support/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{
using test::render;
using test::renderTriggered;
using test::renderUntilIdle;

struct RingSummary
{
    std::size_t length = 0;
    float peak = 0.0f;
    bool finite = true;
};

RingSummary ring (double sampleRate, float frequency, float resonance, ImpulseFilterType type)
{
    FilteredImpulse impulse (sampleRate);
    impulse.setFrequency (frequency);
    impulse.setResonance (resonance);
    impulse.setFilterType (type);
    RingSummary summary;
    for (const float sample : renderTriggered (impulse))
    {
        summary.finite = summary.finite && std::isfinite (sample);
        summary.peak = std::max (summary.peak, std::abs (sample));
        ++summary.length;
    }
    return summary;
}

// The state-variable recursion written out directly, for settings where it is stable.
std::vector<float> referenceRing (double sampleRate, float frequency, float resonance, ImpulseFilterType type,
                                  std::size_t count)
{
    float low = 0.0f;
    float band = 0.0f;
    std::vector<float> out;
    for (std::size_t n = 0; n < count; ++n)
    {
        const float g = 2.0f * std::sin (((6.2831855f * frequency) / static_cast<float> (sampleRate)) * 0.5f);
        const float q = 1.0f - 0.99f * resonance;
        const float x = n == 0 ? 1.0f + 9.0f * resonance : 0.0f;
        low = g * band + low;
        const float high = (x - low) - q * band;
        band = g * high + band;
        out.push_back (type == ImpulseFilterType::Lowpass ? low : type == ImpulseFilterType::Bandpass ? band : high);
    }
    return out;
}

TEST (FilteredImpulse, DefaultsAndRingCap)
{
    const FilteredImpulse impulse (48000.0);
    EXPECT_FLOAT_EQ (impulse.getFrequency(), 1000.0f);
    EXPECT_FLOAT_EQ (impulse.getResonance(), 0.5f);
    EXPECT_EQ (impulse.getFilterType(), ImpulseFilterType::Bandpass);
    EXPECT_EQ (impulse.getMaxSamples(), 96000u);
    EXPECT_FALSE (impulse.isActive());

    const FilteredImpulse fallback (-1.0);
    EXPECT_DOUBLE_EQ (fallback.getSampleRate(), 44100.0);
    EXPECT_EQ (fallback.getMaxSamples(), 88200u);
}

TEST (FilteredImpulse, DecayMsSetsCapUntilNextSampleRateChange)
{
    const std::pair<float, std::size_t> cases[] = {
        { 0.5f, 48 }, { 1.0f, 48 }, { 250.0f, 12000 }, { 10000.0f, 480000 }, { 20000.0f, 480000 }
    };
    for (const auto& [ms, cap] : cases)
    {
        FilteredImpulse impulse (48000.0);
        impulse.setDecayMs (ms);
        EXPECT_EQ (impulse.getMaxSamples(), cap) << ms;
        impulse.setSampleRate (48000.0);
        EXPECT_EQ (impulse.getMaxSamples(), 96000u);
    }
}

TEST (FilteredImpulse, SettersClamp)
{
    using I = FilteredImpulse;
    test::expectClamps<I> ({
        { &I::setFrequency, &I::getFrequency, 20000.0f, 10000.0f },
        { &I::setFrequency, &I::getFrequency, 50.0f, 100.0f },
        { &I::setFrequency, &I::getFrequency, 1234.0f, 1234.0f },
        { &I::setResonance, &I::getResonance, 1.5f, 0.99f },
        { &I::setResonance, &I::getResonance, -1.0f, 0.0f },
        { &I::setResonance, &I::getResonance, 0.3f, 0.3f },
    });
}

TEST (FilteredImpulse, SilentUntilTriggered)
{
    FilteredImpulse impulse (44100.0);
    test::expectSilence (render (impulse, 200));
}

TEST (FilteredImpulse, RingLengthsAt44k)
{
    const auto resonant = ring (44100.0, 1000.0f, 0.7f, ImpulseFilterType::Bandpass);
    EXPECT_EQ (resonant.length, 264u);
    EXPECT_NEAR (resonant.peak, 1.04f, 0.01f);

    EXPECT_EQ (ring (44100.0, 100.0f, 0.99f, ImpulseFilterType::Bandpass).length, 26890u);
    // The energy test first applies at sample 101.
    EXPECT_EQ (ring (44100.0, 1000.0f, 0.0f, ImpulseFilterType::Bandpass).length, 101u);
}

TEST (FilteredImpulse, ShortCapEndsTheRing)
{
    FilteredImpulse impulse (48000.0);
    impulse.setResonance (0.99f);
    impulse.setDecayMs (0.5f);
    EXPECT_EQ (renderTriggered (impulse).size(), 48u);
}

TEST (FilteredImpulse, FollowsTheRecursionExactlyWhereItIsStable)
{
    struct Case
    {
        double sampleRate;
        float frequency;
        float resonance;
    };
    const Case cases[] = { { 44100.0, 1000.0f, 0.7f },
                           { 44100.0, 9000.0f, 0.0f },
                           { 22050.0, 9000.0f, 0.99f },
                           { 48000.0, 100.0f, 0.25f },
                           { 192000.0, 10000.0f, 0.5f } };
    for (const auto& c : cases)
        for (const auto type : { ImpulseFilterType::Lowpass, ImpulseFilterType::Bandpass, ImpulseFilterType::Highpass })
        {
            SCOPED_TRACE (::testing::Message() << c.sampleRate << " Hz, " << c.frequency << " Hz, " << c.resonance);
            FilteredImpulse impulse (c.sampleRate);
            impulse.setFrequency (c.frequency);
            impulse.setResonance (c.resonance);
            impulse.setFilterType (type);
            impulse.trigger();
            const auto expected = referenceRing (c.sampleRate, c.frequency, c.resonance, type, 101);
            const auto actual = render (impulse, 101);
            for (std::size_t n = 0; n < expected.size(); ++n)
                ASSERT_FLOAT_EQ (actual[n], expected[n]) << n;
        }
}

TEST (FilteredImpulse, StaysBoundedAcrossParameterRangesAndSampleRates)
{
    const double rates[] = { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
    const float frequencies[] = { 100.0f, 1000.0f, 5000.0f, 8000.0f, 9000.0f, 9500.0f, 10000.0f };
    const float resonances[] = { 0.0f, 0.3f, 0.6f, 0.9f, 0.99f };
    for (const double rate : rates)
        for (const float frequency : frequencies)
            for (const float resonance : resonances)
                for (const auto type :
                     { ImpulseFilterType::Lowpass, ImpulseFilterType::Bandpass, ImpulseFilterType::Highpass })
                {
                    const auto summary = ring (rate, frequency, resonance, type);
                    ASSERT_TRUE (summary.finite) << rate << " Hz, " << frequency << " Hz, " << resonance;
                    ASSERT_LT (summary.peak, 200.0f) << rate << " Hz, " << frequency << " Hz, " << resonance;
                }
}

TEST (FilteredImpulse, SettingsBeyondTheStabilityLimitDieAwayQuickly)
{
    // 10 kHz at resonance 0 grows without bound at 44.1 kHz when run unchecked.
    for (const double rate : { 22050.0, 32000.0, 44100.0 })
    {
        const auto summary = ring (rate, 10000.0f, 0.0f, ImpulseFilterType::Bandpass);
        EXPECT_LT (summary.length, 1000u) << rate;
        EXPECT_LT (summary.peak, 5.0f) << rate;
    }
}

TEST (FilteredImpulse, TriggerAddsToTheRingingFilterAndResetClearsIt)
{
    FilteredImpulse fresh (44100.0);
    fresh.trigger();
    const float firstSample = fresh.process();

    FilteredImpulse impulse (44100.0);
    impulse.trigger();
    render (impulse, 20);
    impulse.trigger();
    EXPECT_NE (impulse.process(), firstSample);

    impulse.reset();
    EXPECT_FALSE (impulse.isActive());
    EXPECT_EQ (impulse.process(), 0.0f);
    impulse.trigger();
    EXPECT_EQ (impulse.process(), firstSample);
}

TEST (FilteredImpulse, RetriggerRestartsThePositionCount)
{
    FilteredImpulse impulse (44100.0);
    impulse.setResonance (0.0f);
    impulse.trigger();
    render (impulse, 90);
    impulse.trigger();
    // Without the restart the energy test would end the sound at sample 101.
    EXPECT_EQ (renderUntilIdle (impulse).size(), 101u);
}

TEST (FilteredImpulse, UnknownFilterTypeIsSilentButStillEnds)
{
    FilteredImpulse impulse (44100.0);
    impulse.setResonance (0.0f);
    impulse.setFilterType (static_cast<ImpulseFilterType> (3));
    const auto samples = renderTriggered (impulse);
    EXPECT_EQ (samples.size(), 101u);
    test::expectSilence (samples);
}
} // namespace

TEST (FilteredImpulse, SoundLengthIsTheRingFromSilenceWhateverTheFilterHolds)
{
    for (const double rate : { 44100.0, 192000.0 })
        for (const float hz : { 100.0f, 1000.0f, 10000.0f })
            for (const float resonance : { 0.0f, 0.7f, 0.99f })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, " << hz << " Hz, resonance " << resonance);
                FilteredImpulse impulse (rate);
                impulse.setFrequency (hz);
                impulse.setResonance (resonance);
                impulse.trigger();
                for (int n = 0; n < 50; ++n)
                    impulse.process(); // a sound half played does not change the answer
                const std::size_t length = impulse.soundLengthSamples();

                impulse.reset();
                impulse.trigger();
                std::size_t rings = 0;
                while (impulse.isActive())
                {
                    impulse.process();
                    ++rings;
                }
                EXPECT_EQ (length, rings);
            }
}
} // namespace velmora::orlune::test
