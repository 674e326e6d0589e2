#include "DrumPattern.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::orlune::render
{
namespace
{

constexpr double twoPi = 6.283185307179586;
constexpr double tempoBpm = 120.0;
constexpr int stepsPerBar = 16;

enum class Voice
{
    Kick,
    Snare,
    Hat
};

struct Hit
{
    int step;
    Voice voice;
    float level;
    float pan; // -1 left .. 1 right
};

// One bar of sixteenth notes, repeated for the whole length.
constexpr Hit groove[] = {
    { 0, Voice::Kick, 0.95f, 0.0f },  { 2, Voice::Hat, 0.30f, -0.4f },  { 4, Voice::Snare, 0.70f, 0.0f },
    { 4, Voice::Hat, 0.22f, 0.4f },   { 6, Voice::Hat, 0.30f, -0.4f },  { 8, Voice::Kick, 0.90f, 0.0f },
    { 10, Voice::Hat, 0.30f, 0.4f },  { 11, Voice::Kick, 0.55f, 0.0f }, { 12, Voice::Snare, 0.75f, 0.0f },
    { 14, Voice::Hat, 0.30f, -0.4f }, { 15, Voice::Hat, 0.18f, 0.4f },
};

class NoiseSource
{
public:
    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float> (state) * 0x1p-32f * 2.0f - 1.0f;
    }

private:
    std::uint32_t state = 0x9E3779B9u;
};

// The voices as functions of the time since the hit, in seconds.
float kick (double t)
{
    const double frequency0 = 160.0, frequency1 = 48.0, sweep = 0.035;
    // Phase of a frequency gliding exponentially from frequency0 to frequency1.
    const double phase = twoPi * (frequency1 * t + (frequency0 - frequency1) * sweep * (1.0 - std::exp (-t / sweep)));
    const double click = std::exp (-t / 0.002) * 0.3;
    return static_cast<float> ((std::sin (phase) + click) * std::exp (-t / 0.22));
}

float snare (double t, float noise)
{
    const double tone = std::sin (twoPi * 185.0 * t) * std::exp (-t / 0.05);
    const double rattle = noise * std::exp (-t / 0.12);
    return static_cast<float> (0.45 * tone + 0.55 * rattle);
}

float hat (double t, float noise, float previousNoise)
{
    return static_cast<float> ((noise - previousNoise) * 0.5 * std::exp (-t / 0.025));
}

void addHit (StereoSignal& signal, const Hit& hit, std::size_t start, double sampleRate, NoiseSource& noise)
{
    const auto length =
        std::min (signal.size() - std::min (start, signal.size()), static_cast<std::size_t> (sampleRate * 0.6));
    const float leftGain = hit.level * std::min (1.0f, 1.0f - hit.pan);
    const float rightGain = hit.level * std::min (1.0f, 1.0f + hit.pan);
    float previousNoise = 0.0f;

    for (std::size_t n = 0; n < length; ++n)
    {
        const double t = static_cast<double> (n) / sampleRate;
        const float white = noise.next();
        float value = 0.0f;
        switch (hit.voice)
        {
            case Voice::Kick: value = kick (t); break;
            case Voice::Snare: value = snare (t, white); break;
            case Voice::Hat: value = hat (t, white, previousNoise); break;
        }
        previousNoise = white;
        signal.left[start + n] += leftGain * value;
        signal.right[start + n] += rightGain * value;
    }
}

} // namespace

StereoSignal synthesiseDrumPattern (double sampleRate, double seconds)
{
    const double rate = sampleRate > 0.0 ? sampleRate : 48000.0;
    const auto length = static_cast<std::size_t> (std::max (0.0, seconds) * rate);
    StereoSignal signal { std::vector<float> (length, 0.0f), std::vector<float> (length, 0.0f) };

    const double stepSeconds = 60.0 / tempoBpm / 4.0;
    const double barSeconds = stepSeconds * stepsPerBar;
    NoiseSource noise;

    for (int bar = 0; bar * barSeconds < seconds; ++bar)
        for (const auto& hit : groove)
        {
            const auto start = static_cast<std::size_t> ((bar * barSeconds + hit.step * stepSeconds) * rate);
            if (start < length)
                addHit (signal, hit, start, rate, noise);
        }

    // Keep the groove's peak at about -1 dBFS whatever the overlaps.
    float peak = 0.0f;
    for (std::size_t n = 0; n < length; ++n)
        peak = std::max ({ peak, std::abs (signal.left[n]), std::abs (signal.right[n]) });
    if (peak > 0.0f)
    {
        const float scale = 0.89f / peak;
        for (std::size_t n = 0; n < length; ++n)
        {
            signal.left[n] *= scale;
            signal.right[n] *= scale;
        }
    }
    return signal;
}

} // namespace velmora::orlune::render
