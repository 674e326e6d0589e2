// Hostile audio and host values: non-finite, huge, subnormal, full-scale and DC input at every
// block size and sample rate, and absurd host tempos. The output stays finite and within the
// output stage's soft-limit ceiling, and the plug-in recovers on the next clean block.

#include "dsp/OutputStage.h"
#include "parameters/ParameterDefinitions.h"
#include "plugin/PluginProcessor.h"
#include "support/ProcessingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace velmora::orlune::test
{

namespace
{

using velmora::orlune::dsp::SoftLimiter;

// The engine runs the output stage's limiter at its construction threshold of -1 dBFS; the soft
// limiter's output approaches 1.5 times the threshold and never exceeds it.
const float limiterThreshold = std::pow (10.0f, -1.0f / 20.0f);
const float outputCeiling = 1.5f * limiterThreshold;

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

struct HostileSignal
{
    const char* name;
    std::function<float (int channel, long long n)> sample;
};

const std::vector<HostileSignal>& hostileSignals()
{
    static const std::vector<HostileSignal> signals {
        { "NaN", [] (int, long long) { return notANumber; } },
        { "+Inf", [] (int, long long) { return infinity; } },
        { "-Inf", [] (int, long long) { return -infinity; } },
        { "+-1e30", [] (int, long long n) { return n % 2 == 0 ? 1.0e30f : -1.0e30f; } },
        { "subnormals", [] (int, long long n) { return n % 2 == 0 ? 1.0e-40f : -1.4e-45f; } },
        { "full-scale square", [] (int, long long n) { return (n / 32) % 2 == 0 ? 1.0f : -1.0f; } },
        { "DC", [] (int, long long) { return 1.0f; } },
        { "mixed",
          [] (int ch, long long n)
          {
              switch ((n + ch) % 5)
              {
                  case 0: return notANumber;
                  case 1: return infinity;
                  case 2: return -1.0e30f;
                  case 3: return 1.0e-42f;
                  default: return 0.5f;
              }
          } },
    };
    return signals;
}

struct Settings
{
    const char* name;
    std::function<void (OrluneAudioProcessor&)> apply;
};

const std::vector<Settings>& settingsToTry()
{
    static const std::vector<Settings> settings {
        { "defaults", [] (OrluneAudioProcessor&) {} },
        { "everything at full gain with motion and cycling",
          [] (OrluneAudioProcessor& p)
          {
              velmora::orlune::test::setPlain (p, "attack", 15.0f);
              velmora::orlune::test::setPlain (p, "sustain", 24.0f);
              velmora::orlune::test::setPlain (p, "body_gain", 4.0f);
              velmora::orlune::test::setPlain (p, "body_tilt", 12.0f);
              velmora::orlune::test::setPlain (p, "syn_level", 4.0f);
              velmora::orlune::test::setPlain (p, "syn_imp_res", 0.995f);
              velmora::orlune::test::setPlain (p, "syn_ws_drive", 20.0f);
              velmora::orlune::test::setPlain (p, "dry_wet", 0.5f);
              velmora::orlune::test::setPlain (p, "output_gain", 4.0f);
              velmora::orlune::test::enableMotionAndCycling (p);
          } },
        { "dry only at full output gain",
          [] (OrluneAudioProcessor& p)
          {
              velmora::orlune::test::setPlain (p, "dry_wet", 0.0f);
              velmora::orlune::test::setPlain (p, "output_gain", 4.0f);
          } },
    };
    return settings;
}

/** The first sample that is not finite or lies above the ceiling, described; or nothing. */
std::optional<std::string> findUnsafeSample (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            const float y = buffer.getSample (ch, n);
            if (! std::isfinite (y) || std::abs (y) > outputCeiling)
                return "channel " + std::to_string (ch) + ", sample " + std::to_string (n) + ": " + std::to_string (y);
        }

    return std::nullopt;
}

float peak (const juce::AudioBuffer<float>& buffer)
{
    return buffer.getNumSamples() > 0 ? buffer.getMagnitude (0, buffer.getNumSamples()) : 0.0f;
}

class HostileInput : public ::testing::Test
{
protected:
    /** Runs `numSamples` samples through the processor in blocks of blockSize, each block filled by
        fill; fails at the first unsafe output sample. Returns the output peak. */
    float run (OrluneAudioProcessor& processor, int blockSize, int numSamples,
               const std::function<void (juce::AudioBuffer<float>&)>& fill, const std::string& context)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        float outputPeak = 0.0f;
        // A block size of 0 means a single empty block.
        for (int done = 0; done<numSamples; done += blockSize> 0 ? blockSize : numSamples)
        {
            fill (buffer);
            processor.processBlock (buffer, midi);
            const auto unsafe = findUnsafeSample (buffer);
            EXPECT_FALSE (unsafe.has_value()) << context << ", after " << done << " samples, " << unsafe.value_or ("");
            if (unsafe)
                return outputPeak;

            outputPeak = std::max (outputPeak, peak (buffer));
        }

        return outputPeak;
    }

    juce::MidiBuffer midi;
};

} // namespace

