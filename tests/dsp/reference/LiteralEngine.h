#pragma once

#include "dsp/ProcessingEngine.h"
#include "dsp/SynthEngine.h"

#include "ReferenceAdditiveTransient.h"
#include "ReferenceBodyProcessor.h"
#include "ReferenceClickTransient.h"
#include "ReferenceFilteredImpulse.h"
#include "ReferenceFilteredNoiseTransient.h"
#include "ReferenceFmTransient.h"
#include "ReferenceMotionLfo.h"
#include "ReferenceNoiseBurst.h"
#include "ReferenceWaveshapeTransient.h"

namespace velmora::orlune::dsp
{

/** The literal generators, in place of the optimised ones. */
struct LiteralGenerators
{
    using Noise = ReferenceNoiseBurst;
    using Impulse = ReferenceFilteredImpulse;
    using Fm = ReferenceFmTransient;
    using Waveshape = ReferenceWaveshapeTransient;
    using Additive = ReferenceAdditiveTransient;
    using Air = ReferenceFilteredNoiseTransient;
    using Click = ReferenceClickTransient;
};

/** The literal body, lanes and generators. The core and the hit detector stay: both engines detect
    with the same classes, so they trigger alike. */
struct LiteralParts
{
    using Body = ReferenceBodyProcessor;
    using Lfo = ReferenceMotionLfo;
    using Synth = BasicSynthEngine<LiteralGenerators>;
};

/** The processing engine's own code built over the literal classes: the reference the optimised
    signal path is checked against. */
using LiteralEngine = BasicProcessingEngine<LiteralParts>;
extern template class BasicProcessingEngine<LiteralParts>;

} // namespace velmora::orlune::dsp
