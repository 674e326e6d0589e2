// The optimised generators, body processor and motion LFOs against the literal versions they replaced
// (tests/support/reference): fed the same settings, triggers and input, every sample of every
// sound must agree within 1e-5, at 44.1, 48 and 96 kHz and over the longest sounds the
// settings allow, also while settings change during a sound as motion changes them.

#include "dsp/BodyProcessor.h"
#include "dsp/MotionLfo.h"
#include "dsp/generators/AdditiveTransient.h"
#include "dsp/generators/ClickTransient.h"
#include "dsp/generators/FilteredImpulse.h"
#include "dsp/generators/FilteredNoiseTransient.h"
#include "dsp/generators/FmTransient.h"
#include "dsp/generators/NoiseBurst.h"
#include "dsp/generators/WaveshapeTransient.h"

#include "support/reference/ReferenceAdditiveTransient.h"
#include "support/reference/ReferenceBodyProcessor.h"
#include "support/reference/ReferenceClickTransient.h"
#include "support/reference/ReferenceFilteredImpulse.h"
#include "support/reference/ReferenceFilteredNoiseTransient.h"
#include "support/reference/ReferenceFmTransient.h"
#include "support/reference/ReferenceMotionLfo.h"
#include "support/reference/ReferenceNoiseBurst.h"
#include "support/reference/ReferenceWaveshapeTransient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{

constexpr double tolerance = 1e-5;
constexpr double sampleRates[] = { 44100.0, 48000.0, 96000.0 };
// Motion pushes new settings every 32 samples.
constexpr int settingInterval = 32;

struct Comparison
{
    double worst = 0.0;
    std::size_t samples = 0;
    bool lengthsMatch = true;
};

/** Configures both generators alike, then plays `sounds` sounds: each is triggered, and run until
    the literal one ends; during it, `during` (if given) is applied to both every 32 samples with the
    sample index. */
template <typename Fast, typename Literal, typename Configure, typename During>
Comparison compareGenerators (double sampleRate, Configure configure, During during, int sounds = 2)
{
    Fast fast (sampleRate);
    Literal literal (sampleRate);
    configure (fast);
    configure (literal);

    Comparison result;
    for (int sound = 0; sound < sounds; ++sound)
    {
        fast.trigger();
        literal.trigger();
        for (int n = 0; literal.isActive() && n < 10 * 96000; ++n)
        {
            if (n % settingInterval == 0)
            {
                during (fast, n);
                during (literal, n);
            }
            const double difference = std::abs (static_cast<double> (fast.process()) - literal.process());
            result.worst = std::max (result.worst, difference);
            ++result.samples;
        }
        result.lengthsMatch = result.lengthsMatch && ! fast.isActive();
    }
    return result;
}

template <typename Fast, typename Literal, typename Configure>
Comparison compareGenerators (double sampleRate, Configure configure)
{
    return compareGenerators<Fast, Literal> (sampleRate, configure, [] (auto&, int) {});
}

void expectEquivalent (const Comparison& c, const std::string& what)
{
    EXPECT_TRUE (c.lengthsMatch) << what;
    EXPECT_GT (c.samples, 0u) << what;
    EXPECT_LE (c.worst, tolerance) << what << " over " << c.samples << " samples";
}

// A triangle between 0 and 1 over 40 setting steps, for settings that sweep during a sound.
float sweep (int n)
{
    const float x = static_cast<float> ((n / settingInterval) % 40) / 20.0f;
    return x <= 1.0f ? x : 2.0f - x;
}

std::string label (double sampleRate, std::initializer_list<float> values)
{
    std::string text = std::to_string (static_cast<int> (sampleRate)) + " Hz:";
    for (const float v : values)
        text += " " + std::to_string (v);
    return text;
}

