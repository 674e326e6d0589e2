#include "dsp/HitDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

namespace velmora::orlune::test
{

using velmora::orlune::dsp::HitDetector;

namespace
{

constexpr double testRate = 48000.0;
constexpr float twoPi = 6.2831853f;

struct Stereo
{
    std::vector<float> left;
    std::vector<float> right;
};

int samplesFor (double seconds, double rate = testRate) { return static_cast<int> (std::lround (seconds * rate)); }

/** A signal of the given length, sample by sample from f(time in seconds), the same in both channels. */
Stereo generate (double seconds, const std::function<float (double)>& f, double rate = testRate)
{
    Stereo s;
    for (int n = 0; n < samplesFor (seconds, rate); ++n)
    {
        const float x = f (n / rate);
        s.left.push_back (x);
        s.right.push_back (x);
    }
    return s;
}

float noise (std::uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return static_cast<float> (state >> 8) / 8388608.0f - 1.0f;
}

/** A kick: a pitch drop from 160 Hz to 50 Hz under a 150 ms decay, starting at time 0. */
float kick (double t)
{
    if (t < 0.0)
        return 0.0f;
    const double phase = 50.0 * t + 110.0 * 0.03 * (1.0 - std::exp (-t / 0.03));
    return static_cast<float> (std::exp (-t / 0.15) * std::sin (2.0 * 3.14159265358979 * phase));
}

/** Hits added at the given times with the given peak, at the given rate. */
void addHits (Stereo& s, const std::vector<double>& times, float peak, double rate,
              const std::function<float (double)>& hit)
{
    for (std::size_t n = 0; n < s.left.size(); ++n)
        for (const double start : times)
        {
            const float x = peak * hit (n / rate - start);
            s.left[n] += x;
            s.right[n] += x;
        }
}

/** A snare: a 250 Hz body, close to the low band's edge, under noise through two low-passes at
    3 kHz (the wires), with a 60 ms decay. */
std::function<float (double)> snare()
{
    std::vector<float> samples;
    std::uint32_t state = 11;
    float rattle = 0.0f, wires = 0.0f;
    const float pole = std::exp (-twoPi * 3000.0f / 48000.0f);
    for (int n = 0; n < samplesFor (0.3); ++n)
    {
        const float t = static_cast<float> (n) / 48000.0f;
        rattle = pole * rattle + (1.0f - pole) * noise (state);
        wires = pole * wires + (1.0f - pole) * rattle;
        samples.push_back (std::exp (-t / 0.06f) * (0.4f * std::sin (twoPi * 250.0f * t) + 2.0f * wires));
    }
    return [samples] (double t)
    {
        const auto n = static_cast<long> (std::lround (t * testRate));
        return n >= 0 && n < static_cast<long> (samples.size()) ? samples[static_cast<std::size_t> (n)] : 0.0f;
    };
}

/** A hi-hat: white noise through a first difference (mostly above 6 kHz) with a 25 ms decay. */
std::function<float (double)> hat()
{
    std::vector<float> samples;
    std::uint32_t state = 7;
    float previous = 0.0f;
    for (int n = 0; n < samplesFor (0.2); ++n)
    {
        const float w = noise (state);
        samples.push_back (0.5f * (w - previous) * std::exp (-static_cast<float> (n) / (0.025f * 48000.0f)));
        previous = w;
    }
    return [samples] (double t)
    {
        const auto n = static_cast<long> (std::lround (t * testRate));
        return n >= 0 && n < static_cast<long> (samples.size()) ? samples[static_cast<std::size_t> (n)] : 0.0f;
    };
}

std::vector<int> triggerFrames (HitDetector& detector, const Stereo& s)
{
    std::vector<int> frames;
    for (std::size_t n = 0; n < s.left.size(); ++n)
    {
        const float frame[] { s.left[n], s.right[n] };
        if (detector.process (frame, 2))
            frames.push_back (static_cast<int> (n));
    }
    return frames;
}

std::vector<int> triggerFrames (const Stereo& s, double rate = testRate)
{
    HitDetector detector (rate, 2);
    return triggerFrames (detector, s);
}

/** The trigger frames after a sound's first 50 ms: a sound rising out of silence is a hit once. */
std::vector<int> triggerFramesAfterStart (const Stereo& s)
{
    auto frames = triggerFrames (s);
    frames.erase (std::remove_if (frames.begin(), frames.end(), [] (int n) { return n < samplesFor (0.05); }),
                  frames.end());
    return frames;
}

} // namespace

TEST (HitDetector, EachHitTriggersOnceRightAtItsOnsetAtEverySampleRate)
{
    const std::vector<double> times { 0.1, 0.35, 0.6 };
    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        auto s = generate (
            0.9, [] (double) { return 0.0f; }, rate);
        addHits (s, times, 0.5f, rate, kick);

        const auto frames = triggerFrames (s, rate);
        ASSERT_EQ (frames.size(), times.size());
        for (std::size_t i = 0; i < times.size(); ++i)
        {
            const double latency = frames[i] / rate - times[i];
            EXPECT_GE (latency, 0.0);
            EXPECT_LT (latency, 0.001);
        }
    }
}

