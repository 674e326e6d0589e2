// The transient generators one at a time (mono, reported per sample) and the stages of the signal
// path (two per-channel instances, or the hit detector linking both channels, reported per stereo
// frame). The "Literal/" runs time the classes as first written (tests/support/reference), every
// formula evaluated per sample, for comparison.

#include "BenchSupport.h"

#include "DrumPattern.h"
#include "dsp/BodyProcessor.h"
#include "dsp/HitDetector.h"
#include "dsp/HitDynamics.h"
#include "dsp/OutputStage.h"
#include "dsp/TransientCore.h"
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
#include "support/reference/ReferenceNoiseBurst.h"
#include "support/reference/ReferenceWaveshapeTransient.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::orlune::bench
{
namespace
{

using namespace velmora::orlune::dsp;
using namespace velmora::orlune::test;

// A generator at its default settings, triggered again whenever its sound has ended, so every
// sample measured belongs to a sounding transient.
template <typename Generator, typename Configure>
void runGenerator (benchmark::State& state, Configure configure)
{
    Generator generator (sampleRate);
    configure (generator);
    std::array<float, blockSize> out {};

    for (auto _ : state)
    {
        for (auto& sample : out)
        {
            if (! generator.isActive())
                generator.trigger();
            sample = generator.process();
        }
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }
    reportFrames (state, blockSize, "sample");
}

template <typename Generator>
void generatorAtDefaults (benchmark::State& state)
{
    runGenerator<Generator> (state, [] (Generator&) {});
}

template <typename Additive>
void additiveSixteenPartials (benchmark::State& state)
{
    runGenerator<Additive> (state,
                            [] (Additive& additive)
                            {
                                additive.setNumHarmonics (16);
                                additive.setInharmonicity (0.5f);
                                additive.setBrightness (0.9f);
                            });
}

BENCHMARK (generatorAtDefaults<NoiseBurst>)->Name ("Generator/Noise");
BENCHMARK (generatorAtDefaults<FilteredImpulse>)->Name ("Generator/Impulse");
BENCHMARK (generatorAtDefaults<FmTransient>)->Name ("Generator/FM");
BENCHMARK (generatorAtDefaults<WaveshapeTransient>)->Name ("Generator/Waveshape");
BENCHMARK (generatorAtDefaults<AdditiveTransient>)->Name ("Generator/Additive");
BENCHMARK (additiveSixteenPartials<AdditiveTransient>)->Name ("Generator/Additive16");
BENCHMARK (generatorAtDefaults<FilteredNoiseTransient>)->Name ("Generator/Air");
BENCHMARK (generatorAtDefaults<ClickTransient>)->Name ("Generator/Click");

BENCHMARK (generatorAtDefaults<ReferenceNoiseBurst>)->Name ("Literal/Generator/Noise");
BENCHMARK (generatorAtDefaults<ReferenceFilteredImpulse>)->Name ("Literal/Generator/Impulse");
BENCHMARK (generatorAtDefaults<ReferenceFmTransient>)->Name ("Literal/Generator/FM");
BENCHMARK (generatorAtDefaults<ReferenceWaveshapeTransient>)->Name ("Literal/Generator/Waveshape");
BENCHMARK (generatorAtDefaults<ReferenceAdditiveTransient>)->Name ("Literal/Generator/Additive");
BENCHMARK (additiveSixteenPartials<ReferenceAdditiveTransient>)->Name ("Literal/Generator/Additive16");
BENCHMARK (generatorAtDefaults<ReferenceFilteredNoiseTransient>)->Name ("Literal/Generator/Air");
BENCHMARK (generatorAtDefaults<ReferenceClickTransient>)->Name ("Literal/Generator/Click");

// Four seconds of the drum groove, played in a loop block by block.
const render::StereoSignal& drums()
{
    static const auto signal = render::synthesiseDrumPattern (sampleRate, 4.0);
    return signal;
}

// Calls step(left, right, index) for every frame of one block per iteration.
template <typename Step>
void runStereo (benchmark::State& state, Step step)
{
    const auto& signal = drums();
    const std::size_t length = signal.size() - signal.size() % blockSize;
    std::size_t position = 0;
    float sink = 0.0f;

    for (auto _ : state)
    {
        for (std::size_t n = position; n < position + blockSize; ++n)
            sink += step (signal.left[n], signal.right[n], n);
        position = (position + blockSize) % length;
        benchmark::DoNotOptimize (sink);
    }
    reportFrames (state, blockSize, "frame");
}

void transientCoreStage (benchmark::State& state)
{
    std::array<TransientCore, 2> cores { TransientCore (sampleRate), TransientCore (sampleRate) };
    for (auto& core : cores)
    {
        core.setAttackGain (6.0f);
        core.setSustainGain (-6.0f);
    }
    runStereo (state,
               [&] (float left, float right, std::size_t)
               {
                   const float detector = std::max (std::abs (left), std::abs (right));
                   return cores[0].processWithDetector (left, detector)
                       + cores[1].processWithDetector (right, detector);
               });
}

// Tilt and damping on, a new body every eighth note as a drum groove would start it.
template <typename Body>
void bodyStage (benchmark::State& state)
{
    std::array<Body, 2> bodies { Body (sampleRate), Body (sampleRate) };
    for (auto& body : bodies)
    {
        body.setTilt (2.0f);
        body.setDamping (0.2f);
    }
    const auto eighthNote = static_cast<std::size_t> (sampleRate * 0.25);
    runStereo (state,
               [&] (float left, float right, std::size_t n)
               {
                   if (n % eighthNote == 0)
                       for (auto& body : bodies)
                           body.startBody();
                   return bodies[0].process (left) + bodies[1].process (right);
               });
}

void outputStage (benchmark::State& state)
{
    std::array<OutputStage, 2> stages { OutputStage (sampleRate, 50.0f), OutputStage (sampleRate, 50.0f) };
    for (auto& stage : stages)
    {
        stage.setDryWet (0.8f);
        stage.setGain (1.4125376f);
    }
    runStereo (state,
               [&] (float left, float right, std::size_t)
               { return stages[0].process (left, 0.5f * left) + stages[1].process (right, 0.5f * right); });
}

void hitDetectorStage (benchmark::State& state)
{
    HitDetector detector (sampleRate, 2);
    runStereo (state,
               [&] (float left, float right, std::size_t)
               {
                   const std::array<float, 2> frame { left, right };
                   return detector.process (frame.data(), 2) ? 1.0f : 0.0f;
               });
}

// The detector as the engine runs it: 32 frames (a modulation interval) at a time.
void hitDetectorRuns (benchmark::State& state)
{
    HitDetector detector (sampleRate, 2);
    const auto& signal = drums();
    const std::size_t length = signal.size() - signal.size() % blockSize;
    std::size_t position = 0;
    std::array<bool, 32> hits {};

    for (auto _ : state)
    {
        for (std::size_t n = position; n < position + blockSize; n += hits.size())
        {
            const float* channels[] { signal.left.data() + n, signal.right.data() + n };
            detector.process (channels, 2, hits.size(), hits.data());
            benchmark::DoNotOptimize (hits.data());
        }
        position = (position + blockSize) % length;
    }
    reportFrames (state, blockSize, "frame");
}

// Layer dynamics as the engine runs them: a hit every eighth note, each followed over its 10 ms
// window at half strength (so the gain takes a power), the frames between passed in one step.
void hitDynamicsStage (benchmark::State& state)
{
    HitDynamics dynamics (sampleRate);
    dynamics.setAmount (0.5f);
    const auto eighthNote = static_cast<std::size_t> (sampleRate * 0.25);
    runStereo (state,
               [&] (float left, float right, std::size_t n)
               {
                   if (n % eighthNote == 0)
                       dynamics.startHit();
                   if (! dynamics.isMeasuring())
                   {
                       dynamics.pass (1);
                       return dynamics.getGain();
                   }
                   return dynamics.follow (std::max (std::abs (left), std::abs (right)));
               });
}

BENCHMARK (transientCoreStage)->Name ("Stage/TransientCore");
BENCHMARK (hitDynamicsStage)->Name ("Stage/HitDynamics");
BENCHMARK (hitDetectorStage)->Name ("Stage/HitDetector");
BENCHMARK (hitDetectorRuns)->Name ("Stage/HitDetector runs");
BENCHMARK (bodyStage<BodyProcessor>)->Name ("Stage/Body");
BENCHMARK (outputStage)->Name ("Stage/Output");
BENCHMARK (bodyStage<ReferenceBodyProcessor>)->Name ("Literal/Stage/Body");

} // namespace
} // namespace velmora::orlune::bench
