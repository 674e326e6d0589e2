#pragma once

#include "dsp/ProcessingEngine.h"
#include "dsp/SynthEngine.h"

#include "support/reference/ReferenceAdditiveTransient.h"
#include "support/reference/ReferenceBodyProcessor.h"
#include "support/reference/ReferenceClickTransient.h"
#include "support/reference/ReferenceFilteredImpulse.h"
#include "support/reference/ReferenceFilteredNoiseTransient.h"
#include "support/reference/ReferenceFmTransient.h"
#include "support/reference/ReferenceMotionLfo.h"
#include "support/reference/ReferenceNoiseBurst.h"
#include "support/reference/ReferenceWaveshapeTransient.h"

#include <tuple>

namespace velmora::orlune::test
{
using namespace dsp;

/** The literal generators, in place of the optimised ones and in their order. */
using LiteralGenerators =
    std::tuple<ReferenceNoiseBurst, ReferenceFilteredImpulse, ReferenceFmTransient, ReferenceWaveshapeTransient,
               ReferenceAdditiveTransient, ReferenceFilteredNoiseTransient, ReferenceClickTransient>;

/** The literal body, lanes and generators. The core and the hit detector stay: both engines detect
    with the same classes, so they trigger alike. */
struct LiteralParts
{
    using Body = ReferenceBodyProcessor;
    using Lfo = ReferenceMotionLfo;
    using Synth = BasicSynthEngine<LiteralGenerators>;
};

/** The processing engine's own code built over the literal classes: the reference the optimised
    signal path is checked against; built in LiteralEngine.cpp. */
using LiteralEngine = BasicProcessingEngine<LiteralParts>;

} // namespace velmora::orlune::test