TEST (HitDetector, HearsQuietHatsKicksOverALoudBassAndHitsInOneChannel)
{
    struct Case
    {
        const char* name;
        Stereo signal;
        std::vector<double> hits;
    };

    auto hats = generate (1.0, [] (double) { return 0.0f; });
    addHits (hats, { 0.1, 0.225, 0.35, 0.475 }, 0.03f, testRate, hat()); // about -30 dBFS

    // A 55 Hz bass note with a fifth above it, held at about -6 dBFS; kicks 12 dB below it.
    auto overBass = generate (1.5,
                              [] (double t)
                              {
                                  return static_cast<float> (std::min (t / 0.3, 1.0))
                                      * (0.35f * std::sin (twoPi * 55.0f * static_cast<float> (t))
                                         + 0.15f * std::sin (twoPi * 82.5f * static_cast<float> (t)));
                              });
    addHits (overBass, { 0.5, 1.0 }, 0.125f, testRate,
             [] (double t)
             {
                 // A kick with its beater click: 2 ms of noise-like chirp.
                 return kick (t)
                     + (t >= 0.0 && t < 0.002 ? 0.5f * std::sin (twoPi * 3000.0f * static_cast<float> (t)) : 0.0f);
             });

    auto leftOnly = generate (0.6, [] (double) { return 0.0f; });
    addHits (leftOnly, { 0.2 }, 0.3f, testRate, kick);
    std::fill (leftOnly.right.begin(), leftOnly.right.end(), 0.0f);

    auto opposite = generate (0.6, [] (double) { return 0.0f; });
    addHits (opposite, { 0.2 }, 0.3f, testRate, kick);
    for (auto& x : opposite.right)
        x = -x;

    const Case cases[] {
        { "quiet hats", hats, { 0.1, 0.225, 0.35, 0.475 } },
        { "kicks over a held bass", overBass, { 0.5, 1.0 } },
        { "a hit in the left channel only", leftOnly, { 0.2 } },
        { "a hit with the right channel inverted", opposite, { 0.2 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto frames = triggerFramesAfterStart (c.signal);
        ASSERT_EQ (frames.size(), c.hits.size());
        for (std::size_t i = 0; i < c.hits.size(); ++i)
            EXPECT_NEAR (frames[i] / testRate, c.hits[i] + 0.002, 0.0025);
    }
}

TEST (HitDetector, HearsAHatThatLiftsOnlyTheHighBandOverARing)
{
    // A snare's ring in the mid band with a little hiss above; a closed hat lifts only the high
    // band, by about 10 dB (heard on its own, though the rises of the bands add up to less than a
    // hit's) or by about 4 dB (not heard).
    for (const auto& [hatGain, heard] : { std::pair { 0.1f, true }, { 0.05f, false } })
    {
        std::uint32_t hiss = 3, strike = 7;
        float lastHiss = 0.0f, lastStrike = 0.0f;
        const auto s =
            generate (0.5,
                      [&] (double t)
                      {
                          const float h = noise (hiss);
                          float x = 0.3f * std::sin (twoPi * 1000.0f * static_cast<float> (t)) + 0.01f * (h - lastHiss);
                          lastHiss = h;
                          if (t >= 0.3)
                          {
                              const float v = noise (strike);
                              x += hatGain * (v - lastStrike) * std::exp (static_cast<float> (-(t - 0.3) / 0.025));
                              lastStrike = v;
                          }
                          return x;
                      });
        const auto frames = triggerFramesAfterStart (s);
        EXPECT_EQ (frames.size(), heard ? 1u : 0u) << hatGain;
        if (heard && ! frames.empty())
        {
            EXPECT_NEAR (frames.front(), samplesFor (0.3), samplesFor (0.002));
        }
    }
}

TEST (HitDetector, HearsASoftHatOverTheFallingRingOfAHit)
{
    // A snare struck at 0.1 s rings in both bands, falling 6 dB every 25 ms; a closed hat 88 ms
    // later (a sixteenth at 170 BPM) lifts only the high band. Measured against the ring's loudest
    // block 29 ms before it, the louder hat would rise 6 dB; against where the ring has fallen to
    // by then it rises 9 dB and is heard. The softer one stays under the ring.
    for (const auto& [hatGain, heard] : { std::pair { 0.4f, true }, { 0.2f, false } })
    {
        std::uint32_t hiss = 3, strike = 7;
        float lastHiss = 0.0f, lastStrike = 0.0f;
        const auto s = generate (
            0.5,
            [&] (double t)
            {
                if (t < 0.1)
                    return 0.0f;
                const float ring = std::exp (static_cast<float> (-(t - 0.1) / 0.036));
                const float h = noise (hiss);
                float x = ring * (0.3f * std::sin (twoPi * 1000.0f * static_cast<float> (t)) + 0.3f * (h - lastHiss));
                lastHiss = h;
                if (t >= 0.188)
                {
                    const float v = noise (strike);
                    x += hatGain * 0.3f * (v - lastStrike) * std::exp (static_cast<float> (-(t - 0.188) / 0.01));
                    lastStrike = v;
                }
                return x;
            });
        const auto frames = triggerFrames (s);
        ASSERT_FALSE (frames.empty());
        EXPECT_NEAR (frames.front(), samplesFor (0.1), samplesFor (0.001));
        EXPECT_EQ (frames.size(), heard ? 2u : 1u) << hatGain;
        if (heard && frames.size() == 2)
        {
            EXPECT_NEAR (frames.back(), samplesFor (0.188), samplesFor (0.002));
        }
    }
}

TEST (HitDetector, SustainedAndSlowlyChangingSoundsNeverTrigger)
{
    const auto chord = [] (double t)
    {
        const float x = static_cast<float> (t);
        const float fadeIn = static_cast<float> (std::min (t / 0.3, 1.0));
        return fadeIn * 0.2f
            * (std::sin (twoPi * 220.0f * x) + std::sin (twoPi * 277.2f * x) + std::sin (twoPi * 329.6f * x));
    };
    struct Case
    {
        const char* name;
        std::function<float (double)> signal;
    };
    const Case cases[] {
        { "a chord faded in over 300 ms", chord },
        { "a chord with 12 dB of 6 Hz tremolo",
          [&] (double t)
          { return static_cast<float> (1.0 - 0.75 * (0.5 - 0.5 * std::cos (twoPi * 6.0 * t))) * chord (t); } },
        { "a crescendo from -40 dBFS to full scale",
          [&] (double t) { return static_cast<float> (std::pow (10.0, 2.0 * (t / 3.0 - 1.0))) * chord (t); } },
        { "a 110 Hz tone with 6 Hz vibrato",
          [&] (double t)
          {
              return static_cast<float> (std::min (t / 0.3, 1.0))
                  * std::sin (twoPi * static_cast<float> (110.0 * t - 0.3 * std::cos (twoPi * 6.0 * t)));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (triggerFramesAfterStart (generate (3.0, c.signal)).empty());
    }
}

TEST (HitDetector, ReArmsOnlyAfterTheMinimumSpacing)
{
    struct Case
    {
        double gap;
        std::size_t triggers;
    };
    // A flam's grace note and main stroke 25 ms apart are two hits; 8 ms apart they are one.
    for (const Case c : { Case { 0.025, 2 }, Case { 0.008, 1 } })
    {
        SCOPED_TRACE (c.gap);
        auto s = generate (0.5, [] (double) { return 0.0f; });
        addHits (s, { 0.1 }, 0.1f, testRate, hat());
        addHits (s, { 0.1 + c.gap }, 0.4f, testRate, hat());
        EXPECT_EQ (triggerFrames (s).size(), c.triggers);
    }
}

TEST (HitDetector, ResetAndANewSampleRateStartAfresh)
{
    auto s = generate (0.8, [] (double) { return 0.0f; });
    addHits (s, { 0.05, 0.3, 0.31, 0.6 }, 0.5f, testRate, kick);
    HitDetector fresh (testRate, 2);
    const auto expected = triggerFrames (fresh, s);

    HitDetector used (testRate, 2);
    triggerFrames (used, s);
    used.reset();
    EXPECT_EQ (triggerFrames (used, s), expected);

    HitDetector elsewhere (96000.0, 2);
    triggerFrames (elsewhere, s);
    elsewhere.setSampleRate (testRate);
    EXPECT_EQ (triggerFrames (elsewhere, s), expected);

    EXPECT_EQ (HitDetector (0.0, 2).getBlockLength(), HitDetector (44100.0, 2).getBlockLength());
}

TEST (HitDetector, UsesOnlyTheChannelsItWasMadeFor)
{
    auto s = generate (0.5, [] (double) { return 0.0f; });
    addHits (s, { 0.1 }, 0.5f, testRate, kick);

    // A third channel beyond the detector's two is ignored; a mono detector hears the left one.
    HitDetector stereo (testRate, 2);
    HitDetector mono (testRate, 1);
    int stereoTriggers = 0;
    int monoTriggers = 0;
    for (std::size_t n = 0; n < s.left.size(); ++n)
    {
        const float frame[] { 0.0f, 0.0f, s.left[n] };
        stereoTriggers += stereo.process (frame, 3) ? 1 : 0;
        const float left[] { s.left[n], 0.0f };
        monoTriggers += mono.process (left, 2) ? 1 : 0;
    }
    EXPECT_EQ (stereoTriggers, 0);
    EXPECT_EQ (monoTriggers, 1);
}

// The run form must decide every frame as process() does frame by frame: in runs of uneven
// lengths, longer and shorter than the detector gathers at once, for one, two and three channels
// (the odd one split on its own), and with more channels given than the detector was made for.
TEST (HitDetector, RunsMatchFrameByFrameDetection)
{
    auto s = generate (0.6, [] (double t) { return 0.05f * std::sin (twoPi * 55.0f * static_cast<float> (t)); });
    addHits (s, { 0.05, 0.12, 0.2, 0.33, 0.41 }, 0.6f, testRate, kick);
    addHits (s, { 0.08, 0.16, 0.27, 0.36, 0.5 }, 0.3f, testRate, hat());
    std::uint32_t state = 3;
    std::vector<float> third (s.left.size());
    for (auto& x : third)
        x = 0.01f * noise (state);

    // All, and a focus, whose band decision reads the input kept over runs of every length.
    for (const auto& [channels, focus] : { std::pair { 1, dsp::HitFocus::All },
                                           { 2, dsp::HitFocus::All },
                                           { 3, dsp::HitFocus::All },
                                           { 1, dsp::HitFocus::High },
                                           { 2, dsp::HitFocus::High },
                                           { 2, dsp::HitFocus::Low } })
    {
        HitDetector byFrame (testRate, channels), byRun (testRate, channels);
        byFrame.setFocus (focus);
        byRun.setFocus (focus);
        const float* inputs[] { s.right.data(), s.left.data(), third.data(), third.data() };
        const int given = channels + 1;

        std::vector<char> expected, found;
        for (std::size_t n = 0; n < s.left.size(); ++n)
        {
            const float frame[] { s.right[n], s.left[n], third[n], third[n] };
            expected.push_back (byFrame.process (frame, given) ? 1 : 0);
        }

        for (std::size_t start = 0, count = 1; start < s.left.size(); start += count, count = count * 7 % 90 + 1)
        {
            count = std::min (count, s.left.size() - start);
            const float* run[] { inputs[0] + start, inputs[1] + start, inputs[2] + start, inputs[3] + start };
            bool hits[96] {};
            byRun.process (run, given, count, hits);
            found.insert (found.end(), hits, hits + count);
        }

        EXPECT_EQ (found, expected) << channels << " channels, focus " << static_cast<int> (focus);
        EXPECT_GE (std::count (expected.begin(), expected.end(), 1), focus == dsp::HitFocus::All ? 5 : 2)
            << channels << " channels, focus " << static_cast<int> (focus);
    }
}

} // namespace velmora::orlune::test

namespace velmora::orlune::test
{
namespace
{

std::vector<int> triggerFramesWith (const Stereo& s, float sensitivity, dsp::HitFocus focus = dsp::HitFocus::All)
{
    HitDetector detector (testRate, 2);
    detector.setSensitivity (sensitivity);
    detector.setFocus (focus);
    return triggerFrames (detector, s);
}

bool heardNear (const std::vector<int>& frames, double seconds, double window = 0.008)
{
    return std::any_of (frames.begin(), frames.end(),
                        [&] (int n) { return n / testRate >= seconds && n / testRate <= seconds + window; });
}

} // namespace

TEST (HitDetectorSensitivity, HearsMoreAtEveryHigherSettingFromClearHitsOnlyToGhostNotes)
{
    // Accents every 500 ms with ghost notes 6 to 24 dB below them between.
    auto groove = generate (4.0, [] (double) { return 0.0f; });
    const std::pair<double, float> bar[] { { 0.0, 0.0f }, { 0.25, -6.0f },  { 0.375, -12.0f },
                                           { 0.5, 0.0f }, { 0.75, -20.0f }, { 0.875, -24.0f } };
    std::vector<double> hits;
    for (int b = 0; b < 4; ++b)
        for (const auto& [offset, belowDb] : bar)
        {
            addHits (groove, { b + offset }, 0.5f * std::pow (10.0f, belowDb / 20.0f), testRate, snare());
            hits.push_back (b + offset);
        }

    // Over a held noise bed, hits whose peaks stand 6 dB above it.
    std::uint32_t state = 3;
    auto overBed = generate (2.0, [&state] (double) { return 0.05f * noise (state); });
    const std::vector<double> bedHits { 0.5, 1.0, 1.5 };
    addHits (overBed, bedHits, 0.1f, testRate, snare());

    const auto heardHits = [&] (const Stereo& s, const std::vector<double>& times, float sensitivity)
    {
        const auto frames = triggerFramesWith (s, sensitivity);
        std::vector<bool> heard;
        for (const double t : times)
            heard.push_back (heardNear (frames, t));
        return heard;
    };

    std::vector<bool> previous (hits.size(), false);
    for (const float sensitivity : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        SCOPED_TRACE (sensitivity);
        const auto heard = heardHits (groove, hits, sensitivity);
        for (std::size_t h = 0; h < hits.size(); ++h)
            EXPECT_TRUE (heard[h] || ! previous[h]) << "heard at a lower setting, missed here: " << hits[h];
        previous = heard;
    }

    const auto most = heardHits (groove, hits, 1.0f);
    for (std::size_t h = 0; h < hits.size(); ++h)
        EXPECT_TRUE (most[h] || hits[h] - std::floor (hits[h]) == 0.875) << "at 100 %: " << hits[h];
    for (const bool heard : heardHits (overBed, bedHits, 0.0f))
        EXPECT_FALSE (heard) << "a hit 6 dB over a bed at 0 %";
    for (const bool heard : heardHits (overBed, bedHits, 1.0f))
        EXPECT_TRUE (heard) << "a hit 6 dB over a bed at 100 %";
}

TEST (HitDetectorFocus, ReportsTheHitsOfItsBandAtTheEndOfTheirScan)
{
    // Kicks and snares on the beats, hats on the off-beats, each alone.
    auto groove = generate (2.0, [] (double) { return 0.0f; });
    const std::vector<double> kicks { 0.1, 1.1 };
    const std::vector<double> snares { 0.6, 1.6 };
    const std::vector<double> hats { 0.35, 0.85, 1.35, 1.85 };
    addHits (groove, kicks, 0.5f, testRate, kick);
    addHits (groove, snares, 0.4f, testRate, snare());
    addHits (groove, hats, 0.1f, testRate, hat());
    const std::vector<double> all { 0.1, 0.35, 0.6, 0.85, 1.1, 1.35, 1.6, 1.85 };
    const auto allBut = [&all] (const std::vector<double>& heard)
    {
        std::vector<double> left;
        std::copy_if (all.begin(), all.end(), std::back_inserter (left),
                      [&heard] (double t) { return std::find (heard.begin(), heard.end(), t) == heard.end(); });
        return left;
    };

    const struct
    {
        dsp::HitFocus focus;
        std::vector<double> heard, left;
        double delay;
    } cases[] {
        { dsp::HitFocus::All, all, {}, 0.0 },
        { dsp::HitFocus::Low, kicks, allBut (kicks), 0.004 },
        { dsp::HitFocus::Mid, snares, allBut (snares), 0.004 },
        { dsp::HitFocus::High, hats, allBut (hats), 0.004 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (static_cast<int> (c.focus));
        const auto frames = triggerFramesWith (groove, 0.5f, c.focus);
        EXPECT_EQ (frames.size(), c.heard.size());
        for (const double t : c.heard)
            EXPECT_TRUE (heardNear (frames, t + c.delay, 0.003)) << t;
        for (const double t : c.left)
            EXPECT_FALSE (heardNear (frames, t, 0.02)) << t;
    }

    // The band of each hit is known once its scan is over, whatever the focus: a snare whose body
    // lies just above the low band is carried by the mid band all the same, and a kick played with
    // a loud hat is a kick.
    const auto kickAndHat = [h = hat()] (double t) { return kick (t) + 1.0f * h (t); };
    const struct
    {
        std::function<float (double)> sound;
        dsp::HitBand band;
    } alone[] { { kick, dsp::HitBand::Low },
                { snare(), dsp::HitBand::Mid },
                { hat(), dsp::HitBand::High },
                { kickAndHat, dsp::HitBand::Low } };
    for (const auto& [sound, band] : alone)
    {
        HitDetector detector (testRate, 2);
        auto single = generate (0.3, [] (double) { return 0.0f; });
        addHits (single, { 0.1 }, 0.1f, testRate, sound);
        triggerFrames (detector, single);
        EXPECT_EQ (detector.leadingBand(), band);
    }
}

} // namespace velmora::orlune::test
