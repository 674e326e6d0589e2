#pragma once

// The transient generators the synth engine plays, listed once: the engine holds one of each, the
// engine choice and engine cycling index this list, and each generator declares the settings its
// motion slots move (motionSettings()) and the Settings the block record holds for them.

#include "dsp/generators/AdditiveTransient.h"
#include "dsp/generators/ClickTransient.h"
#include "dsp/generators/FilteredImpulse.h"
#include "dsp/generators/FilteredNoiseTransient.h"
#include "dsp/generators/FmTransient.h"
#include "dsp/generators/NoiseBurst.h"
#include "dsp/generators/WaveshapeTransient.h"

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

namespace velmora::orlune::dsp
{
/** The generators, in the order of the engine choice and of engine cycling. */
using TransientGenerators = std::tuple<NoiseBurst, FilteredImpulse, FmTransient, WaveshapeTransient, AdditiveTransient,
                                       FilteredNoiseTransient, ClickTransient>;

/** A generator by its position in TransientGenerators. Values outside the list may be stored; they
    select no generator. */
enum class SynthType : std::int32_t
{
    Noise = 0,
    Impulse = 1,
    Fm = 2,
    Waveshape = 3,
    Additive = 4,
    Air = 5,
    Click = 6
};

/** Every generator's Settings in one record, which the engine's block record derives from. */
template <typename Tuple>
struct SettingsOf;

template <typename... Generator>
struct SettingsOf<std::tuple<Generator...>> : Generator::Settings...
{
};

using GeneratorSettings = SettingsOf<TransientGenerators>;

constexpr int synthTypeCount = static_cast<int> (std::tuple_size_v<TransientGenerators>);
static_assert (static_cast<int> (SynthType::Click) == synthTypeCount - 1, "one SynthType per generator, in list order");

/** Stands for a type where a visitor is called without an instance. */
template <typename T>
struct TypeTag
{
    using type = T;
};

namespace generators_detail
{
template <typename Tuple, typename Visit, std::size_t... Index>
void visitAt (Tuple& generators, std::size_t index, Visit& visit, std::index_sequence<Index...>)
{
    ((index == Index ? visit (std::get<Index> (generators)) : void()), ...);
}

template <typename... Generator>
std::tuple<TypeTag<Generator>...> tags (std::tuple<Generator...>*)
{
    return {};
}

template <typename... Generator>
std::tuple<Generator...> make (std::tuple<Generator...>*, double sampleRate)
{
    return std::tuple<Generator...> { Generator (sampleRate)... };
}
} // namespace generators_detail

/** Calls visit with the element of generators at index; nothing for an index outside them. */
template <typename Tuple, typename Visit>
void visitGenerator (Tuple& generators, std::size_t index, Visit&& visit)
{
    generators_detail::visitAt (generators, index, visit,
                                std::make_index_sequence<std::tuple_size_v<std::remove_const_t<Tuple>>> {});
}

/** Calls visit with every element of generators, in list order. */
template <typename Tuple, typename Visit>
void forEachGenerator (Tuple& generators, Visit&& visit)
{
    std::apply ([&visit] (auto&... each) { (visit (each), ...); }, generators);
}

/** Calls visit with a TypeTag of every type in the tuple type Tuple, in list order. */
template <typename Tuple, typename Visit>
void forEachGeneratorType (Visit&& visit)
{
    std::apply ([&visit] (auto... tag) { (visit (tag), ...); },
                generators_detail::tags (static_cast<Tuple*> (nullptr)));
}

/** A tuple of generators, each built for the sample rate. */
template <typename Tuple>
Tuple makeGenerators (double sampleRate)
{
    return generators_detail::make (static_cast<Tuple*> (nullptr), sampleRate);
}
} // namespace velmora::orlune::dsp
