#pragma once

#include <string>
#include <vector>

namespace velmora::orlune::detection
{

/** Two channels of equal length. */
struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;

    int size() const { return static_cast<int> (left.size()); }
    void resize (int frames);
};

enum class Category
{
    Kick,
    Snare,
    Tom,
    Hat
};

/** One recorded hit, resampled to the rate of the set it is placed in. */
struct OneShot
{
    std::string kit;
    std::string file;
    Category category;
    Stereo audio;
    float peak = 0.0f; // the largest magnitude over both channels
    int onset = 0;     // the first frame at -40 dB re the peak
};

/** The kick, snare, tom and hi-hat samples of every Hydrogen kit below a directory, at one rate.
    Instruments are classified by their names in each kit's drumkit.xml; others are left out. */
std::vector<OneShot> loadHydrogenKits (const std::string& directory, double sampleRate);

/** The sound files directly in a directory whose names start with one of the prefixes (all when
    none are given), classified by their names, as one kit. */
std::vector<OneShot> loadNamedFiles (const std::string& directory, const std::vector<std::string>& prefixes,
                                     const std::string& kit, double sampleRate);

/** The samples of a SoundFont 2 file (16-bit, each sample on its own), classified by their names,
    as one kit. */
std::vector<OneShot> loadSoundFont (const std::string& path, const std::string& kit, double sampleRate);

} // namespace velmora::orlune::detection
