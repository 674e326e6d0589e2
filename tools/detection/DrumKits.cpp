#include "DrumKits.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace velmora::orlune::detection
{

void Stereo::resize (int frames)
{
    left.resize (static_cast<std::size_t> (frames), 0.0f);
    right.resize (static_cast<std::size_t> (frames), 0.0f);
}

namespace
{

namespace fs = std::filesystem;

std::string lowerCase (std::string text)
{
    std::transform (text.begin(), text.end(), text.begin(),
                    [] (unsigned char c) { return static_cast<char> (std::tolower (c)); });
    return text;
}

/** Whether a word of the name starts with the given prefix ("tom" in "Tom Low" or "tomhi2", not in "Custom"). */
bool hasWordStartingWith (const std::string& name, const std::string& prefix)
{
    for (std::size_t at = name.find (prefix); at != std::string::npos; at = name.find (prefix, at + 1))
        if (at == 0 || ! std::isalpha (static_cast<unsigned char> (name[at - 1])))
            return true;
    return false;
}

std::optional<Category> categoryOf (const std::string& instrumentName)
{
    const auto name = lowerCase (instrumentName);
    const auto has = [&name] (const char* text) { return name.find (text) != std::string::npos; };

    if (has ("kick") || has ("bassdrum") || has ("bass drum"))
        return Category::Kick;
    if (has ("snare") && ! has ("roll"))
        return Category::Snare;
    if (hasWordStartingWith (name, "tom"))
        return Category::Tom;
    if (has ("hat") || hasWordStartingWith (name, "hh"))
        return Category::Hat;
    return std::nullopt;
}

/** The text between each <tag> and </tag> inside the given text. */
std::vector<std::string> elements (const std::string& text, const std::string& tag)
{
    std::vector<std::string> found;
    const std::string open = "<" + tag + ">";
    const std::string close = "</" + tag + ">";
    for (auto start = text.find (open); start != std::string::npos; start = text.find (open, start))
    {
        start += open.size();
        const auto end = text.find (close, start);
        if (end == std::string::npos)
            break;
        found.push_back (text.substr (start, end - start));
        start = end;
    }
    return found;
}

/** The file resampled by linear interpolation to the given rate, as two channels (mono doubled). */
std::optional<Stereo> readAudio (const fs::path& path, double sampleRate)
{
    SF_INFO info {};
    SNDFILE* file = sf_open (path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return std::nullopt;

    std::vector<float> interleaved (static_cast<std::size_t> (info.frames * info.channels));
    const auto frames = sf_readf_float (file, interleaved.data(), info.frames);
    sf_close (file);
    if (frames <= 0 || info.channels <= 0)
        return std::nullopt;

    const auto channel = [&] (sf_count_t n, int ch)
    { return interleaved[static_cast<std::size_t> (n * info.channels + std::min (ch, info.channels - 1))]; };

    const double step = info.samplerate / sampleRate;
    Stereo audio;
    audio.resize (static_cast<int> (std::floor ((frames - 1) / step)) + 1);
    for (int n = 0; n < audio.size(); ++n)
    {
        const double position = n * step;
        const auto i = static_cast<sf_count_t> (position);
        const auto frac = static_cast<float> (position - static_cast<double> (i));
        const auto next = std::min (i + 1, frames - 1);
        audio.left[static_cast<std::size_t> (n)] = channel (i, 0) + frac * (channel (next, 0) - channel (i, 0));
        audio.right[static_cast<std::size_t> (n)] = channel (i, 1) + frac * (channel (next, 1) - channel (i, 1));
    }
    return audio;
}

std::optional<OneShot> oneShot (const fs::path& kitDirectory, const std::string& file, Category category,
                                double sampleRate)
{
    auto audio = readAudio (kitDirectory / file, sampleRate);
    if (! audio)
        return std::nullopt;

    OneShot shot { kitDirectory.filename().string(), file, category, std::move (*audio) };
    const auto magnitude = [&shot] (int n)
    {
        return std::max (std::abs (shot.audio.left[static_cast<std::size_t> (n)]),
                         std::abs (shot.audio.right[static_cast<std::size_t> (n)]));
    };

    for (int n = 0; n < shot.audio.size(); ++n)
        shot.peak = std::max (shot.peak, magnitude (n));
    if (shot.peak <= 0.0f)
        return std::nullopt;
    while (magnitude (shot.onset) < 0.01f * shot.peak)
        ++shot.onset;
    return shot;
}

} // namespace

std::vector<OneShot> loadDrumKits (const std::string& directory, double sampleRate)
{
    std::vector<fs::path> kits;
    for (const auto& entry : fs::directory_iterator (directory))
        if (fs::exists (entry.path() / "drumkit.xml"))
            kits.push_back (entry.path());
    std::sort (kits.begin(), kits.end());

    std::vector<OneShot> shots;
    for (const auto& kit : kits)
    {
        std::ifstream stream (kit / "drumkit.xml");
        std::stringstream text;
        text << stream.rdbuf();

        for (const auto& instrument : elements (text.str(), "instrument"))
        {
            const auto names = elements (instrument, "name");
            const auto category = names.empty() ? std::nullopt : categoryOf (names.front());
            if (! category)
                continue;

            for (const auto& file : elements (instrument, "filename"))
                if (auto shot = oneShot (kit, file, *category, sampleRate))
                    shots.push_back (std::move (*shot));
        }
    }
    return shots;
}

} // namespace velmora::orlune::detection