TEST (ReferenceEquivalence, AdditiveOverItsWholeRange)
{
    for (const double rate : sampleRates)
        for (const std::size_t partials : { std::size_t { 1 }, std::size_t { 8 }, std::size_t { 16 } })
            for (const float brightness : { 0.0f, 0.5f, 1.0f })
                for (const float inharmonicity : { 0.0f, 1.0f })
                    for (const float decay : { 0.0f, 1.0f })
                        for (const float duration : { 10.0f, 500.0f })
                        {
                            const auto c = compareGenerators<AdditiveTransient, ReferenceAdditiveTransient> (
                                rate,
                                [&] (auto& g)
                                {
                                    g.setNumHarmonics (partials);
                                    g.setBrightness (brightness);
                                    g.setInharmonicity (inharmonicity);
                                    g.setDecayRate (decay);
                                    g.setHarmonicDecay (decay);
                                    g.setDuration (duration);
                                    // High but below the sample rate for every partial: above it a
                                    // phase wrapped once per sample would grow without bound.
                                    g.setFundamental (partials == 16 ? 700.0f : 2000.0f);
                                });
                            expectEquivalent (
                                c, label (rate, { float (partials), brightness, inharmonicity, decay, duration }));
                        }
}

TEST (ReferenceEquivalence, AdditiveWhileSettingsMove)
{
    for (const double rate : sampleRates)
    {
        const auto c = compareGenerators<AdditiveTransient, ReferenceAdditiveTransient> (
            rate, [] (auto& g) { g.setDuration (500.0f); },
            [] (auto& g, int n)
            {
                g.setBrightness (sweep (n));
                g.setInharmonicity (1.0f - sweep (n));
                g.setDecayRate (sweep (n + 320));
                g.setHarmonicDecay (sweep (n + 160));
                g.setNumHarmonics (static_cast<std::size_t> (1 + (n / settingInterval) % 16));
            });
        expectEquivalent (c, label (rate, {}));
    }
}

TEST (ReferenceEquivalence, FmOverItsWholeRange)
{
    for (const double rate : sampleRates)
        for (const float carrier : { 50.0f, 440.0f, 2000.0f })
            for (const float ratio : { 0.5f, 2.0f, 16.0f })
                for (const float index : { 0.0f, 3.0f, 10.0f })
                    for (const float decay : { 0.0f, 1.0f })
                    {
                        const auto c =
                            compareGenerators<FmTransient, ReferenceFmTransient> (rate,
                                                                                  [&] (auto& g)
                                                                                  {
                                                                                      g.setCarrierFrequency (carrier);
                                                                                      g.setRatio (ratio);
                                                                                      g.setIndex (index);
                                                                                      g.setDecayRate (decay);
                                                                                      g.setDuration (200.0f);
                                                                                  });
                        expectEquivalent (c, label (rate, { carrier, ratio, index, decay }));
                    }

    for (const double rate : sampleRates)
    {
        const auto c = compareGenerators<FmTransient, ReferenceFmTransient> (
            rate, [] (auto& g) { g.setDuration (200.0f); },
            [] (auto& g, int n)
            {
                g.setRatio (0.5f + 15.5f * sweep (n));
                g.setIndex (10.0f * sweep (n + 96));
                g.setDecayRate (sweep (n + 320));
            });
        expectEquivalent (c, label (rate, {}) + " moving");
    }
}

TEST (ReferenceEquivalence, ClickOverItsWholeRange)
{
    for (const double rate : sampleRates)
        for (const float pitch : { 50.0f, 150.0f, 500.0f })
            for (const float sweepAmount : { 0.0f, 0.5f, 1.0f })
                for (const float decay : { 0.0f, 1.0f })
                    for (const float duration : { 5.0f, 100.0f })
                    {
                        const auto c =
                            compareGenerators<ClickTransient, ReferenceClickTransient> (rate,
                                                                                        [&] (auto& g)
                                                                                        {
                                                                                            g.setPitch (pitch);
                                                                                            g.setSweep (sweepAmount);
                                                                                            g.setDecayRate (decay);
                                                                                            g.setDuration (duration);
                                                                                        });
                        expectEquivalent (c, label (rate, { pitch, sweepAmount, decay, duration }));
                    }

    for (const double rate : sampleRates)
    {
        const auto c = compareGenerators<ClickTransient, ReferenceClickTransient> (
            rate, [] (auto& g) { g.setDuration (100.0f); },
            [] (auto& g, int n)
            {
                g.setPitch (50.0f + 450.0f * sweep (n));
                g.setSweep (sweep (n + 64));
                g.setDecayRate (sweep (n + 320));
            });
        expectEquivalent (c, label (rate, {}) + " moving");
    }
}

