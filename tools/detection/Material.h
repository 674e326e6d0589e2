#pragma once

#include "DrumKits.h"

#include <string>
#include <vector>

namespace velmora::orlune::detection
{

/** A synthesized accompaniment to play hits over: a legato saw bass and a detuned saw pad, chords
    changing every two seconds without new attacks; together they peak near -17 dBFS. */
Stereo bed (double sampleRate, double seconds);

/** The bed's legato saw bass alone, peaking near -20 dBFS. */
Stereo bassLine (double sampleRate, double seconds);

struct SustainedPiece
{
    std::string name;
    Stereo audio;
};

/** Sustained, non-percussive material: every hit the detector finds in it is false. Each piece
    fades in over half a second. */
std::vector<SustainedPiece> sustainedMaterial (double sampleRate, double secondsEach);

} // namespace velmora::orlune::detection
