#include "Scoring.h"

#include "dsp/HitDetector.h"
#include "dsp/TransientCore.h"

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

std::vector<int> triggerFrames (const Stereo& audio, double sampleRate, Rule rule)
{
    dsp::TransientCore core (sampleRate);
    dsp::HitDetector detector (sampleRate, 2);
    const int guard = frames (0.005, sampleRate);
    int sinceTrigger = guard;

    std::vector<int> triggers;
    for (int n = 0; n < audio.size(); ++n)
    {
        const float frame[] { audio.left[static_cast<std::size_t> (n)], audio.right[static_cast<std::size_t> (n)] };
        bool triggered = false;
        if (rule == Rule::Detector)
        {
            triggered = detector.process (frame, 2);
        }
        else
        {
            core.advance (std::max (std::abs (frame[0]), std::abs (frame[1])));
            sinceTrigger = std::min (sinceTrigger + 1, guard);
            triggered = core.isTransientDetected() && sinceTrigger >= guard;
            if (triggered)
                sinceTrigger = 0;
        }
        if (triggered)
            triggers.push_back (n);
    }
    return triggers;
}

void Score::addHits (const std::vector<int>& triggers, const std::vector<Hit>& hits, double sampleRate)
{
    const auto events = mergedEvents (triggers, sampleRate);
    std::vector<bool> used (events.size(), false);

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
}

void Score::addSustained (const std::vector<int>& triggers, double sampleRate, double fromSeconds, double seconds)
{
    const auto events = mergedEvents (triggers, sampleRate);
    falseTriggers += static_cast<int> (
        std::count_if (events.begin(), events.end(), [&] (int t) { return t >= frames (fromSeconds, sampleRate); }));
    sustainedSeconds += seconds - fromSeconds;
}

} // namespace velmora::orlune::detection
