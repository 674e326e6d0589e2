#include "HitExport.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::orlune::render
{
namespace
{

constexpr int ticksPerQuarterNote = 960;
constexpr int noteTicks = ticksPerQuarterNote / 8; // a thirty-second note: a drum hit has no length of its own
constexpr int drumChannel = 10;                    // General MIDI's percussion channel

} // namespace

void HitLog::collect (const dsp::ProcessingEngine& engine, bool inputBlock)
{
    if (inputBlock)
        triggerCount += static_cast<int> (engine.getBlockTriggerCount());

    // Hits are listed in the order of their triggers, so those of triggers after the input (which
    // silence never makes) would come after every counted one.
    for (std::size_t i = 0; i < engine.getCompletedHitCount() && ! isComplete(); ++i)
    {
        const auto& hit = engine.getCompletedHit (i);
        hits.push_back ({ hit.frame, hit.levelDb, hit.band });
    }
}

juce::String hitsAsCsv (const std::vector<ExportedHit>& hits, double sampleRate)
{
    juce::String csv = "time_s,level_db\n";
    for (const auto& hit : hits)
        csv << juce::String (static_cast<double> (hit.frame) / sampleRate, 6) << "," << juce::String (hit.levelDb, 2)
            << "\n";
    return csv;
}

int drumNoteFor (dsp::HitBand band)
{
    switch (band)
    {
        case dsp::HitBand::Low: return 36;
        case dsp::HitBand::Mid: return 38;
        case dsp::HitBand::High: return 42;
    }
    return 38;
}

int velocityFor (float levelDb)
{
    const double velocity = 127.0 * std::pow (10.0, static_cast<double> (levelDb) / 40.0);
    return std::isfinite (velocity) ? std::clamp (static_cast<int> (std::lround (velocity)), 1, 127) : 1;
}

juce::MidiFile hitsAsMidi (const std::vector<ExportedHit>& hits, double sampleRate, double bpm)
{
    const double ticksPerFrame = bpm / 60.0 * ticksPerQuarterNote / sampleRate;
    const auto tickOf = [ticksPerFrame] (const ExportedHit& hit)
    { return std::round (static_cast<double> (hit.frame) * ticksPerFrame); };

    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::tempoMetaEvent (juce::roundToInt (60.0e6 / bpm)), 0.0);
    track.addEvent (juce::MidiMessage::timeSignatureMetaEvent (4, 4), 0.0);

    for (auto hit = hits.begin(); hit != hits.end(); ++hit)
    {
        const int note = drumNoteFor (hit->band);
        const double start = tickOf (*hit);
        // A note ends before the next hit on the same note starts, so no note-on meets a note still held.
        double end = start + noteTicks;
        const auto next =
            std::find_if (hit + 1, hits.end(), [note] (const ExportedHit& h) { return drumNoteFor (h.band) == note; });
        if (next != hits.end())
            end = std::min (end, tickOf (*next));

        track.addEvent (
            juce::MidiMessage::noteOn (drumChannel, note, static_cast<juce::uint8> (velocityFor (hit->levelDb))),
            start);
        track.addEvent (juce::MidiMessage::noteOff (drumChannel, note), end);
    }

    juce::MidiFile file; // the end-of-track event is added when it is written
    file.setTicksPerQuarterNote (ticksPerQuarterNote);
    file.addTrack (track);
    return file;
}

} // namespace velmora::orlune::render
