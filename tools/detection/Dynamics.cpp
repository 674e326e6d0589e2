#include "Dynamics.h"

#include "dsp/EngineParameters.h"
#include "dsp/ProcessingEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora::orlune::detection
{
namespace
{

constexpr int fullHits = 4;
constexpr double spacingSeconds = 0.5;
constexpr int shotsPerCategory = 4; // per source, the first of each category
constexpr float belowDb[] { 0.0f, -6.0f, -12.0f, -20.0f, -30.0f };
constexpr float amounts[] { 0.0f, 0.5f, 1.0f };
constexpr float inputPeaksDb[] { 0.0f, -24.0f };
constexpr float toleranceDb = 1.5f;

float fromDb (float dB) { return std::pow (10.0f, dB / 20.0f); }

/** Four full hits, then the same hit `below` dB softer, the loudest sample at peakDb. */
Stereo sequence (const OneShot& shot, float below, float peakDb, double sampleRate)
{
    const int spacing = static_cast<int> (spacingSeconds * sampleRate);
    Stereo out;
    out.resize (spacing * (fullHits + 1));
    const float full = fromDb (peakDb) / std::max (shot.peak, 1.0e-9f);
    for (int h = 0; h <= fullHits; ++h)
    {
        const float gain = h < fullHits ? full : full * fromDb (below);
        const int length = std::min (shot.audio.size(), spacing);
        for (int n = 0; n < length; ++n)
        {
            out.left[static_cast<std::size_t> (h * spacing + n)] = gain * shot.audio.left[static_cast<std::size_t> (n)];
            out.right[static_cast<std::size_t> (h * spacing + n)] =
                gain * shot.audio.right[static_cast<std::size_t> (n)];
        }
    }
    return out;
}

/** The engine's output for the sequence: the signal unshaped and fully wet, an impulse layer. */
Stereo render (const Stereo& input, float dynamics, bool layer, double sampleRate)
{
    dsp::EngineParameters p;
    p.bodyGain = 1.0f;
    p.synthEngine = 1; // Impulse
    p.synthLevel = layer ? 0.5f : dsp::ranges::synthLevel.minimum;
    p.synthDecay = 0.3f;
    p.noiseDuration = 30.0f;
    p.impulseFrequency = 2000.0f;
    p.impulseResonance = 0.5f;
    p.fmRatio = 2.0f;
    p.waveshapeDrive = 4.0f;
    p.airFrequency = 2000.0f;
    p.clickPitch = 150.0f;
    p.dryWet = 1.0f;
    p.outputGain = 1.0f;
    p.layerDynamics = dynamics;

    constexpr int block = 256;
    dsp::ProcessingEngine engine;
    engine.prepare (sampleRate, block, 2);
    Stereo out = input;
    for (int first = 0; first < out.size(); first += block)
    {
        float* channels[] { out.left.data() + first, out.right.data() + first };
        engine.process (dsp::ChannelView { channels, 2, std::min (block, out.size() - first) }, p, nullptr);
    }
    return out;
}

/** The layer's peak in dB over the hit that starts at frame `start`. */
float layerPeakDb (const Stereo& with, const Stereo& without, int start, int length)
{
    float peak = 1.0e-12f;
    for (int n = start; n < start + length; ++n)
    {
        const auto i = static_cast<std::size_t> (n);
        peak =
            std::max ({ peak, std::abs (with.left[i] - without.left[i]), std::abs (with.right[i] - without.right[i]) });
    }
    return 20.0f * std::log10 (peak);
}

float median (std::vector<float> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0f : values[values.size() / 2];
}

} // namespace

void printDynamicsTable (const std::vector<std::vector<OneShot>>& sources, double sampleRate)
{
    std::vector<const OneShot*> shots;
    for (const auto& source : sources)
        for (const auto category : { Category::Kick, Category::Snare, Category::Tom })
        {
            int taken = 0;
            for (const auto& shot : source)
                if (shot.category == category && taken < shotsPerCategory)
                {
                    shots.push_back (&shot);
                    ++taken;
                }
        }

    const int spacing = static_cast<int> (spacingSeconds * sampleRate);
    std::printf ("\n| hit below the loudest (%zu one-shots): its layer re the loud hits' layer, median, share "
                 "within 1.5 dB of the aim [soft hits not heard] | Dyn 0 %% | Dyn 50 %% | Dyn 100 %% |\n"
                 "|---|---|---|---|\n",
                 shots.size());
    for (const float below : belowDb)
        for (const float peakDb : inputPeaksDb)
        {
            std::printf ("| %.0f dB, input at %.0f dBFS |", below, peakDb);
            for (const float amount : amounts)
            {
                std::vector<float> relative;
                int within = 0; // of the expected amount * below
                int unheard = 0;
                for (const auto* shot : shots)
                {
                    const auto input = sequence (*shot, below, peakDb, sampleRate);
                    const auto with = render (input, amount, true, sampleRate);
                    const auto without = render (input, amount, false, sampleRate);
                    const float r = layerPeakDb (with, without, fullHits * spacing, spacing)
                        - layerPeakDb (with, without, (fullHits - 1) * spacing, spacing);
                    // No layer on the soft hit at all: the detector did not hear it.
                    if (r < -100.0f)
                    {
                        ++unheard;
                        continue;
                    }
                    relative.push_back (r);
                    within += std::abs (r - amount * below) <= toleranceDb ? 1 : 0;
                }
                std::printf (" %.1f dB, %.0f %% [%d] |", median (relative),
                             100.0 * within / std::max<std::size_t> (1, relative.size()), unheard);
            }
            std::printf ("\n");
        }
}

} // namespace velmora::orlune::detection
