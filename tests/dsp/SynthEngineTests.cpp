#include "dsp/SynthEngine.h"

#include "support/GeneratorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora::orlune::test
{
using namespace dsp;
namespace
{
using test::render;
using test::renderUntilIdle;

constexpr float layerGain = 0.5f;

// Triggers both and checks that the engine plays the reference sound scaled by
// the gain, ends on the same sample and is silent afterwards.
template <typename Generator>
void expectEnginePlays (SynthEngine& engine, Generator& reference)
{
    engine.trigger();
    reference.trigger();
    std::size_t n = 0;
    while (reference.isActive())
    {
        const float expected = reference.process() * layerGain;
        ASSERT_FLOAT_EQ (engine.process(), expected) << "sample " << n;
        ASSERT_EQ (engine.isActive(), reference.isActive()) << "sample " << n;
        ++n;
    }
    EXPECT_GT (n, 1u);
    EXPECT_EQ (engine.process(), 0.0f);
}

// Configures an engine of the given type and a stand-alone generator alike,
// then compares their sounds.
template <typename Generator, typename Configure>
void expectTypePlaysGenerator (SynthType type, Configure configure)
{
    SynthEngine engine (44100.0);
    engine.setGain (layerGain);
    engine.setType (type);
    Generator reference (44100.0);
    configure (engine, reference);
    expectEnginePlays (engine, reference);
}

SynthEngine playingEngine (SynthType type)
{
    SynthEngine engine (44100.0);
    engine.setGain (layerGain);
    engine.setType (type);
    engine.trigger();
    return engine;
}

TEST (SynthEngine, NewEngineIsSilentAndIgnoresTriggers)
{
    SynthEngine engine (48000.0);
    EXPECT_EQ (engine.getType(), SynthType::Noise);
    EXPECT_EQ (engine.getGain(), 0.0f);
    engine.trigger();
    EXPECT_FALSE (engine.isActive());
    test::expectSilence (render (engine, 100));

    engine.setGain (0.001f);
    engine.trigger();
    EXPECT_TRUE (engine.isActive());
    EXPECT_NE (engine.process(), 0.0f);
}

TEST (SynthEngine, GainStoresOnlyPositiveValues)
{
    const std::pair<float, float> cases[] = { { 0.5f, 0.5f },       { 2.0f, 2.0f },
                                              { 0.0005f, 0.0005f }, { 0.0f, 0.0f },
                                              { -1.0f, 0.0f },      { std::numeric_limits<float>::quiet_NaN(), 0.0f } };
    for (const auto& [requested, stored] : cases)
    {
        SynthEngine engine (44100.0);
        engine.setGain (requested);
        EXPECT_EQ (engine.getGain(), stored) << requested;
    }
}

TEST (SynthEngine, GainBelowThresholdLeavesTheEngineIdle)
{
    SynthEngine engine (44100.0);
    engine.setGain (0.0005f);
    engine.trigger();
    EXPECT_FALSE (engine.isActive());
    EXPECT_EQ (engine.process(), 0.0f);

    // A trigger with too little gain also ends a playing sound.
    SynthEngine playing = playingEngine (SynthType::Fm);
    render (playing, 10);
    playing.setGain (0.0005f);
    playing.trigger();
    EXPECT_FALSE (playing.isActive());
}

TEST (SynthEngine, SampleRateFallsBackAndReachesEveryGenerator)
{
    const SynthEngine fallback (0.0);
    EXPECT_DOUBLE_EQ (fallback.getSampleRate(), 44100.0);

    SynthEngine engine (44100.0);
    engine.setGain (1.0f);
    engine.setSampleRate (48000.0);
    // The default noise burst lasts 50 ms and the click 30 ms.
    test::expectSoundLength (engine, 2400);
    engine.setType (SynthType::Click);
    test::expectSoundLength (engine, 1440);
}

TEST (SynthEngine, EachTypePlaysItsGeneratorWithForwardedSettings)
{
    expectTypePlaysGenerator<NoiseBurst> (SynthType::Noise,
                                          [] (SynthEngine& engine, NoiseBurst& reference)
                                          {
                                              engine.setNoiseColor (NoiseColor::Pink);
                                              engine.setNoiseDuration (20.0f);
                                              engine.setDecayRate (0.8f);
                                              reference.setColor (NoiseColor::Pink);
                                              reference.setDuration (20.0f);
                                              reference.setDecayRate (0.8f);
                                          });
    expectTypePlaysGenerator<FilteredImpulse> (SynthType::Impulse,
                                               [] (SynthEngine& engine, FilteredImpulse& reference)
                                               {
                                                   engine.setImpulseFrequency (3000.0f);
                                                   engine.setImpulseResonance (0.8f);
                                                   engine.setImpulseFilterType (ImpulseFilterType::Highpass);
                                                   engine.setImpulseDecayMs (5.0f);
                                                   reference.setFrequency (3000.0f);
                                                   reference.setResonance (0.8f);
                                                   reference.setFilterType (ImpulseFilterType::Highpass);
                                                   reference.setDecayMs (5.0f);
                                               });
    expectTypePlaysGenerator<FmTransient> (SynthType::Fm,
                                           [] (SynthEngine& engine, FmTransient& reference)
                                           {
                                               engine.setFmCarrierFrequency (300.0f);
                                               engine.setFmRatio (3.5f);
                                               engine.setFmIndex (6.0f);
                                               engine.setFmDuration (20.0f);
                                               engine.setDecayRate (0.2f);
                                               reference.setCarrierFrequency (300.0f);
                                               reference.setRatio (3.5f);
                                               reference.setIndex (6.0f);
                                               reference.setDuration (20.0f);
                                               reference.setDecayRate (0.2f);
                                           });
    expectTypePlaysGenerator<WaveshapeTransient> (SynthType::Waveshape,
                                                  [] (SynthEngine& engine, WaveshapeTransient& reference)
                                                  {
                                                      engine.setWaveshapeDrive (9.0f);
                                                      engine.setWaveshapeTone (0.3f);
                                                      engine.setWaveshapeMode (WaveshapeMode::Fold);
                                                      engine.setWaveshapeDuration (12.0f);
                                                      engine.setWaveshapeFrequency (700.0f);
                                                      engine.setDecayRate (0.9f);
                                                      reference.setDrive (9.0f);
                                                      reference.setTone (0.3f);
                                                      reference.setMode (WaveshapeMode::Fold);
                                                      reference.setDuration (12.0f);
                                                      reference.setFrequency (700.0f);
                                                      reference.setDecayRate (0.9f);
                                                  });
    expectTypePlaysGenerator<AdditiveTransient> (SynthType::Additive,
                                                 [] (SynthEngine& engine, AdditiveTransient& reference)
                                                 {
                                                     engine.setAdditiveFundamental (220.0f);
                                                     engine.setAdditiveNumHarmonics (12);
                                                     engine.setAdditiveHarmonicDecay (0.9f);
                                                     engine.setAdditiveBrightness (0.8f);
                                                     engine.setAdditiveInharmonicity (0.4f);
                                                     engine.setAdditiveDuration (40.0f);
                                                     engine.setDecayRate (0.1f);
                                                     reference.setFundamental (220.0f);
                                                     reference.setNumHarmonics (12);
                                                     reference.setHarmonicDecay (0.9f);
                                                     reference.setBrightness (0.8f);
                                                     reference.setInharmonicity (0.4f);
                                                     reference.setDuration (40.0f);
                                                     reference.setDecayRate (0.1f);
                                                 });
    expectTypePlaysGenerator<FilteredNoiseTransient> (SynthType::Air,
                                                      [] (SynthEngine& engine, FilteredNoiseTransient& reference)
                                                      {
                                                          engine.setAirCenterFrequency (5000.0f);
                                                          engine.setAirBandwidth (0.2f);
                                                          engine.setAirDuration (25.0f);
                                                          engine.setDecayRate (0.7f);
                                                          reference.setCenterFrequency (5000.0f);
                                                          reference.setBandwidth (0.2f);
                                                          reference.setDuration (25.0f);
                                                          reference.setDecayRate (0.7f);
                                                      });
    expectTypePlaysGenerator<ClickTransient> (SynthType::Click,
                                              [] (SynthEngine& engine, ClickTransient& reference)
                                              {
                                                  engine.setClickPitch (300.0f);
                                                  engine.setClickSweep (0.9f);
                                                  engine.setClickDuration (8.0f);
                                                  engine.setDecayRate (0.6f);
                                                  reference.setPitch (300.0f);
                                                  reference.setSweep (0.9f);
                                                  reference.setDuration (8.0f);
                                                  reference.setDecayRate (0.6f);
                                              });
}

TEST (SynthEngine, DecayRateLeavesTheImpulseUnchanged)
{
    expectTypePlaysGenerator<FilteredImpulse> (
        SynthType::Impulse, [] (SynthEngine& engine, FilteredImpulse&) { engine.setDecayRate (0.0f); });
}

TEST (SynthEngine, LowGainFreezesAPlayingSoundUntilRaised)
{
    SynthEngine engine = playingEngine (SynthType::Fm);
    FmTransient reference (44100.0);
    reference.trigger();
    render (engine, 10);
    const auto expected = render (reference, 11);

    engine.setGain (0.0009f);
    test::expectSilence (render (engine, 5));
    EXPECT_TRUE (engine.isActive());

    engine.setGain (layerGain);
    EXPECT_FLOAT_EQ (engine.process(), expected[10] * layerGain);
}

TEST (SynthEngine, TypeOutsideTheRangeIsSilentAndEndsTheSound)
{
    for (const int value : { 7, 9, -1 })
    {
        SynthEngine engine = playingEngine (static_cast<SynthType> (value));
        EXPECT_TRUE (engine.isActive()) << value;
        EXPECT_EQ (engine.process(), 0.0f) << value;
        EXPECT_FALSE (engine.isActive()) << value;
    }
}

TEST (SynthEngine, SwitchingToAnIdleGeneratorEndsAfterOneSample)
{
    SynthEngine engine = playingEngine (SynthType::Fm);
    render (engine, 10);
    engine.setType (SynthType::Click);
    EXPECT_EQ (engine.process(), 0.0f);
    EXPECT_FALSE (engine.isActive());
}

TEST (SynthEngine, TriggerLeavesTheOtherGeneratorsUntouched)
{
    FmTransient reference (44100.0);
    reference.trigger();
    const auto expected = render (reference, 111);

    SynthEngine engine = playingEngine (SynthType::Fm);
    render (engine, 100);
    engine.setType (SynthType::Click);
    engine.trigger();
    render (engine, 10);
    // The FM sound resumes where it was left.
    engine.setType (SynthType::Fm);
    for (std::size_t n = 100; n < 111; ++n)
        EXPECT_FLOAT_EQ (engine.process(), expected[n] * layerGain) << n;
}

TEST (SynthEngine, ResetSilencesEveryGeneratorAndKeepsSettings)
{
    SynthEngine engine = playingEngine (SynthType::Fm);
    engine.setFmRatio (5.0f);
    render (engine, 50);
    engine.reset();
    EXPECT_FALSE (engine.isActive());
    EXPECT_EQ (engine.process(), 0.0f);
    EXPECT_EQ (engine.getType(), SynthType::Fm);
    EXPECT_EQ (engine.getGain(), layerGain);

    engine.setType (SynthType::Click);
    EXPECT_EQ (engine.process(), 0.0f);

    FmTransient reference (44100.0);
    reference.setRatio (5.0f);
    engine.setType (SynthType::Fm);
    expectEnginePlays (engine, reference);
}

TEST (SynthEngine, LastSampleIsScaledAndFollowedBySilence)
{
    SynthEngine engine = playingEngine (SynthType::Impulse);
    FilteredImpulse reference (44100.0);
    reference.trigger();
    const auto expected = renderUntilIdle (reference);
    const auto actual = renderUntilIdle (engine);
    ASSERT_EQ (actual.size(), expected.size());
    EXPECT_NE (actual.back(), 0.0f);
    EXPECT_FLOAT_EQ (actual.back(), expected.back() * layerGain);
    EXPECT_EQ (engine.process(), 0.0f);
}
} // namespace
} // namespace velmora::orlune::test
