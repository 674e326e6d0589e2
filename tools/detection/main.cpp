// Scores the trigger rules on Hydrogen drum-kit one-shots placed at known positions (alone, in
// grooves, as 16th hats with ghost notes, as flams and over a synthesized bed) and on sustained
// synthetic material, at 44.1 and 48 kHz, and prints a Markdown table.
//
//   orlune-detection [DRUMKIT_DIRECTORY]   (default /usr/share/hydrogen/data/drumkits)

#include "DrumKits.h"
#include "Material.h"
#include "Scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace velmora::orlune::detection;

namespace
{

/** Deterministic uniform numbers (a 32-bit linear congruential generator). */
class Random
{
public:
    float uniform (float low, float high)
    {
        state = state * 1103515245u + 12345u;
        return low + (high - low) * static_cast<float> (state >> 8) / 16777216.0f;
    }
    template <typename T>
    const T& pick (const std::vector<T>& items)
    {
        const auto i = static_cast<std::size_t> (uniform (0.0f, static_cast<float> (items.size())));
        return items[std::min (i, items.size() - 1)];
    }

private:
    std::uint32_t state = 20261212u;
};

/** A signal with hits placed at known onsets. */
struct Scene
{
    double sampleRate;
    Stereo audio;
    std::vector<Hit> hits;

    /** Adds the one-shot starting at `seconds` with its peak at `peakDb` dBFS; returns its onset. */
    int add (const OneShot& shot, double seconds, float peakDb)
    {
        const int start = static_cast<int> (std::lround (seconds * sampleRate));
        if (audio.size() < start + shot.audio.size())
            audio.resize (start + shot.audio.size());
        const float gain = std::pow (10.0f, peakDb / 20.0f) / shot.peak;
        for (int n = 0; n < shot.audio.size(); ++n)
        {
            audio.left[static_cast<std::size_t> (start + n)] += gain * shot.audio.left[static_cast<std::size_t> (n)];
            audio.right[static_cast<std::size_t> (start + n)] += gain * shot.audio.right[static_cast<std::size_t> (n)];
        }
        return start + shot.onset;
    }

    void expect (int onset, std::vector<std::string> groups)
    {
        groups.push_back ("all hits");
        hits.push_back ({ onset, std::move (groups) });
    }
};

const char* nameOf (Category c)
{
    switch (c)
    {
        case Category::Kick: return "kick";
        case Category::Snare: return "snare";
        case Category::Tom: return "tom";
        case Category::Hat: return "hat";
    }
    return "";
}

/** The time from the onset until the sound stays 30 dB below its peak. */
double ringSeconds (const OneShot& shot, double rate)
{
    int last = shot.audio.size() - 1;
    while (last > shot.onset
           && std::max (std::abs (shot.audio.left[static_cast<std::size_t> (last)]),
                        std::abs (shot.audio.right[static_cast<std::size_t> (last)]))
               < 0.03f * shot.peak)
        --last;
    return (last - shot.onset) / rate;
}

/** A kit's one-shots by category, and its closed hats (those that ring for less than 100 ms),
    which the grooves play as a drummer would. */
struct Kit
{
    std::map<Category, std::vector<OneShot>> shots;
    std::vector<OneShot> closedHats;

