#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace velmora::orlune::plugin
{

/** What the audio thread shows the editor: a 16-point picture of each block before and after
    processing, the engine's cycle position and activity, and the tempo the motion lanes follow.
    The audio thread publishes, the message thread takes snapshots; every value crosses through a
    lock-free atomic with relaxed ordering, so a snapshot may mix values of neighbouring blocks,
    which a meter never shows. */
class EditorFeed
{
public:
    static constexpr int waveformPoints = 16;
    using Waveform = std::array<float, waveformPoints>;

    /** The engine's and the host's values after a block. */
    struct Readings
    {
        int activeEngine = 0;           // the engine's cycle position
        float transientActivity = 0.0f; // 0..1
        float gainChange = 0.0f;        // -1..1, in units of 12 dB
        float bpm = 120.0f;             // the tempo the block's motion used
        bool hostTempo = false;         // whether the host gave that tempo
    };

    /** The triggers published since a count the reader saw: where each fell in its block
        (0 = its first sample, 1 = past its last), oldest first. */
    struct Triggers
    {
        static constexpr int capacity = 8;
        std::array<float, capacity> positions {};
        int count = 0;
        std::uint32_t total = 0; // every trigger published so far: the next call's start
    };

    /** One reading of the whole feed. */
    struct Snapshot
    {
        Waveform input {}, output {};
        Readings readings;
    };

    /** Audio thread, before processing: the block as it arrived. */
    void publishInput (const juce::AudioBuffer<float>& block) noexcept;

    /** Audio thread, after processing: the processed block and the values that go with it. */
    void publish (const juce::AudioBuffer<float>& processed, const Readings& readings) noexcept;

    /** Audio thread, after processing: one trigger at the given frame of a block of blockSize. */
    void publishTrigger (int frame, int blockSize) noexcept;

    /** Message thread: the values last published. */
    Snapshot snapshot() const noexcept;

    /** Message thread: the triggers published after the first `seen` ones; of more than the
        capacity only the latest. A trigger overwritten while being read may show a later one's
        position, which a display never shows. */
    Triggers triggersSince (std::uint32_t seen) const noexcept;

    /** Point i covers samples [i * N / 16, max (that + 1, (i + 1) * N / 16)) of an N-sample block,
        each end limited to N - 1; over all channels (the first channel first) it keeps the first
        sample of the largest magnitude, clamped to [-1, 1]. All points are 0 for an empty block. */
    static Waveform waveformOf (const juce::AudioBuffer<float>& block) noexcept;

private:
    using AtomicWaveform = std::array<std::atomic<float>, waveformPoints>;

    static void store (AtomicWaveform& points, const Waveform& values) noexcept;
    static Waveform load (const AtomicWaveform& points) noexcept;

    AtomicWaveform input {}, output {};
    std::atomic<int> activeEngine { 0 };
    std::atomic<float> transientActivity { 0.0f }, gainChange { 0.0f }, bpm { 120.0f };
    std::atomic<bool> hostTempo { false };
    std::array<std::atomic<float>, Triggers::capacity> triggerPositions {};
    std::atomic<std::uint32_t> triggerTotal { 0 };
};

} // namespace velmora::orlune::plugin