TEST_F (HostileInput, OutputStaysFiniteAndBelowTheCeilingAndRecoversOnTheNextCleanBlock)
{
    const double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const int hostileBlockSizes[] = { 0, 1, 7, 4096 };

    for (const auto& settings : settingsToTry())
        for (const double rate : rates)
            for (const auto& signal : hostileSignals())
                for (const int blockSize : hostileBlockSizes)
                {
                    OrluneAudioProcessor processor;
                    settings.apply (processor);
                    velmora::orlune::test::prepareProcessor (processor, rate, 4096);
                    velmora::orlune::test::DrumHits hits;

                    const auto context = std::string (settings.name) + ", " + signal.name + ", " + std::to_string (rate)
                        + " Hz, blocks of " + std::to_string (blockSize);
                    long long position = 0;
                    run (
                        processor, blockSize, 4096,
                        [&] (juce::AudioBuffer<float>& buffer)
                        {
                            for (int n = 0; n < buffer.getNumSamples(); ++n, ++position)
                                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                                    buffer.setSample (ch, n, signal.sample (ch, position));
                        },
                        context);

                    // The next clean block is safe and carries sound again.
                    const float cleanPeak = run (
                        processor, 512, 512, [&] (auto& buffer) { hits.fill (buffer); }, context + ", clean block");
                    EXPECT_GT (cleanPeak, 0.01f) << context << ", clean block";
                }
}

TEST_F (HostileInput, AbsurdHostTemposChangeNothingUnsafe)
{
    const double tempos[] = { 0.0,
                              -120.0,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              1.0e6,
                              1.0e-9,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min() };

    OrluneAudioProcessor processor;
    velmora::orlune::test::enableMotionAndCycling (processor);
    velmora::orlune::test::prepareProcessor (processor, 48000.0, 512);
    velmora::orlune::test::DrumHits hits;

    for (const double tempo : tempos)
    {
        SCOPED_TRACE (tempo);
        velmora::orlune::test::FixedTempoPlayHead playHead (tempo);
        processor.setPlayHead (&playHead);

        for (const int blockSize : { 1, 7, 512 })
            run (
                processor, blockSize, 24000, [&] (auto& buffer) { hits.fill (buffer); },
                "tempo " + std::to_string (tempo));

        const float published = processor.editorFeed.snapshot().readings.bpm;
        EXPECT_TRUE (std::isfinite (published) && published > 0.0f) << published;
    }

    processor.setPlayHead (nullptr);
    EXPECT_GT (run (
                   processor, 512, 4800, [&] (auto& buffer) { hits.fill (buffer); }, "after the absurd tempos"),
               0.01f);
}

/** Gives every parameter the same normalised value the way a plug-in wrapper passes on a host's
    value (set, then the listeners told), then processes drum hits and checks the output. */
void applyHostValueToEveryParameter (OrluneAudioProcessor& processor, float hostValue)
{
    for (auto* parameter : processor.getParameters())
    {
        parameter->setValue (hostValue);
        parameter->sendValueChangedMessageToListeners (hostValue);
    }
}

TEST_F (HostileInput, InfiniteAndOutOfRangeParameterValuesFromTheHostAreHeldInRange)
{
    for (const float hostValue : { infinity, -infinity, -1.0f, 2.0f, 1.0e30f })
    {
        SCOPED_TRACE (hostValue);
        OrluneAudioProcessor processor;
        velmora::orlune::test::prepareProcessor (processor, 48000.0, 512);
        applyHostValueToEveryParameter (processor, hostValue);

        for (const auto* parameter : processor.getParameters())
        {
            const auto& id = dynamic_cast<const juce::RangedAudioParameter&> (*parameter).paramID;
            const auto* definition = velmora::orlune::parameters::findParameter (id.toStdString());
            const float value = processor.apvts.getRawParameterValue (id)->load();
            EXPECT_TRUE (value >= definition->minValue && value <= definition->maxValue) << id << " holds " << value;
        }

        velmora::orlune::test::DrumHits hits;
        run (
            processor, 480, 9600, [&] (auto& buffer) { hits.fill (buffer); },
            "host value " + std::to_string (hostValue));
    }
}

