#include "RenderOptions.h"

#include <cmath>
#include <cstdlib>

namespace velmora::orlune::render
{
std::optional<double> parseFiniteNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;

    const char* begin = trimmed.toRawUTF8();
    char* end = nullptr;
    const double value = std::strtod (begin, &end);
    if (end == begin || *end != '\0' || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

namespace
{

constexpr int minimumBlockSize = 1;
constexpr int maximumBlockSize = 65536;

juce::Result missingValue (const juce::String& option)
{
    return juce::Result::fail ("Option " + option + " needs a value");
}

juce::Result parseSetting (const juce::String& text, RenderOptions& options)
{
    const int equals = text.indexOfChar ('=');
    if (equals <= 0 || equals == text.length() - 1)
        return juce::Result::fail ("--set expects id=value, got \"" + text + "\"");

    options.settings.emplace_back (text.substring (0, equals).trim(), text.substring (equals + 1).trim());
    return juce::Result::ok();
}

juce::Result parseBpm (const juce::String& text, RenderOptions& options)
{
    const auto bpm = parseFiniteNumber (text);
    if (! bpm || *bpm <= 0.0)
        return juce::Result::fail ("--bpm expects a positive tempo in beats per minute, got \"" + text + "\"");

    options.bpm = *bpm;
    return juce::Result::ok();
}

juce::Result parseBlockSize (const juce::String& text, RenderOptions& options)
{
    const auto size = parseFiniteNumber (text);
    if (! size || *size != std::floor (*size) || *size < minimumBlockSize || *size > maximumBlockSize)
        return juce::Result::fail ("--block expects a whole number of samples from " + juce::String (minimumBlockSize)
                                   + " to " + juce::String (maximumBlockSize) + ", got \"" + text + "\"");

    options.blockSize = static_cast<int> (*size);
    return juce::Result::ok();
}

juce::Result parseBits (const juce::String& value, RenderOptions& options)
{
    if (value != "16" && value != "24" && value != "32")
        return juce::Result::fail ("--bits must be 16, 24 or 32, not \"" + value + "\"");

    options.bitsPerSample = value.getIntValue();
    return juce::Result::ok();
}

juce::Result parsePreset (const juce::String& value, RenderOptions& options)
{
    if (value.trim().isEmpty())
        return juce::Result::fail ("--preset needs a factory preset name or index or a preset file; without "
                                   "--preset the render uses \"Init\"");

    options.preset = value;
    return juce::Result::ok();
}

bool takesValue (const juce::String& name)
{
    return name == "--preset" || name == "--set" || name == "--bpm" || name == "--block" || name == "--bits"
        || name == "--demo" || name == "--triggers" || name == "--midi";
}

/** Handles one of the options for which takesValue is true. */
juce::Result parseValueOption (const juce::String& name, const juce::String& value, const juce::File& workingDirectory,
                               RenderOptions& options)
{
    if (name == "--set")
        return parseSetting (value, options);
    if (name == "--bpm")
        return parseBpm (value, options);
    if (name == "--block")
        return parseBlockSize (value, options);
    if (name == "--bits")
        return parseBits (value, options);
    if (name == "--preset")
        return parsePreset (value, options);
    if (value.isEmpty())
        return missingValue (name);

    const auto file = workingDirectory.getChildFile (value);
    if (name == "--triggers")
        options.triggersFile = file;
    else if (name == "--midi")
        options.midiFile = file;
    else
    {
        options.demo = true;
        options.output = file;
    }
    return juce::Result::ok();
}

/** Handles a switch; false when the name is not one of them. */
bool parseSwitch (const juce::String& name, RenderOptions& options)
{
    if (name == "--float")
        options.bitsPerSample = 32;
    else if (name == "--stereo")
        options.stereoOutput = true;
    else if (name == "--quiet" || name == "-q")
        options.quiet = true;
    else if (name == "--help" || name == "-h")
        options.help = true;
    else if (name == "--list-presets")
        options.listPresets = true;
    else if (name == "--list-params")
        options.listParameters = true;
    else
        return false;
    return true;
}

juce::Result checkPositionals (const juce::StringArray& positionals, const juce::File& workingDirectory,
                               RenderOptions& options)
{
    if (options.demo)
    {
        if (! positionals.isEmpty())
            return juce::Result::fail ("--demo writes its own input; unexpected argument \"" + positionals[0] + "\"");
        return juce::Result::ok();
    }

    if (positionals.size() != 2)
        return juce::Result::fail (positionals.size() < 2 ? "Expected an input and an output file"
                                                          : "Unexpected argument \"" + positionals[2] + "\"");

    options.input = workingDirectory.getChildFile (positionals[0]);
    options.output = workingDirectory.getChildFile (positionals[1]);
    return juce::Result::ok();
}

} // namespace

juce::Result parseArguments (const juce::StringArray& arguments, const juce::File& workingDirectory,
                             RenderOptions& options)
{
    juce::StringArray positionals;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        auto name = argument;
        juce::String inlineValue;
        const bool hasInlineValue = argument.startsWith ("--") && argument.containsChar ('=');
        if (hasInlineValue)
        {
            name = argument.upToFirstOccurrenceOf ("=", false, false);
            inlineValue = argument.fromFirstOccurrenceOf ("=", false, false);
        }

        if (! hasInlineValue && parseSwitch (name, options))
            continue;

        if (name.startsWith ("-") && name.length() > 1)
        {
            if (! takesValue (name))
                return juce::Result::fail ("Unknown option " + name);
            if (! hasInlineValue && i + 1 >= arguments.size())
                return missingValue (name);

            const auto result =
                parseValueOption (name, hasInlineValue ? inlineValue : arguments[++i], workingDirectory, options);
            if (result.failed())
                return result;
            continue;
        }

        positionals.add (argument);
    }

    if (options.printsOnly())
        return juce::Result::ok();

    return checkPositionals (positionals, workingDirectory, options);
}

juce::String usageText()
{
    return "Usage: orlune-render IN OUT [options]\n"
           "       orlune-render --demo OUT.wav [options]\n"
           "       orlune-render --list-presets | --list-params\n"
           "\n"
           "Runs an audio file (WAV, AIFF, FLAC or Ogg Vorbis; mono or stereo; any sample rate) through\n"
           "the Orlune processor and writes a WAV file.\n"
           "\n"
           "Options:\n"
           "  --preset NAME|INDEX|FILE  factory preset by name or index (see --list-presets), or a .orlune\n"
           "                            preset file; without it the render uses \"Init\": every control at\n"
           "                            its default, which leaves the sound nearly unchanged\n"
           "  --set ID=VALUE            set a parameter after the preset (repeatable), in the units\n"
           "                            --list-params shows: gains in dB (output_gain=-3dB) or as linear\n"
           "                            factors, fractions also in percent (dry_wet=50%), options by index,\n"
           "                            switches 0 or 1\n"
           "  --triggers FILE.csv       list the hits the layer was triggered on: time_s,level_db per line\n"
           "                            (seconds from the start of the input, strength in dB re the\n"
           "                            loudest recent hits)\n"
           "  --midi FILE.mid           write the hits as a MIDI file: note 36 for a low hit (kick), 38 mid\n"
           "                            (snare), 42 high (hi-hat), velocity from the strength, channel 10\n"
           "  --bpm N                   host tempo for the motion lanes and the MIDI file's tempo map\n"
           "                            (default: none; the plug-in and the MIDI file use 120)\n"
           "  --block N                 processing block size in samples (default 512)\n"
           "  --bits 16|24|32           sample format of the output: 32-bit float (the default) keeps\n"
           "                            peaks above 0 dBFS; 16 and 24 bits clip them\n"
           "  --float                   the same as --bits 32\n"
           "  --stereo                  write a mono input back as stereo (default: mono stays mono)\n"
           "  --demo OUT.wav            synthesise a drum groove, render it (default preset \"Punchy Drums\")\n"
           "                            and write the dry groove beside it as OUT-dry.wav\n"
           "  --quiet                   no progress bar and no summary (errors and warnings still show)\n"
           "  --list-presets            list the factory presets with their indices\n"
           "  --list-params             list every parameter: id, name, range, default, options\n"
           "  --help                    this text\n";
}

} // namespace velmora::orlune::render
