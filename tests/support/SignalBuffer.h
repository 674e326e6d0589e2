#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace velmora::orlune::test
{

/** Channels of samples for the tests that run without JUCE, with the part of juce::AudioBuffer's
    interface they use, so the engine's buffer call takes it as it takes a host's buffer. Either
    owns its samples or refers to a range of another buffer's; a copy always owns its samples. */
class SignalBuffer
{
public:
    SignalBuffer (int numChannels, int numSamples)
        : storage (static_cast<std::size_t> (numChannels) * static_cast<std::size_t> (numSamples), 0.0f),
          length (numSamples)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            channels.push_back (storage.data() + static_cast<std::size_t> (ch) * static_cast<std::size_t> (numSamples));
    }

    /** Samples [start, start + numSamples) of the given channels, shared with their owner. */
    SignalBuffer (float* const* data, int numChannels, int start, int numSamples) : length (numSamples)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            channels.push_back (data[ch] + start);
    }

    SignalBuffer (const SignalBuffer& other) : SignalBuffer (other.getNumChannels(), other.length)
    {
        for (int ch = 0; ch < getNumChannels(); ++ch)
            std::copy_n (other.getReadPointer (ch), length, getWritePointer (ch));
    }

    SignalBuffer& operator= (const SignalBuffer& other)
    {
        if (this != &other)
            *this = SignalBuffer (other);
        return *this;
    }

    SignalBuffer (SignalBuffer&&) noexcept = default;
    SignalBuffer& operator= (SignalBuffer&&) noexcept = default;

    int getNumChannels() const { return static_cast<int> (channels.size()); }
    int getNumSamples() const { return length; }
    float* const* getArrayOfWritePointers() { return channels.data(); }
    float* getWritePointer (int channel, int start = 0) { return channels[index (channel)] + start; }
    const float* getReadPointer (int channel, int start = 0) const { return channels[index (channel)] + start; }
    float getSample (int channel, int n) const { return channels[index (channel)][n]; }
    void setSample (int channel, int n, float value) { channels[index (channel)][n] = value; }

    void clear()
    {
        for (auto* channel : channels)
            std::fill_n (channel, length, 0.0f);
    }

    void copyFrom (int channel, int start, const SignalBuffer& source, int sourceChannel, int sourceStart, int count)
    {
        std::copy_n (source.getReadPointer (sourceChannel, sourceStart), count, getWritePointer (channel, start));
    }

private:
    static std::size_t index (int channel) { return static_cast<std::size_t> (channel); }

    std::vector<float> storage;
    std::vector<float*> channels;
    int length = 0;
};

} // namespace velmora::orlune::test