TEST (ReferenceEquivalence, AirOverItsWholeRange)
{
    for (const double rate : sampleRates)
        for (const float centre : { 100.0f, 2000.0f, 8000.0f })
            for (const float bandwidth : { 0.0f, 0.5f, 1.0f })
                for (const float decay : { 0.0f, 1.0f })
                {
                    const auto c = compareGenerators<FilteredNoiseTransient, ReferenceFilteredNoiseTransient> (
                        rate,
                        [&] (auto& g)
                        {
                            g.setCenterFrequency (centre);
                            g.setBandwidth (bandwidth);
                            g.setDecayRate (decay);
                            g.setDuration (500.0f);
                        });
                    expectEquivalent (c, label (rate, { centre, bandwidth, decay }));
                }

    for (const double rate : sampleRates)
    {
        const auto c = compareGenerators<FilteredNoiseTransient, ReferenceFilteredNoiseTransient> (
            rate, [] (auto& g) { g.setDuration (500.0f); },
            [] (auto& g, int n)
            {
                g.setCenterFrequency (100.0f + 7900.0f * sweep (n));
                g.setBandwidth (sweep (n + 64));
                g.setDecayRate (sweep (n + 320));
            });
        expectEquivalent (c, label (rate, {}) + " moving");
    }
}

TEST (ReferenceEquivalence, NoiseBurstOverItsWholeRange)
{
    for (const double rate : sampleRates)
        for (const auto colour : { NoiseColor::White, NoiseColor::Pink, NoiseColor::Brown })
            for (const auto shape : { NoiseEnvelopeShape::Exponential, NoiseEnvelopeShape::Linear })
                for (const float decay : { 0.1f, 0.55f, 1.0f })
                    for (const float duration : { 1.0f, 500.0f })
                    {
                        const auto c =
                            compareGenerators<NoiseBurst, ReferenceNoiseBurst> (rate,
                                                                                [&] (auto& g)
                                                                                {
                                                                                    g.setColor (colour);
                                                                                    g.setEnvelopeShape (shape);
                                                                                    g.setDecayRate (decay);
                                                                                    g.setDuration (duration);
                                                                                });
                        expectEquivalent (c, label (rate, { float (colour), float (shape), decay, duration }));
                    }

    for (const double rate : sampleRates)
    {
        const auto c = compareGenerators<NoiseBurst, ReferenceNoiseBurst> (
            rate, [] (auto& g) { g.setDuration (500.0f); },
            [] (auto& g, int n)
            {
                g.setDecayRate (sweep (n));
                g.setDuration (5.0f + 495.0f * sweep (n + 320));
            });
        expectEquivalent (c, label (rate, {}) + " moving");
    }
}

TEST (ReferenceEquivalence, WaveshapeAndImpulseOverTheirRanges)
{
    for (const double rate : sampleRates)
        for (const auto mode :
             { WaveshapeMode::Tanh, WaveshapeMode::SoftClip, WaveshapeMode::HardClip, WaveshapeMode::Fold })
            for (const float drive : { 1.0f, 4.0f, 20.0f })
                for (const float tone : { 0.0f, 0.5f, 1.0f })
                {
                    const auto c = compareGenerators<WaveshapeTransient, ReferenceWaveshapeTransient> (
                        rate,
                        [&] (auto& g)
                        {
                            g.setMode (mode);
                            g.setDrive (drive);
                            g.setTone (tone);
                            g.setFrequency (tone * 2000.0f);
                            g.setDuration (200.0f);
                        });
                    expectEquivalent (c, label (rate, { float (mode), drive, tone }));
                }

    for (const double rate : sampleRates)
        for (const auto type : { ImpulseFilterType::Lowpass, ImpulseFilterType::Bandpass, ImpulseFilterType::Highpass })
            for (const float frequency : { 100.0f, 1000.0f, 10000.0f })
                for (const float resonance : { 0.0f, 0.5f, 0.99f })
                {
                    const auto c =
                        compareGenerators<FilteredImpulse, ReferenceFilteredImpulse> (rate,
                                                                                      [&] (auto& g)
                                                                                      {
                                                                                          g.setFilterType (type);
                                                                                          g.setFrequency (frequency);
                                                                                          g.setResonance (resonance);
                                                                                      });
                    // The impulse's coefficients are only computed ahead: it stays bit-exact.
                    EXPECT_EQ (c.worst, 0.0) << label (rate, { float (type), frequency, resonance });
                    EXPECT_TRUE (c.lengthsMatch);
                }
}

