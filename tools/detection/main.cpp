// Scores the hit detector on recorded drum one-shots placed at known positions and on sustained
// synthetic material, at 48 kHz, and prints Markdown tables: the detection figures on the sources
// it was tuned on beside those on held-out sources, the sensitivity curve and the focus matrix.
//
//   orlune-detection
//
// Reads the samples of Debian's hydrogen-drumkits and lmms-common (tuned on) and of
// sonic-pi-samples, exadrums, avldrums.lv2-soundfont and fluid-soundfont-gm (held out) where they
// are installed.

#include "DrumKits.h"
#include "Dynamics.h"
#include "Material.h"
#include "Scoring.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace velmora::orlune::detection;
using velmora::orlune::dsp::HitFocus;

namespace
{

constexpr double rate = 48000.0;

/** Deterministic uniform numbers (a 32-bit linear congruential generator). */
class Random
{
public:
    explicit Random (std::uint32_t seed) : state (seed) {}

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
    std::uint32_t state;
};

/** A signal with hits placed at known onsets. */
struct Scene
{
    Stereo audio;
    std::vector<Hit> hits;
    float peak = 0.0f;
    /** Whether a bed starts the scene out of silence before the drums come in. */
    bool bedFirst = false;

    /** Adds the one-shot starting at `seconds` with its peak at `peakDb` dB; returns its onset. */
    int add (const OneShot& shot, double seconds, float peakDb)
    {
        const int start = static_cast<int> (std::lround (seconds * rate));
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

    void mix (const Stereo& other)
    {
        for (int n = 0; n < std::min (audio.size(), other.size()); ++n)
        {
            audio.left[static_cast<std::size_t> (n)] += other.left[static_cast<std::size_t> (n)];
            audio.right[static_cast<std::size_t> (n)] += other.right[static_cast<std::size_t> (n)];
        }
    }

    /** Sorts the hits and measures the peak, once every sound is in place. */
    void finish()
    {
        std::sort (hits.begin(), hits.end(), [] (const Hit& a, const Hit& b) { return a.onset < b.onset; });
        for (int n = 0; n < audio.size(); ++n)
            peak = std::max ({ peak, std::abs (audio.left[static_cast<std::size_t> (n)]),
                               std::abs (audio.right[static_cast<std::size_t> (n)]) });
    }

    /** The scene with its peak at the given level. */
    Stereo at (float peakDb) const
    {
        Stereo scaled = audio;
        const float gain = std::pow (10.0f, peakDb / 20.0f) / std::max (peak, 1e-9f);
        for (auto* channel : { &scaled.left, &scaled.right })
            for (auto& x : *channel)
                x *= gain;
        return scaled;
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
double ringSeconds (const OneShot& shot)
{
    int last = shot.audio.size() - 1;
    while (last > shot.onset
           && std::max (std::abs (shot.audio.left[static_cast<std::size_t> (last)]),
                        std::abs (shot.audio.right[static_cast<std::size_t> (last)]))
               < 0.03f * shot.peak)
        --last;
    return (last - shot.onset) / rate;
}

/** Whether a hat sample is played with the foot: its chick comes 15 to 30 ms after the first touch
    of the cymbals, and nobody plays sixteenths at 170 BPM with it. */
bool playedWithTheFoot (const std::string& file)
{
    std::string name;
    for (const char c : file)
        name += static_cast<char> (std::tolower (static_cast<unsigned char> (c)));
    for (const char* mark : { "pedal", "foot", "hatpe", " pd.", "_p." })
        if (name.find (mark) != std::string::npos)
            return true;
    return false;
}

/** A kit's one-shots by category, and its closed hats (those played with a stick that ring for
    less than 150 ms, or its shortest such hats when none does), which the grooves play as a
    drummer would. Hats played with the foot count among the hats alone, not in the grooves. */
struct Kit
{
    std::map<Category, std::vector<OneShot>> shots;
    std::vector<OneShot> closedHats;

    bool has (Category c) const { return shots.count (c) > 0; }
    const std::vector<OneShot>& operator[] (Category c) const { return shots.at (c); }
    bool playsGrooves() const { return has (Category::Kick) && has (Category::Snare) && ! closedHats.empty(); }
};

std::map<std::string, Kit> byKit (const std::vector<OneShot>& shots)
{
    std::map<std::string, Kit> kits;
    for (const auto& shot : shots)
        kits[shot.kit].shots[shot.category].push_back (shot);
    for (auto& [name, kit] : kits)
    {
        if (! kit.has (Category::Hat))
            continue;
        std::vector<OneShot> sticks;
        std::copy_if (kit[Category::Hat].begin(), kit[Category::Hat].end(), std::back_inserter (sticks),
                      [] (const OneShot& hat) { return ! playedWithTheFoot (hat.file); });
        double shortest = 1e9;
        for (const auto& hat : sticks)
            shortest = std::min (shortest, ringSeconds (hat));
        for (const auto& hat : sticks)
            if (ringSeconds (hat) < std::max (0.15, 1.5 * shortest))
                kit.closedHats.push_back (hat);
    }
    return kits;
}

/** Every one-shot alone, 0.6 s apart, its peak anywhere from -6 to 0 dB. */
Scene oneShots (const std::vector<OneShot>& shots, Random& random)
{
    Scene scene;
    for (std::size_t i = 0; i < shots.size(); ++i)
        scene.hits.push_back ({ scene.add (shots[i], 0.5 + 0.6 * static_cast<double> (i), random.uniform (-6.0f, 0.0f)),
                                { nameOf (shots[i].category) } });
    return scene;
}

/** One drummer's pattern on a grid: per step, which drums play and how loud (dB re the bar). */
struct Stroke
{
    int step;
    Category category;
    float lowDb;
    float highDb;
};

/** Bars of a pattern per kit that plays grooves, each bar from -6 to 0 dB. A step with a kick or a
    snare counts in `strokeGroup`, one with only a hat in `hatGroup`, one with only a ghost note (a
    snare at -15 dB or lower) in "ghost notes"; steps also count in the focus rows. */
void addPattern (Scene& scene, const std::map<std::string, Kit>& kits, Random& random, double start, double bpm,
                 int stepsPerBeat, int bars, const std::vector<Stroke>& strokes, const std::string& strokeGroup,
                 const std::string& hatGroup, const std::vector<std::string>& extraGroups = {})
{
    const double stepSeconds = 60.0 / bpm / stepsPerBeat;
    const int steps = 4 * stepsPerBeat;
    double t = start;
    for (const auto& [name, kit] : kits)
    {
        if (! kit.playsGrooves())
            continue;
        for (int bar = 0; bar < bars; ++bar)
        {
            const float level = random.uniform (-6.0f, 0.0f);
            for (int step = 0; step < steps; ++step, t += stepSeconds)
            {
                int onset = -1;
                std::set<Category> playing;
                bool ghost = false;
                for (const auto& s : strokes)
                {
                    if (s.step != step % steps)
                        continue;
                    const auto& choice = s.category == Category::Hat ? kit.closedHats : kit[s.category];
                    const int o = scene.add (random.pick (choice), t, level + random.uniform (s.lowDb, s.highDb));
                    onset = onset < 0 ? o : std::min (onset, o);
                    playing.insert (s.category);
                    ghost = s.highDb <= -15.0f;
                }
                if (onset < 0)
                    continue;

                auto groups = extraGroups;
                const bool hatOnly = playing == std::set<Category> { Category::Hat };
                if (ghost)
                    groups.push_back ("ghost notes");
                else if (hatOnly)
                    groups.push_back (hatGroup);
                else
                    groups.push_back (strokeGroup);
                if (hatOnly)
                    groups.push_back ("groove: hat alone");
                if (playing == std::set<Category> { Category::Kick, Category::Hat })
                    groups.push_back ("groove: kick and hat");
                if (playing == std::set<Category> { Category::Snare, Category::Hat })
                    groups.push_back ("groove: snare and hat");
                scene.hits.push_back ({ onset, groups });
            }
        }
        t += 1.0;
    }
}

std::vector<Stroke> hatsOn (int every, int steps, float lowDb, float highDb, float offLowDb, float offHighDb)
{
    std::vector<Stroke> strokes;
    for (int step = 0; step < steps; step += every)
        strokes.push_back ({ step, Category::Hat, step % (2 * every) == 0 ? lowDb : offLowDb,
                             step % (2 * every) == 0 ? highDb : offHighDb });
    return strokes;
}

std::vector<Stroke> operator+ (std::vector<Stroke> a, const std::vector<Stroke>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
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
                const float level = random.uniform (-6.0f, 0.0f);
                scene.hits.push_back (
                    { scene.add (random.pick (kit[c]), t, level - random.uniform (8.0f, 14.0f)), { "flam grace" } });
                scene.hits.push_back ({ scene.add (random.pick (kit[c]), t + 0.025, level), {} });
            }
        }
}

/** Kicks on every beat at 120 BPM under the legato bass line. */
void addKicksOverBass (Scene& scene, const std::map<std::string, Kit>& kits, Random& random)
{
    double t = 1.0;
    for (const auto& [name, kit] : kits)
    {
        if (! kit.has (Category::Kick))
            continue;
        for (int beat = 0; beat < 16; ++beat, t += 0.5)
            scene.hits.push_back ({ scene.add (random.pick (kit[Category::Kick]), t, random.uniform (-9.0f, -3.0f)),
                                    { "kick over bass", "over a bed" } });
    }
    scene.audio.resize (static_cast<int> ((t + 1.0) * rate));
    scene.mix (bassLine (rate, t + 1.0));
    scene.bedFirst = true;
}

/** The test scenes of one source. */
std::vector<Scene> scenesOf (const std::vector<OneShot>& shots, std::uint32_t seed)
{
    const auto kits = byKit (shots);
    Random random (seed);
    const auto kick = [] (int step) { return Stroke { step, Category::Kick, -3.0f, 0.0f }; };
    const auto snare = [] (int step) { return Stroke { step, Category::Snare, -3.0f, 0.0f }; };
    const auto ghost = [] (int step) { return Stroke { step, Category::Snare, -17.0f, -15.0f }; };

    std::vector<Scene> scenes (6);
    scenes[0] = oneShots (shots, random);
    // A rock groove at 120 BPM: closed hats on the eighths 6 to 10 dB down.
    addPattern (scenes[1], kits, random, 0.5, 120.0, 2, 4,
                hatsOn (1, 8, -10.0f, -6.0f, -10.0f, -6.0f) + std::vector { kick (0), kick (3), kick (4) }
                    + std::vector { snare (2), snare (6) },
                "groove", "8th hats");
    // 16th hats at 170 BPM under kick and snare, the off-beat sixteenths 4 to 8 dB below the eighths.
    addPattern (scenes[2], kits, random, 0.5, 170.0, 4, 4,
                hatsOn (1, 16, -8.0f, -4.0f, -16.0f, -8.0f) + std::vector { kick (0), kick (6), kick (8) }
                    + std::vector { snare (4), snare (12) },
                "groove", "16th hats");
    addFlams (scenes[3], kits, random);
    // A groove at 100 BPM with snare ghost notes 15 to 17 dB below the backbeat, plain and over a
    // bass and pad bed (which peaks about 17 dB below full scale), starting once the bed has faded in.
    const auto ghosts = hatsOn (2, 16, -10.0f, -6.0f, -10.0f, -6.0f) + std::vector { kick (0), kick (10) }
        + std::vector { snare (4), snare (12) } + std::vector { ghost (7), ghost (9), ghost (15) };
    addPattern (scenes[4], kits, random, 0.5, 100.0, 4, 4, ghosts, "ghost groove", "ghost groove");
    addPattern (scenes[5], kits, random, 1.0, 100.0, 4, 4, ghosts, "over a bed", "over a bed", { "over a bed" });
    scenes[5].mix (bed (rate, scenes[5].audio.size() / rate));
    scenes[5].bedFirst = true;
    for (auto& hit : scenes[5].hits)
        for (auto& group : hit.groups)
            if (group == "ghost notes")
                group = "ghost over bed";
    scenes.emplace_back();
    addKicksOverBass (scenes.back(), kits, random);

    for (auto& scene : scenes)
        scene.finish();
    return scenes;
}

struct Source
{
    const char* package;
    bool heldOut;
    std::vector<Scene> scenes;
};

/** Detection figures per source at one setting, and whether each hit was heard at each level. */
struct Run
{
    std::vector<Score> perSource;
    std::vector<std::vector<bool>> detectedPerLevel; // [level][hit over all sources]
};

constexpr float levels[] { 0.0f, -12.0f, -24.0f };

Run evaluate (const std::vector<Source>& sources, float sensitivity, HitFocus focus)
{
    Run run;
    run.detectedPerLevel.resize (std::size (levels));
    for (const auto& source : sources)
    {
        Score score;
        for (std::size_t l = 0; l < std::size (levels); ++l)
            for (const auto& scene : source.scenes)
            {
                const auto audio = scene.at (levels[l]);
                const auto found =
                    score.addHits (triggerFrames (audio, rate, sensitivity, focus), scene.hits, rate, scene.bedFirst);
                run.detectedPerLevel[l].insert (run.detectedPerLevel[l].end(), found.begin(), found.end());
            }
        run.perSource.push_back (score);
    }
    return run;
}

double percent (const Score& score, const std::string& group)
{
    const auto found = score.groups.find (group);
    return found == score.groups.end() || found->second.hits == 0 ? -1.0
                                                                  : 100.0 * found->second.detected / found->second.hits;
}

/** The figures of the sources that are (or are not) held out, summed. */
Score pooled (const std::vector<Source>& sources, const Run& run, bool heldOut)
{
    Score total;
    for (std::size_t s = 0; s < sources.size(); ++s)
    {
        if (sources[s].heldOut != heldOut)
            continue;
        const auto& score = run.perSource[s];
        for (const auto& [group, tally] : score.groups)
        {
            total.groups[group].hits += tally.hits;
            total.groups[group].detected += tally.detected;
        }
        total.extraTriggers += score.extraTriggers;
        total.bedStartTriggers += score.bedStartTriggers;
        total.bedStarts += score.bedStarts;
        total.latenciesMs.insert (total.latenciesMs.end(), score.latenciesMs.begin(), score.latenciesMs.end());
    }
    return total;
}

const char* const meanClasses[] { "kick", "snare", "tom", "8th hats", "16th hats", "groove", "flam grace" };

double meanOfClasses (const Score& score)
{
    double sum = 0.0;
    int count = 0;
    for (const auto* group : meanClasses)
        if (const double p = percent (score, group); p >= 0.0)
        {
            sum += p;
            ++count;
        }
    return count > 0 ? sum / count : 0.0;
}

/** The weakest of the mean's classes on any one of the (held-out or tuned) sources. */
std::string worstClass (const std::vector<Source>& sources, const Run& run, bool heldOut)
{
    double worst = 101.0;
    std::string where;
    for (std::size_t s = 0; s < sources.size(); ++s)
        if (sources[s].heldOut == heldOut)
            for (const auto* group : meanClasses)
                if (const double p = percent (run.perSource[s], group); p >= 0.0 && p < worst)
                {
                    worst = p;
                    where = std::string (sources[s].package) + ", " + group;
                }
    char text[160];
    std::snprintf (text, sizeof (text), "%.1f %% (%s)", worst, where.c_str());
    return text;
}

double percentile (std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[static_cast<std::size_t> (std::lround (fraction * static_cast<double> (values.size() - 1)))];
}

int totalHits (const Score& score)
{
    int hits = 0;
    for (const auto& [group, tally] : score.groups)
        hits = std::max (hits, tally.hits);
    return hits;
}

/** Sustained material at every level: false triggers per minute. */
double falsePerMinute (const std::vector<SustainedPiece>& sustained, float sensitivity)
{
    Score score;
    for (const float level : levels)
        for (const auto& piece : sustained)
        {
            Scene scene { piece.audio, {} };
            scene.finish();
            score.addSustained (triggerFrames (scene.at (level), rate, sensitivity), rate, 1.0,
                                piece.audio.size() / rate);
        }
    return 60.0 * score.falseTriggers / score.sustainedSeconds;
}

/** The share of hits heard at some levels but not at all. */
double levelDependence (const Run& run)
{
    int differing = 0;
    const auto& first = run.detectedPerLevel[0];
    for (std::size_t i = 0; i < first.size(); ++i)
        for (const auto& other : run.detectedPerLevel)
            if (other[i] != first[i])
            {
                ++differing;
                break;
            }
    return first.empty() ? 0.0 : 100.0 * differing / static_cast<double> (first.size());
}

void printMainTable (const std::vector<Source>& sources, const Run& run, double falseRate)
{
    const Score tuned = pooled (sources, run, false);
    const Score heldOut = pooled (sources, run, true);
    std::printf ("| at sensitivity 50 %% | tuned | held out | target (held out) |\n|---|---|---|---|\n");
    const auto row = [&] (const char* name, const std::string& group, const char* target) {
        std::printf ("| %s | %.1f %% | %.1f %% | %s |\n", name, percent (tuned, group), percent (heldOut, group),
                     target);
    };
    row ("kick alone", "kick", "");
    row ("snare alone", "snare", "");
    row ("tom alone", "tom", "");
    row ("hat alone", "hat", "");
    row ("8th hats (120 BPM)", "8th hats", "");
    row ("16th hats (170 BPM, under kick and snare)", "16th hats", "");
    row ("groove strokes", "groove", "");
    row ("flam grace notes", "flam grace", "");
    std::printf ("| **mean of the eight rows above less hat alone** | **%.1f %%** | **%.1f %%** | >= 92 %% |\n",
                 meanOfClasses (tuned), meanOfClasses (heldOut));
    std::printf ("| weakest class on one source | %s | %s | >= 80 %% |\n", worstClass (sources, run, false).c_str(),
                 worstClass (sources, run, true).c_str());
    row ("ghost notes (-16 dB)", "ghost notes", "");
    row ("ghost notes over a bass and pad", "ghost over bed", "");
    row ("kicks under a bass line", "kick over bass", "");
    row ("everything over a bed", "over a bed", ">= 85 %");
    std::printf ("| extra triggers per hit | %.3f | %.3f | <= 0.02 |\n",
                 static_cast<double> (tuned.extraTriggers) / std::max (1, totalHits (tuned)),
                 static_cast<double> (heldOut.extraTriggers) / std::max (1, totalHits (heldOut)));
    std::printf (
        "| triggers as a bed starts out of silence, before its drums (not extra) | %.1f per bed | %.1f per bed "
        "|  |\n",
        static_cast<double> (tuned.bedStartTriggers) / std::max (1, tuned.bedStarts),
        static_cast<double> (heldOut.bedStartTriggers) / std::max (1, heldOut.bedStarts));
    std::printf ("| latency median / p95 | %.2f / %.2f ms | %.2f / %.2f ms | <= 1 / <= 4 ms |\n",
                 percentile (tuned.latenciesMs, 0.5), percentile (tuned.latenciesMs, 0.95),
                 percentile (heldOut.latenciesMs, 0.5), percentile (heldOut.latenciesMs, 0.95));
    std::printf ("| false triggers per minute, sustained material | %.2f | (same material) | <= 0.5 |\n", falseRate);
    std::printf ("| hits heard at one level of 0, -12, -24 dBFS but not at another | %.2f %% | (both) | 0 |\n\n",
                 levelDependence (run));
}

/** Each class's share of hits triggered under each focus, tuned / held-out sources. */
void printFocusMatrix (const std::vector<Source>& sources)
{
    std::vector<Run> runs;
    for (const auto focus : { HitFocus::All, HitFocus::Low, HitFocus::Mid, HitFocus::High })
        runs.push_back (evaluate (sources, 0.5f, focus));

    std::printf ("\n| triggered, tuned / held out | All | Low | Mid | High |\n|---|---|---|---|---|\n");
    for (const auto* group :
         { "kick", "snare", "tom", "hat", "groove: kick and hat", "groove: snare and hat", "groove: hat alone" })
    {
        std::printf ("| %s |", group);
        for (const auto& run : runs)
            std::printf (" %.1f / %.1f %% |", percent (pooled (sources, run, false), group),
                         percent (pooled (sources, run, true), group));
        std::printf ("\n");
    }
}

} // namespace

int main (int argc, char** argv)
{
    // "--focus" or "--dynamics" prints only that table.
    const std::string only = argc > 1 ? argv[1] : "";
    std::vector<Source> sources {
        { "hydrogen-drumkits", false, {} }, { "lmms-common", false, {} },           { "sonic-pi-samples", true, {} },
        { "exadrums", true, {} },           { "avldrums.lv2-soundfont", true, {} }, { "fluid-soundfont-gm", true, {} },
    };
    const std::vector<std::vector<OneShot>> shots {
        loadHydrogenKits ("/usr/share/hydrogen/data/drumkits", rate),
        loadNamedFiles ("/usr/share/lmms/samples/drums", {}, "lmms", rate),
        loadNamedFiles ("/usr/share/sonic-pi/samples", { "drum_", "elec_" }, "sonic-pi", rate),
        loadNamedFiles ("/usr/share/exadrums", {}, "exadrums", rate),
        loadSoundFont ("/usr/share/sounds/sf2/Red_Zeppelin_4_LV2.sf2", "Red Zeppelin", rate),
        loadSoundFont ("/usr/share/sounds/sf2/FluidR3_GM.sf2", "FluidR3", rate),
    };
    for (std::size_t s = 0; s < sources.size(); ++s)
    {
        std::map<Category, int> counts;
        for (const auto& shot : shots[s])
            ++counts[shot.category];
        std::fprintf (stderr, "%s (%s): %zu one-shots (kick %d, snare %d, tom %d, hat %d)\n", sources[s].package,
                      sources[s].heldOut ? "held out" : "tuned", shots[s].size(), counts[Category::Kick],
                      counts[Category::Snare], counts[Category::Tom], counts[Category::Hat]);
        if (shots[s].empty())
        {
            std::fprintf (stderr, "No drum samples from %s: is it installed?\n", sources[s].package);
            return 1;
        }
        sources[s].scenes = scenesOf (shots[s], 20261212u + static_cast<std::uint32_t> (s));
    }
    const auto sustained = sustainedMaterial (rate, 60.0);
    if (only == "--focus")
    {
        printFocusMatrix (sources);
        return 0;
    }
    if (only == "--dynamics")
    {
        printDynamicsTable (shots, rate);
        return 0;
    }

    printMainTable (sources, evaluate (sources, 0.5f, HitFocus::All), falsePerMinute (sustained, 0.5f));

    std::printf ("| sensitivity | mean, tuned | mean, held out | ghost notes, held out | extra per hit, held out | "
                 "false per minute |\n|---|---|---|---|---|---|\n");
    for (const float setting : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        const auto run = evaluate (sources, setting, HitFocus::All);
        const auto heldOut = pooled (sources, run, true);
        std::printf ("| %.0f %% | %.1f %% | %.1f %% | %.1f %% | %.3f | %.2f |\n", 100.0 * setting,
                     meanOfClasses (pooled (sources, run, false)), meanOfClasses (heldOut),
                     percent (heldOut, "ghost notes"),
                     static_cast<double> (heldOut.extraTriggers) / std::max (1, totalHits (heldOut)),
                     falsePerMinute (sustained, setting));
    }

    printFocusMatrix (sources);
    printDynamicsTable (shots, rate);
    return 0;
}
