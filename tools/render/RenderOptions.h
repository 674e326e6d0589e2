#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace velmora::orlune::render
{

/** Everything the command line can ask of orlune-render. */
struct RenderOptions
{
    juce::File input; // not used in demo mode
    juce::File output;
    bool demo = false;   // synthesise a drum groove instead of reading input
    juce::String preset; // factory name or index, or a preset file; empty = none given ("Init")
    std::vector<std::pair<juce::String, juce::String>> settings; // --set id=value, in order
    std::optional<double> bpm;              // tempo for the motion lanes and the MIDI file; none = no host tempo (120)
    std::optional<juce::File> triggersFile; // a CSV list of the hits the layer was triggered on
    std::optional<juce::File> midiFile;     // the same hits as a standard MIDI file
    int blockSize = 512;
    int bitsPerSample = 32;    // 32: float, keeps every peak; 16 or 24: fixed point
    bool stereoOutput = false; // write a mono input back as stereo
    bool quiet = false;        // no progress bar and no summary
    bool help = false;
    bool listPresets = false;
    bool listParameters = false;

    /** True when the options ask for a listing or the help instead of a render. */
    bool printsOnly() const { return help || listPresets || listParameters; }
};

/** Reads the arguments after the program name. Relative paths are resolved against
    workingDirectory. A failed result names the offending argument. */
juce::Result parseArguments (const juce::StringArray& arguments, const juce::File& workingDirectory,
                             RenderOptions& options);

/** The whole text (surrounding white space aside) as a finite number, or nothing. */
std::optional<double> parseFiniteNumber (const juce::String& text);

/** The usage text printed by --help and after an argument error. */
juce::String usageText();

} // namespace velmora::orlune::render
