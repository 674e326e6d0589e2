#include "DrumKits.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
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

    if (has ("kick") || has ("bassdrum") || has ("bass drum") || has ("drum_bass") || hasWordStartingWith (name, "bd_"))
        return Category::Kick;
    if ((has ("snare") || hasWordStartingWith (name, "snr")) && ! has ("roll"))
        return Category::Snare;
    if (hasWordStartingWith (name, "tom") || has ("tom_") || has ("tomedge"))
        return Category::Tom;
    if (has ("hat") || hasWordStartingWith (name, "hh") || has ("cymbal_closed") || has ("cymbal_pedal"))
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

/** Frames of any channel count resampled by linear interpolation to the given rate, as two
    channels (mono doubled). */
Stereo resampled (const std::vector<float>& interleaved, int channels, double fromRate, double sampleRate)
{
    const auto frames = static_cast<long> (interleaved.size()) / channels;
    const auto channel = [&] (long n, int ch)
    { return interleaved[static_cast<std::size_t> (n * channels + std::min (ch, channels - 1))]; };

    const double step = fromRate / sampleRate;
    Stereo audio;
    audio.resize (static_cast<int> (std::floor (static_cast<double> (frames - 1) / step)) + 1);
    for (int n = 0; n < audio.size(); ++n)
    {
        const double position = n * step;
        const auto i = static_cast<long> (position);
        const auto frac = static_cast<float> (position - static_cast<double> (i));
        const auto next = std::min (i + 1, frames - 1);
        audio.left[static_cast<std::size_t> (n)] = channel (i, 0) + frac * (channel (next, 0) - channel (i, 0));
        audio.right[static_cast<std::size_t> (n)] = channel (i, 1) + frac * (channel (next, 1) - channel (i, 1));
    }
    return audio;
}

std::optional<Stereo> readAudio (const fs::path& path, double sampleRate)
{
    SF_INFO info {};
    SNDFILE* file = sf_open (path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return std::nullopt;

    std::vector<float> interleaved (static_cast<std::size_t> (info.frames * info.channels));
    const auto frames = sf_readf_float (file, interleaved.data(), info.frames);
    sf_close (file);
    if (frames <= 1 || info.channels <= 0)
        return std::nullopt;
    interleaved.resize (static_cast<std::size_t> (frames * info.channels));
    return resampled (interleaved, info.channels, info.samplerate, sampleRate);
}

/** Ends the sound with a 10 ms raised-cosine fade, as a sampler's release does. Many samples stop
    on a value other than zero (a DC offset, a ring cut short), which placed in silence would end
    in a click that no recording has and that the detector rightly hears. */
void fadeOut (Stereo& audio, double sampleRate)
{
    const int length = std::min (audio.size() / 4, static_cast<int> (std::lround (0.010 * sampleRate)));
    for (int i = 0; i < length; ++i)
    {
        const auto gain = static_cast<float> (0.5 - 0.5 * std::cos (3.14159265358979323846 * (i + 1) / (length + 1)));
        const auto n = static_cast<std::size_t> (audio.size() - 1 - i);
        audio.left[n] *= gain;
        audio.right[n] *= gain;
    }
}

std::optional<OneShot> oneShot (const std::string& kit, const std::string& file, Category category, Stereo audio,
                                double sampleRate)
{
    fadeOut (audio, sampleRate);
    OneShot shot { kit, file, category, std::move (audio) };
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

std::vector<OneShot> loadHydrogenKits (const std::string& directory, double sampleRate)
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
                if (auto audio = readAudio (kit / file, sampleRate))
                    if (auto shot = oneShot (kit.filename().string(), file, *category, std::move (*audio), sampleRate))
                        shots.push_back (std::move (*shot));
        }
    }
    return shots;
}

std::vector<OneShot> loadNamedFiles (const std::string& directory, const std::vector<std::string>& prefixes,
                                     const std::string& kit, double sampleRate)
{
    std::vector<fs::path> files;
    if (fs::is_directory (directory))
        for (const auto& entry : fs::directory_iterator (directory))
            files.push_back (entry.path());
    std::sort (files.begin(), files.end());

    std::vector<OneShot> shots;
    for (const auto& path : files)
    {
        const auto name = path.filename().string();
        const bool wanted = prefixes.empty()
            || std::any_of (prefixes.begin(), prefixes.end(),
                            [&name] (const std::string& p) { return name.rfind (p, 0) == 0; });
        const auto category = categoryOf (path.stem().string());
        if (! wanted || ! category)
            continue;
        if (auto audio = readAudio (path, sampleRate))
            if (auto shot = oneShot (kit, name, *category, std::move (*audio), sampleRate))
                shots.push_back (std::move (*shot));
    }
    return shots;
}

namespace
{

std::uint32_t readWord (const std::string& data, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char> (data[at + static_cast<std::size_t> (i)]);
    return value;
}

/** The offset of the data of the first RIFF chunk with the given identifier, and its size. */
std::optional<std::pair<std::size_t, std::size_t>> findChunk (const std::string& data, const std::string& id)
{
    const auto at = data.find (id);
    if (at == std::string::npos || at + 8 > data.size())
        return std::nullopt;
    const std::size_t size = readWord (data, at + 4);
    if (at + 8 + size > data.size())
        return std::nullopt;
    return std::make_pair (at + 8, size);
}

} // namespace

std::vector<OneShot> loadSoundFont (const std::string& path, const std::string& kit, double sampleRate)
{
    std::ifstream stream (path, std::ios::binary);
    std::stringstream bytes;
    bytes << stream.rdbuf();
    const std::string data = bytes.str();

    // The 16-bit sample pool, and the 46-byte headers that name each sample and give its frames.
    const auto pool = findChunk (data, "smpl");
    const auto headers = findChunk (data, "shdr");
    if (! pool || ! headers)
        return {};

    std::vector<OneShot> shots;
    for (std::size_t h = headers->first; h + 46 <= headers->first + headers->second; h += 46)
    {
        const std::string name (data.c_str() + h, strnlen (data.c_str() + h, 20));
        const std::size_t start = readWord (data, h + 20);
        const std::size_t end = readWord (data, h + 24);
        const auto rate = static_cast<double> (readWord (data, h + 36));
        const auto category = categoryOf (name);
        if (! category || end <= start + 1 || 2 * end > pool->second || rate <= 0.0)
            continue;

        std::vector<float> samples;
        for (std::size_t n = start; n < end; ++n)
        {
            const auto low = static_cast<unsigned char> (data[pool->first + 2 * n]);
            const auto high = static_cast<unsigned char> (data[pool->first + 2 * n + 1]);
            samples.push_back (static_cast<float> (static_cast<std::int16_t> (low | (high << 8))) / 32768.0f);
        }
        if (auto shot = oneShot (kit, name, *category, resampled (samples, 1, rate, sampleRate), sampleRate))
            shots.push_back (std::move (*shot));
    }
    return shots;
}

} // namespace velmora::orlune::detection
