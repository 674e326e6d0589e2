#include "Material.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace velmora::orlune::detection
{
namespace
{

constexpr double twoPi = 6.283185307179586;

double noteHz (double midiNote) { return 440.0 * std::pow (2.0, (midiNote - 69.0) / 12.0); }

/** A sawtooth whose pitch may change every sample, through two one-pole low-passes. */
class FilteredSaw
{
public:
    FilteredSaw (double sampleRate, double cutoffHz)
        : rate (sampleRate), pole (std::exp (-twoPi * cutoffHz / sampleRate))
    {
    }

    float next (double hz)
    {
        phase += hz / rate;
        phase -= std::floor (phase);
        const double saw = 2.0 * phase - 1.0;
        first = saw + pole * (first - saw);
        second = first + pole * (second - first);
        return static_cast<float> (second);
    }

private:
    double rate;
    double pole;
    double phase = 0.0;
    double first = 0.0;
    double second = 0.0;
};

/** Plays `voices` saws per channel; pitch(voice, t) gives each one's pitch as a MIDI note. */
Stereo sawEnsemble (double sampleRate, double seconds, int voices, double cutoffHz,
                    const std::function<double (int, double)>& pitch, const std::function<double (double)>& gain)
{
    std::vector<FilteredSaw> left (static_cast<std::size_t> (voices), FilteredSaw (sampleRate, cutoffHz));
    std::vector<FilteredSaw> right = left;
    Stereo out;
    out.resize (static_cast<int> (seconds * sampleRate));
    for (int n = 0; n < out.size(); ++n)
    {
        const double t = n / sampleRate;
        double l = 0.0;
        double r = 0.0;
        for (int v = 0; v < voices; ++v)
        {
            const double hz = noteHz (pitch (v, t));
            l += left[static_cast<std::size_t> (v)].next (hz * 1.003);
            r += right[static_cast<std::size_t> (v)].next (hz * 0.997);
        }
        const double g = gain (t) * std::min (t / 0.5, 1.0);
        out.left[static_cast<std::size_t> (n)] = static_cast<float> (g * l / voices);
        out.right[static_cast<std::size_t> (n)] = static_cast<float> (g * r / voices);
    }
    return out;
}

/** Notes of a chord progression (i, VI, III, VII in A minor), a chord every `chordSeconds`, with
    every voice gliding to its next note over 50 ms so no note starts anew. */
std::function<double (int, double)> chords (double chordSeconds, double octaveShift)
{
    static constexpr double progression[4][3] { { 57, 60, 64 }, { 53, 57, 60 }, { 55, 60, 64 }, { 55, 59, 62 } };
    return [=] (int voice, double t)
    {
        const auto index = static_cast<int> (t / chordSeconds);
        const double into = t - index * chordSeconds;
        const double from = progression[(index + 3) % 4][voice % 3];
        const double to = progression[index % 4][voice % 3];
        return 12.0 * octaveShift + from + (to - from) * std::min (into / 0.05, 1.0);
    };
}

/** A bass line of roots, a note every quarter or eighth at 120 BPM, gliding 20 ms between notes. */
double legatoBassNote (double t)
{
    static constexpr double line[8] { 33, 33, 45, 40, 29, 41, 31, 43 };
    static constexpr double lengths[8] { 0.5, 0.25, 0.25, 0.5, 0.5, 0.25, 0.25, 0.5 };
    double start = std::fmod (t, 2.5);
    int i = 0;
    while (start >= lengths[i])
        start -= lengths[i++];
    const double previous = line[(i + 7) % 8];
    return previous + (line[i] - previous) * std::min (start / 0.02, 1.0);
}

void mixInto (Stereo& target, const Stereo& source, float gain)
{
    for (int n = 0; n < std::min (target.size(), source.size()); ++n)
    {
        target.left[static_cast<std::size_t> (n)] += gain * source.left[static_cast<std::size_t> (n)];
        target.right[static_cast<std::size_t> (n)] += gain * source.right[static_cast<std::size_t> (n)];
    }
}

const auto constantGain = [] (double) { return 1.0; };

} // namespace

Stereo bassLine (double sampleRate, double seconds)
{
    auto out = sawEnsemble (
        sampleRate, seconds, 1, 400.0, [] (int, double t) { return legatoBassNote (t); }, constantGain);
    for (auto* channel : { &out.left, &out.right })
        for (auto& x : *channel)
            x *= 0.1f;
    return out;
}

Stereo bed (double sampleRate, double seconds)
{
    auto out = bassLine (sampleRate, seconds);
    mixInto (out, sawEnsemble (sampleRate, seconds, 6, 1500.0, chords (2.0, 0.0), constantGain), 0.06f);
    return out;
}

std::vector<SustainedPiece> sustainedMaterial (double sampleRate, double seconds)
{
    const auto vibrato = [] (int, double t)
    { return 69.0 + 0.3 * std::sin (twoPi * 6.0 * t) + 2.0 * std::floor (std::fmod (t / 3.0, 4.0)); };
    const auto tremolo = [] (double t) { return 1.0 - 0.75 * (0.5 - 0.5 * std::cos (twoPi * 6.0 * t)); };
    const auto crescendo = [seconds] (double t) { return std::pow (10.0, 2.0 * (t / seconds - 1.0)); };

    return {
        { "pad", sawEnsemble (sampleRate, seconds, 6, 1500.0, chords (4.0, 0.0), constantGain) },
        { "held chords", sawEnsemble (sampleRate, seconds, 3, 4000.0, chords (3.0, 1.0), constantGain) },
        { "crescendo", sawEnsemble (sampleRate, seconds, 6, 2500.0, chords (1e9, 0.0), crescendo) },
        { "vibrato", sawEnsemble (sampleRate, seconds, 1, 3000.0, vibrato, constantGain) },
        { "tremolo", sawEnsemble (sampleRate, seconds, 6, 2000.0, chords (4.0, 0.0), tremolo) },
        { "legato bass",
          sawEnsemble (
              sampleRate, seconds, 1, 400.0, [] (int, double t) { return legatoBassNote (t); }, constantGain) },
    };
}

} // namespace velmora::orlune::detection