// A NaN normalised value from the host (the VST3 wrapper passes it on unchecked) becomes a NaN
// parameter value; the processor reads it as the parameter's fallback so the engine never sees it.
TEST_F (HostileInput, NaNParameterValuesFromTheHostDoNotReachTheAudio)
{
    OrluneAudioProcessor processor;
    velmora::orlune::test::prepareProcessor (processor, 48000.0, 512);
    velmora::orlune::test::DrumHits hits;

    applyHostValueToEveryParameter (processor, notANumber);
    run (
        processor, 480, 4800, [&] (auto& buffer) { hits.fill (buffer); }, "NaN host values");

    applyHostValueToEveryParameter (processor, 0.5f);
    EXPECT_GT (run (
                   processor, 480, 4800, [&] (auto& buffer) { hits.fill (buffer); }, "valid host values again"),
               0.01f);
}

/** The largest finite floats, positive on the left and negative on the right. */
void fillWithLargestFloats (juce::AudioBuffer<float>& buffer)
{
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), std::numeric_limits<float>::max(),
                                       buffer.getNumSamples());
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), std::numeric_limits<float>::lowest(),
                                       buffer.getNumSamples());
}

TEST_F (HostileInput, LargestFloatsThroughTheDryPathStayBelowTheCeiling)
{
    // Amplified by the output gain they overflow to infinity before the limiter, which must still
    // give its ceiling rather than NaN.
    OrluneAudioProcessor processor;
    velmora::orlune::test::setPlain (processor, "dry_wet", 0.0f);
    velmora::orlune::test::setPlain (processor, "output_gain", 4.0f);
    velmora::orlune::test::prepareProcessor (processor, 48000.0, 512);

    EXPECT_GT (run (processor, 512, 4096, fillWithLargestFloats, "largest floats"), limiterThreshold);
    velmora::orlune::test::DrumHits hits;
    EXPECT_GT (run (
                   processor, 512, 512, [&] (auto& buffer) { hits.fill (buffer); }, "clean block"),
               0.01f);
}

// Input near the largest float would overflow the body's tilt filter at full body gain and tilt;
// the engine holds input at +80 dBFS so the wet path recovers on the next clean block.
TEST_F (HostileInput, LargestFloatsThroughTheWetPathDoNotPoisonIt)
{
    OrluneAudioProcessor processor;
    velmora::orlune::test::setPlain (processor, "body_gain", 4.0f);
    velmora::orlune::test::setPlain (processor, "body_tilt", 12.0f);
    velmora::orlune::test::setPlain (processor, "dry_wet", 0.5f);
    velmora::orlune::test::prepareProcessor (processor, 48000.0, 512);

    run (processor, 512, 4096, fillWithLargestFloats, "largest floats");
    velmora::orlune::test::DrumHits hits;
    EXPECT_GT (run (
                   processor, 512, 512, [&] (auto& buffer) { hits.fill (buffer); }, "clean block"),
               0.01f);
}

TEST (SoftLimiterWithHugeInput, StaysFiniteBelowTheCeilingAndKeepsItsSign)
{
    const SoftLimiter limiter (-1.0f);
    const float threshold = limiter.getThreshold();
    const float huge[] = { 1.0e10f, 1.7e19f, 1.0e20f, 1.0e30f, std::numeric_limits<float>::max(), infinity };

    float previous = limiter.process (1.0e9f);
    for (const float x : huge)
    {
        SCOPED_TRACE (x);
        const float y = limiter.process (x);
        ASSERT_TRUE (std::isfinite (y));
        EXPECT_LE (y, 1.5f * threshold);
        EXPECT_GE (y, previous) << "the curve never falls as the input grows";
        EXPECT_EQ (limiter.process (-x), -y);
        previous = y;
    }
}

TEST (SoftLimiterWithHugeInput, KeepsItsCurveForOrdinaryInput)
{
    const SoftLimiter limiter (-1.0f);
    const float threshold = limiter.getThreshold();

    // The shaping curve as written: T * (1 + 0.5 d / sqrt(d^2 + 1)), d = |x| / T - 1.
    const auto curve = [threshold] (float x)
    {
        const float d = std::abs (x) / threshold - 1.0f;
        return std::copysign (threshold * (1.0f + 0.5f * d / std::sqrt (d * d + 1.0f)), x);
    };

    for (float x = threshold * 1.0000001f; x < 1.0e15f; x *= 1.01f)
    {
        ASSERT_EQ (limiter.process (x), curve (x)) << x;
        ASSERT_EQ (limiter.process (-x), curve (-x)) << x;
    }
}

} // namespace velmora::orlune::test
