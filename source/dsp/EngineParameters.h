#pragma once

#include "dsp/MotionSettings.h"
#include "dsp/ValueRange.h"
#include "dsp/generators/Generators.h"

#include <cmath>

namespace velmora::orlune::dsp
{

/** The ranges of the values the engine takes, in its units (a generator's settings have theirs in
    the generator's header). The host parameters take their ranges from here, the motion lanes keep
    the values they move inside them, and the DSP setters clamp to them, so all three always agree. */
namespace ranges
{
constexpr ValueRange attack { -15.0f, 15.0f };              // dB
constexpr ValueRange sustain { -24.0f, 24.0f };             // dB
constexpr ValueRange bodyGain { 0.063095734f, 3.9810717f }; // -24 dB .. +12 dB, linear
constexpr ValueRange bodyTilt { -12.0f, 12.0f };            // dB
constexpr ValueRange bodyDamp { 0.0f, 1.0f };
constexpr ValueRange synthLevel { 0.001f, 3.9810717f }; // -60 dB .. +12 dB, linear
constexpr ValueRange synthDecay { 0.1f, 1.0f };
constexpr ValueRange layerDynamics { 0.0f, 1.0f };
constexpr ValueRange hitSensitivity { 0.0f, 1.0f };
} // namespace ranges

/** The values the motion lanes may move, in the units the engine takes them: the generators'
    settings, which each generator declares, then the rest. */
struct ModulatedParameters : GeneratorSettings
{
    float attack = 0.0f, sustain = 0.0f, bodyGain = 0.0f, bodyTilt = 0.0f, bodyDamp = 0.0f;
    float synthLevel = 0.0f, synthDecay = 0.0f;
};

/** A block's values besides its channels and the motion settings: one field per parameter the
    engine takes, an option as its index and a switch as a bool. The parameter catalogue names the
    field each parameter fills. */
struct EngineParameters : ModulatedParameters
{
    int synthEngine = 0;
    float dryWet = 0.0f, outputGain = 0.0f;
    bool cycleEnabled = false;
    int cycleMode = 0, cycleHold = 0;
    /** How far each hit's strength sets its layer's level, 0 (not at all) to 1 (fully); the
        defaults of these three are the catalogue's, for callers that do not set them. */
    float layerDynamics = 1.0f;
    float hitSensitivity = 0.5f;
    int hitFocus = 0; // a HitFocus value
};

/** An option value as the engine takes it: the nearest index, halves away from zero. */
inline int optionIndex (float value) { return static_cast<int> (std::round (value)); }

/** A switch value as the engine takes it: on from 0.5. */
inline bool switchOn (float value) { return value >= 0.5f; }

/** A field of the block record, whichever its type. */
class EngineField
{
public:
    constexpr EngineField() = default;
    constexpr EngineField (float EngineParameters::*field) : number (field) {}
    constexpr EngineField (int EngineParameters::*field) : index (field) {}
    constexpr EngineField (bool EngineParameters::*field) : flag (field) {}

    explicit constexpr operator bool() const { return number != nullptr || index != nullptr || flag != nullptr; }

    /** Stores a plain value as the field's type takes it. */
    void store (EngineParameters& parameters, float plain) const
    {
        if (number != nullptr)
            parameters.*number = plain;
        else if (index != nullptr)
            parameters.*index = optionIndex (plain);
        else if (flag != nullptr)
            parameters.*flag = switchOn (plain);
    }

private:
    float EngineParameters::*number = nullptr;
    int EngineParameters::*index = nullptr;
    bool EngineParameters::*flag = nullptr;
};

} // namespace velmora::orlune::dsp