// A drum-like input for the body: decaying noise hits every 0.25 s.
std::vector<float> hits (double sampleRate, double seconds)
{
    std::vector<float> x (static_cast<std::size_t> (sampleRate * seconds));
    const auto spacing = static_cast<std::size_t> (sampleRate * 0.25);
    std::uint32_t state = 1;
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        state = state * 1103515245u + 12345u;
        const float noise = static_cast<float> (static_cast<std::int32_t> (state)) * 4.656613e-10f;
        x[n] = noise * std::exp (-static_cast<float> (n % spacing) / static_cast<float> (sampleRate * 0.03));
    }
    return x;
}

template <typename During>
double compareBodies (double sampleRate, double seconds, std::size_t bodyEvery, During during)
{
    BodyProcessor fast (sampleRate);
    ReferenceBodyProcessor literal (sampleRate);
    const auto input = hits (sampleRate, seconds);
    double worst = 0.0;
    for (std::size_t n = 0; n < input.size(); ++n)
    {
        if (n % settingInterval == 0)
        {
            during (fast, n);
            during (literal, n);
        }
        if (bodyEvery > 0 && n % bodyEvery == 0)
        {
            fast.startBody();
            literal.startBody();
        }
        worst = std::max (worst, std::abs (static_cast<double> (fast.process (input[n])) - literal.process (input[n])));
    }
    return worst;
}

TEST (ReferenceEquivalence, BodyDampingGlidesAlike)
{
    for (const double rate : sampleRates)
    {
        for (const float damping : { 0.0f, 0.05f, 0.2f, 0.82f, 1.0f })
        {
            const auto set = [damping] (auto& body, std::size_t)
            {
                body.setDamping (damping);
                body.setTilt (-3.0f);
                body.setGain (1.2f);
            };
            // A new body every quarter second, and one body left to glide for half a minute.
            EXPECT_LE (compareBodies (rate, 4.0, static_cast<std::size_t> (rate / 4), set), tolerance)
                << rate << " " << damping;
            EXPECT_LE (compareBodies (rate, 30.0, 0, set), tolerance) << rate << " " << damping << " long";
        }

        const auto moving = [] (auto& body, std::size_t n) { body.setDamping (sweep (static_cast<int> (n))); };
        EXPECT_LE (compareBodies (rate, 4.0, static_cast<std::size_t> (rate / 8), moving), tolerance)
            << rate << " moving";
    }
}

TEST (ReferenceEquivalence, MotionLfoShapesAlike)
{
    for (const double rate : sampleRates)
        for (int shape = 0; shape <= 4; ++shape)
            for (const int division : { 0, 6, 12 })
            {
                MotionLfo fast (rate);
                ReferenceMotionLfo literal (rate);
                const auto configure = [&] (auto& lfo)
                {
                    lfo.setEnabled (true);
                    lfo.setDepth (1.0f);
                    lfo.setShape (lfoShapeFromIndex (shape));
                    lfo.setTempoDivision (tempoSyncDivisionFromIndex (division));
                    lfo.setBpm (300.0f);
                };
                configure (fast);
                configure (literal);
                double worst = 0.0;
                // Every other sample is read and advanced in two steps, as the engine does.
                for (int n = 0; n < static_cast<int> (rate) * 4; ++n)
                {
                    const float envelope = sweep (n);
                    float value = 0.0f;
                    if (n % 2 == 0)
                    {
                        value = fast.modulateWithEnvelope (0.2f, -1.0f, 1.0f, envelope);
                    }
                    else
                    {
                        value = fast.currentModulated (0.2f, -1.0f, 1.0f, envelope);
                        fast.advance();
                    }
                    worst = std::max (worst,
                                      std::abs (static_cast<double> (value)
                                                - literal.modulateWithEnvelope (0.2f, -1.0f, 1.0f, envelope)));
                }
                EXPECT_LE (worst, 1e-6) << rate << " Hz, shape " << shape << ", division " << division;
            }
}

} // namespace
} // namespace velmora::orlune::test