    bool has (Category c) const { return shots.count (c) > 0; }
    const std::vector<OneShot>& operator[] (Category c) const { return shots.at (c); }
};

std::map<std::string, Kit> byKit (const std::vector<OneShot>& shots, double rate)
{
    std::map<std::string, Kit> kits;
    for (const auto& shot : shots)
    {
        auto& kit = kits[shot.kit];
        kit.shots[shot.category].push_back (shot);
        if (shot.category == Category::Hat && ringSeconds (shot, rate) < 0.1)
            kit.closedHats.push_back (shot);
    }
    return kits;
}

/** Every one-shot alone, 0.6 s apart, its peak anywhere from -30 to 0 dBFS. */
Scene oneShots (const std::vector<OneShot>& shots, double rate, Random& random)
{
    Scene scene { rate, {}, {} };
    for (std::size_t i = 0; i < shots.size(); ++i)
        scene.expect (scene.add (shots[i], 0.5 + 0.6 * static_cast<double> (i), random.uniform (-30.0f, 0.0f)),
                      { nameOf (shots[i].category) });
    return scene;
}

/** Eight bars of a rock groove at 120 BPM per kit: closed hats on the eighths 8 to 14 dB down, kicks
    and snares at random velocities, each bar peaking somewhere from lowestDb to 0 dBFS. */
void addGrooves (Scene& scene, const std::map<std::string, Kit>& kits, Random& random, const std::string& group,
                 double start, float lowestDb)
{
    static constexpr bool kickSteps[8] { true, false, false, true, true, false, false, false };
    static constexpr bool snareSteps[8] { false, false, true, false, false, false, true, false };
    double t = start;
    for (const auto& [name, kit] : kits)
    {
        if (! kit.has (Category::Kick) || ! kit.has (Category::Snare) || kit.closedHats.empty())
            continue;
        for (int bar = 0; bar < 8; ++bar)
        {
            const float level = random.uniform (lowestDb, 0.0f);
            for (int step = 0; step < 8; ++step, t += 0.25)
            {
                int onset = scene.add (random.pick (kit.closedHats), t, level - random.uniform (8.0f, 14.0f));
                if (kickSteps[step])
                    onset = std::min (
                        onset, scene.add (random.pick (kit[Category::Kick]), t, level - random.uniform (0.0f, 3.0f)));
                if (snareSteps[step])
                    onset = std::min (
                        onset, scene.add (random.pick (kit[Category::Snare]), t, level - random.uniform (0.0f, 3.0f)));
                scene.expect (onset, { group });
            }
        }
        t += 1.0;
    }
}

/** Four bars of 16th hats at 120 BPM per kit, played on its closed hats: accents on the eighths, ghost notes 10 to 16 dB below them between. */
void addSixteenthHats (Scene& scene, const std::map<std::string, Kit>& kits, Random& random)
{
    double t = 0.5;
    for (const auto& [name, kit] : kits)
    {
        if (kit.closedHats.empty())
            continue;
        for (int bar = 0; bar < 4; ++bar)
        {
            const float level = random.uniform (-24.0f, 0.0f);
            for (int step = 0; step < 16; ++step, t += 0.125)
            {
                const float peak = step % 2 == 0 ? level : level - random.uniform (10.0f, 16.0f);
                scene.expect (scene.add (random.pick (kit.closedHats), t, peak), { "16th hats" });
            }
        }
        t += 1.0;
    }
}

/** Eight flams per kit on snares or toms: a grace note 8 to 14 dB below the main stroke, 25 ms before it. */
void addFlams (Scene& scene, const std::map<std::string, Kit>& kits, Random& random)
{
    double t = 0.5;
    for (const auto& [name, kit] : kits)
        for (const Category c : { Category::Snare, Category::Tom })
        {
            if (! kit.has (c))
                continue;
            for (int i = 0; i < 4; ++i, t += 0.75)
            {
                const float level = random.uniform (-24.0f, 0.0f);
                scene.expect (scene.add (random.pick (kit[c]), t, level - random.uniform (8.0f, 14.0f)),
                              { "flam grace" });
                scene.expect (scene.add (random.pick (kit[c]), t + 0.025, level), {});
            }
        }
}

struct Column
{
    const char* group;
    const char* heading;
};

const Column columns[] { { "kick", "kick" },
                         { "snare", "snare" },
                         { "tom", "tom" },
                         { "hat", "hat" },
                         { "groove", "groove" },
                         { "16th hats", "16th hats" },
                         { "flam grace", "flam grace" },
                         { "over a bed", "over a bed" },
                         { "all hits", "all hits" } };

double percentile (std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[static_cast<std::size_t> (std::lround (fraction * static_cast<double> (values.size() - 1)))];
}

void printRow (const char* name, const Score& score)
{
    std::printf ("| %s |", name);
    for (const auto& column : columns)
    {
        const auto found = score.groups.find (column.group);
        const Tally tally = found == score.groups.end() ? Tally {} : found->second;
        std::printf (" %.1f %% |", tally.hits > 0 ? 100.0 * tally.detected / tally.hits : 0.0);
    }
    const int allHits = score.groups.count ("all hits") > 0 ? score.groups.at ("all hits").hits : 0;
    std::printf (" %.3f | %.2f | %.2f | %.2f |\n",
                 allHits > 0 ? static_cast<double> (score.extraTriggers) / allHits : 0.0,
                 score.sustainedSeconds > 0.0 ? 60.0 * score.falseTriggers / score.sustainedSeconds : 0.0,
                 percentile (score.latenciesMs, 0.5), percentile (score.latenciesMs, 0.95));
}

} // namespace

