#pragma once

#include "DrumKits.h"

#include <map>
#include <string>
#include <vector>

namespace velmora::orlune::detection
{

/** The ways of deciding trigger events that the evaluation compares. */
enum class Rule
{
    CoreFlag, // the transient core's flag, at most one event per 5 ms
    Detector, // the hit detector
};

/** The frames at which the rule triggers, the channels linked as in the engine. */
std::vector<int> triggerFrames (const Stereo& audio, double sampleRate, Rule rule);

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
    int falseTriggers = 0;
    double sustainedSeconds = 0.0;
    std::vector<double> latenciesMs;

    /** Events closer than 15 ms count as one; a hit is detected by the first event from 5 ms
        before to 20 ms after its onset; events that detect no hit are extra. */
    void addHits (const std::vector<int>& triggers, const std::vector<Hit>& hits, double sampleRate);
    /** Every event after `fromSeconds` is a false trigger. */
    void addSustained (const std::vector<int>& triggers, double sampleRate, double fromSeconds, double seconds);
};

} // namespace velmora::orlune::detection
