#include "plugin/EditorFeed.h"

#include "dsp/CpuSpecific.h"

#include <algorithm>
#include <cstdint>

namespace velmora::orlune::plugin
{
namespace
{

/** A key that orders samples by magnitude as the block's comparisons do with denormals off:
    NaN and denormals count as 0. Integer keys let the segment maxima vectorise. */
std::int32_t magnitudeKey (float sample)
{
    const auto magnitude = static_cast<std::int32_t> (juce::readUnaligned<std::uint32_t> (&sample) & 0x7fffffffu);
    constexpr std::int32_t smallestNormal = 0x00800000, infinity = 0x7f800000;
    return magnitude < smallestNormal || magnitude > infinity ? 0 : magnitude;
}

std::int32_t largestKey (const float* samples, int start, int end)
{
    std::int32_t largest = 0;
    for (int n = start; n < end; ++n)
        largest = std::max (largest, magnitudeKey (samples[n]));

    return largest;
}

/** The first position in [start, end) whose sample has the key, which one of them has. The loop
    runs backwards and keeps the last match it meets: a conditional assignment vectorises where a
    search that stops at the first match would not. */
int firstWithKey (const float* samples, int start, int end, std::int32_t key)
{
    int first = end - 1;
    for (int n = end - 1; n >= start; --n)
        if (magnitudeKey (samples[n]) == key)
            first = n;

    return first;
}

/** The first sample, channel by channel, of the largest magnitude in [start, end); 0 for silence. */
float largestSample (const float* const* channels, int numChannels, int start, int end)
{
    std::int32_t largest = 0;
    int channel = -1;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        if (const auto key = largestKey (channels[ch], start, end); key > largest)
        {
            largest = key;
            channel = ch;
        }
    }

    if (channel < 0)
        return 0.0f;

    return channels[channel][firstWithKey (channels[channel], start, end, largest)];
}

/** The points of a block of at least one sample. The integer loops take one instruction per eight
    samples with AVX2, several per four without; everything is inlined into the two versions. */
ORLUNE_CPU_SPECIFIC_EXACT __attribute__ ((flatten)) EditorFeed::Waveform pointsOf (const float* const* channels,
                                                                                   int numChannels, int numSamples)
{
    constexpr int count = EditorFeed::waveformPoints;
    EditorFeed::Waveform points {};
    for (int i = 0; i < count; ++i)
    {
        const int start = std::min (i * numSamples / count, numSamples - 1);
        const int end = std::min (std::max (start + 1, (i + 1) * numSamples / count), numSamples);
        points[static_cast<std::size_t> (i)] =
            std::clamp (largestSample (channels, numChannels, start, end), -1.0f, 1.0f);
    }

    return points;
}

} // namespace

EditorFeed::Waveform EditorFeed::waveformOf (const juce::AudioBuffer<float>& block) noexcept
{
    if (block.getNumSamples() < 1)
        return {};

    return pointsOf (block.getArrayOfReadPointers(), block.getNumChannels(), block.getNumSamples());
}

void EditorFeed::publishInput (const juce::AudioBuffer<float>& block) noexcept { store (input, waveformOf (block)); }

void EditorFeed::publish (const juce::AudioBuffer<float>& processed, const Readings& readings) noexcept
{
    store (output, waveformOf (processed));
    activeEngine.store (readings.activeEngine, std::memory_order_relaxed);
    transientActivity.store (readings.transientActivity, std::memory_order_relaxed);
    gainChange.store (readings.gainChange, std::memory_order_relaxed);
    bpm.store (readings.bpm, std::memory_order_relaxed);
    hostTempo.store (readings.hostTempo, std::memory_order_relaxed);
}

void EditorFeed::publishTrigger (int frame, int blockSize) noexcept
{
    const auto total = triggerTotal.load (std::memory_order_relaxed);
    const auto position = blockSize > 0 ? static_cast<float> (frame) / static_cast<float> (blockSize) : 0.0f;
    triggerPositions[total % Triggers::capacity].store (std::clamp (position, 0.0f, 1.0f), std::memory_order_relaxed);
    // Release: a reader that sees the new total sees the position stored before it.
    triggerTotal.store (total + 1, std::memory_order_release);
}

EditorFeed::Triggers EditorFeed::triggersSince (std::uint32_t seen) const noexcept
{
    Triggers result;
    result.total = triggerTotal.load (std::memory_order_acquire);
    const auto fresh = result.total - seen; // unsigned: right across the counter's wrap
    const auto count = std::min<std::uint32_t> (fresh, Triggers::capacity);
    for (std::uint32_t i = 0; i < count; ++i)
        result.positions[i] =
            triggerPositions[(result.total - count + i) % Triggers::capacity].load (std::memory_order_relaxed);

    result.count = static_cast<int> (count);
    return result;
}

EditorFeed::Snapshot EditorFeed::snapshot() const noexcept
{
    Snapshot result;
    result.input = load (input);
    result.output = load (output);
    result.readings = { activeEngine.load (std::memory_order_relaxed),
                        transientActivity.load (std::memory_order_relaxed), gainChange.load (std::memory_order_relaxed),
                        bpm.load (std::memory_order_relaxed), hostTempo.load (std::memory_order_relaxed) };
    return result;
}

void EditorFeed::store (AtomicWaveform& points, const Waveform& values) noexcept
{
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].store (values[i], std::memory_order_relaxed);
}

EditorFeed::Waveform EditorFeed::load (const AtomicWaveform& points) noexcept
{
    Waveform values {};
    for (std::size_t i = 0; i < points.size(); ++i)
        values[i] = points[i].load (std::memory_order_relaxed);
    return values;
}

} // namespace velmora::orlune::plugin
