#pragma once

#include "DrumKits.h"
#include "dsp/HitDetector.h"

#include <map>
#include <string>
#include <vector>

namespace velmora::orlune::detection
{

/** The frames at which the hit detector triggers, run as the engine runs it: both channels linked,
    32 frames at a time. */
std::vector<int> triggerFrames (const Stereo& audio, double sampleRate, float sensitivity = 0.5f,
                                dsp::HitFocus focus = dsp::HitFocus::All);

/** A hit with a known onset, and the rows of the table it counts in. */
struct Hit
{
    int onset;
    std::vector<std::string> groups;
};

struct Tally
{
    int hits = 0;
    int detected = 0;
};

/** Detection figures summed over any number of signals. */
struct Score
{
    std::map<std::string, Tally> groups;
    int extraTriggers = 0;
    /** Events before a scene's first hit where a bed starts it out of silence: the bed's own start,
        as the first second of sustained material, counts neither as a hit nor as extra. */
    int bedStartTriggers = 0;
    int bedStarts = 0;
    int falseTriggers = 0;
    double sustainedSeconds = 0.0;
    std::vector<double> latenciesMs;

    /** Events closer than 15 ms count as one; a hit is detected by the first event from 5 ms
        before to 20 ms after its onset; events that detect no hit are extra, but for those before
        the first hit's window when `bedFirst` (a bed starts the signal before its drums). Returns
        whether each hit was detected. */
    std::vector<bool> addHits (const std::vector<int>& triggers, const std::vector<Hit>& hits, double sampleRate,
                               bool bedFirst = false);
    /** Every event after `fromSeconds` is a false trigger. */
    void addSustained (const std::vector<int>& triggers, double sampleRate, double fromSeconds, double seconds);
};

} // namespace velmora::orlune::detection