int main (int argc, char** argv)
{
    const std::string directory = argc > 1 ? argv[1] : "/usr/share/hydrogen/data/drumkits";
    const Rule rules[] { Rule::CoreFlag, Rule::Detector };
    const char* ruleNames[] { "old: core flag, 5 ms guard", "new: hit detector" };
    Score scores[2];
    std::map<std::string, int> hitCounts;
    double sustainedMinutes = 0.0;

    for (const double rate : { 44100.0, 48000.0 })
    {
        const auto shots = loadDrumKits (directory, rate);
        if (shots.empty())
        {
            std::fprintf (stderr, "No kick, snare, tom or hat samples found under %s\n", directory.c_str());
            return 1;
        }
        const auto kits = byKit (shots, rate);
        Random random;

        std::vector<Scene> scenes;
        scenes.push_back (oneShots (shots, rate, random));
        scenes.push_back ({ rate, {}, {} });
        addGrooves (scenes.back(), kits, random, "groove", 0.5, -24.0f);
        scenes.push_back ({ rate, {}, {} });
        addSixteenthHats (scenes.back(), kits, random);
        scenes.push_back ({ rate, {}, {} });
        addFlams (scenes.back(), kits, random);

        // The same kind of grooves over the bed (which peaks near -17 dBFS, RMS near -25 dBFS), the
        // bars peaking from -12 to 0 dBFS, starting once the bed has faded in.
        scenes.push_back ({ rate, {}, {} });
        addGrooves (scenes.back(), kits, random, "over a bed", 1.0, -12.0f);
        auto& overBed = scenes.back();
        const auto accompaniment = bed (rate, overBed.audio.size() / rate);
        for (int n = 0; n < accompaniment.size(); ++n)
        {
            overBed.audio.left[static_cast<std::size_t> (n)] += accompaniment.left[static_cast<std::size_t> (n)];
            overBed.audio.right[static_cast<std::size_t> (n)] += accompaniment.right[static_cast<std::size_t> (n)];
        }

        const auto sustained = sustainedMaterial (rate, 60.0);
        for (auto& scene : scenes)
        {
            std::sort (scene.hits.begin(), scene.hits.end(),
                       [] (const Hit& a, const Hit& b) { return a.onset < b.onset; });
            for (int r = 0; r < 2; ++r)
                scores[r].addHits (triggerFrames (scene.audio, rate, rules[r]), scene.hits, rate);
        }
        for (const auto& piece : sustained)
            for (int r = 0; r < 2; ++r)
                scores[r].addSustained (triggerFrames (piece.audio, rate, rules[r]), rate, 1.0,
                                        piece.audio.size() / rate);
        sustainedMinutes += static_cast<double> (sustained.size());

        std::fprintf (stderr, "%.1f kHz: %zu one-shots from %zu kits\n", rate / 1000.0, shots.size(), kits.size());
    }

    std::printf ("| rule |");
    for (const auto& column : columns)
        std::printf (" %s |", column.heading);
    std::printf (" extra per hit | false per min | latency median ms | latency p95 ms |\n|---|");
    for (std::size_t i = 0; i < std::size (columns) + 4; ++i)
        std::printf ("---|");
    std::printf ("\n");
    for (int r = 0; r < 2; ++r)
        printRow (ruleNames[r], scores[r]);

    std::printf ("\nHits per column (both rates):");
    for (const auto& column : columns)
        std::printf (" %s %d;", column.heading, scores[0].groups[column.group].hits);
    std::printf (" sustained material: %.0f minutes\n", sustainedMinutes);
    return 0;
}
