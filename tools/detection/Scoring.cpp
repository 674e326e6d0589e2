#include "Scoring.h"

#include "dsp/HitDetector.h"

#include <algorithm>
#include <cmath>

namespace velmora::orlune::detection
{
namespace
{

int frames (double seconds, double sampleRate) { return static_cast<int> (std::lround (seconds * sampleRate)); }

std::vector<int> mergedEvents (const std::vector<int>& triggers, double sampleRate)
{
    std::vector<int> events;
    for (const int t : triggers)
        if (events.empty() || t - events.back() >= frames (0.015, sampleRate))
            events.push_back (t);
    return events;
}

} // namespace

std::vector<int> triggerFrames (const Stereo& audio, double sampleRate, float sensitivity, dsp::HitFocus focus)
{
    dsp::HitDetector detector (sampleRate, 2);
    detector.setSensitivity (sensitivity);
    detector.setFocus (focus);

    std::vector<int> triggers;
    bool hits[32];
    for (std::size_t first = 0; first < static_cast<std::size_t> (audio.size()); first += std::size (hits))
    {
        const auto count = std::min (std::size (hits), static_cast<std::size_t> (audio.size()) - first);
        const float* channels[] { audio.left.data() + first, audio.right.data() + first };
        detector.process (channels, 2, count, hits);
        for (std::size_t i = 0; i < count; ++i)
            if (hits[i])
                triggers.push_back (static_cast<int> (first + i));
    }
    return triggers;
}

std::vector<bool> Score::addHits (const std::vector<int>& triggers, const std::vector<Hit>& hits, double sampleRate,
                                  bool bedFirst)
{
    auto events = mergedEvents (triggers, sampleRate);
    if (bedFirst && ! hits.empty())
    {
        const auto drums =
            std::lower_bound (events.begin(), events.end(), hits.front().onset - frames (0.005, sampleRate));
        bedStartTriggers += static_cast<int> (drums - events.begin());
        bedStarts += 1;
        events.erase (events.begin(), drums);
    }
    std::vector<bool> used (events.size(), false);
    std::vector<bool> found;

    for (const auto& hit : hits)
    {
        const auto first = std::lower_bound (events.begin(), events.end(), hit.onset - frames (0.005, sampleRate));
        auto match = events.end();
        for (auto e = first; e != events.end() && *e <= hit.onset + frames (0.020, sampleRate); ++e)
            if (! used[static_cast<std::size_t> (e - events.begin())])
            {
                match = e;
                break;
            }

        const bool detected = match != events.end();
        found.push_back (detected);
        if (detected)
        {
            used[static_cast<std::size_t> (match - events.begin())] = true;
            latenciesMs.push_back (1000.0 * (*match - hit.onset) / sampleRate);
        }
        for (const auto& group : hit.groups)
        {
            groups[group].hits += 1;
            groups[group].detected += detected ? 1 : 0;
        }
    }
    extraTriggers += static_cast<int> (std::count (used.begin(), used.end(), false));
    return found;
}

void Score::addSustained (const std::vector<int>& triggers, double sampleRate, double fromSeconds, double seconds)
{
    const auto events = mergedEvents (triggers, sampleRate);
    falseTriggers += static_cast<int> (
        std::count_if (events.begin(), events.end(), [&] (int t) { return t >= frames (fromSeconds, sampleRate); }));
    sustainedSeconds += seconds - fromSeconds;
}

} // namespace velmora::orlune::detection
