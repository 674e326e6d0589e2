#pragma once

#include "dsp/ProcessingEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace velmora::orlune::render
{

/** One hit the layer was triggered on, on the input's timeline. */
struct ExportedHit
{
    std::int64_t frame = 0; // from the input's first frame
    float levelDb = 0.0f;   // the strength the layer dynamics used: dB re the loudest recent hits, <= 0
    dsp::HitBand band = dsp::HitBand::Low;
};

/** Gathers, block by block, the engine's triggers and the hits whose strength became known. The
    engine lists a hit about 10 ms after its trigger, so the last hits of an input arrive only
    while silence is processed after it (see isComplete). */
class HitLog
{
public:
    /** Takes what the engine lists for the block it has just processed. inputBlock: whether that
        block is part of the input (triggers are counted only there). */
    void collect (const dsp::ProcessingEngine& engine, bool inputBlock);

    /** True once every trigger counted has its hit listed. */
    bool isComplete() const { return hits.size() >= static_cast<std::size_t> (triggerCount); }

    int getTriggerCount() const { return triggerCount; }
    const std::vector<ExportedHit>& getHits() const { return hits; }

private:
    int triggerCount = 0;
    std::vector<ExportedHit> hits;
};

/** "time_s,level_db" and one line per hit: seconds from the input's start, strength in dB. */
juce::String hitsAsCsv (const std::vector<ExportedHit>& hits, double sampleRate);

/** The General MIDI drum note for a hit led by this band: 36 kick, 38 snare, 42 closed hi-hat. */
int drumNoteFor (dsp::HitBand band);

/** The note velocity for a hit's strength in dB (<= 0). Samplers commonly play a velocity v at a
    gain of (v / 127)^2, so the velocity is 127 * 10^(dB / 40): a sampler then plays the hit at its
    measured strength. Clamped to 1..127, since velocity 0 would be a note-off. */
int velocityFor (float levelDb);

/** A standard MIDI file (one track, 960 ticks per quarter note): a tempo map at bpm, then one short
    note per hit on the General MIDI drum channel, at the hit's time. */
juce::MidiFile hitsAsMidi (const std::vector<ExportedHit>& hits, double sampleRate, double bpm);

} // namespace velmora::orlune::render
