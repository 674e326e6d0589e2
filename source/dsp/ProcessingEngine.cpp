/*
 * Builds the engine template over OptimisedParts in this one unit.
 */
#include "dsp/ProcessingEngineImpl.h"

namespace velmora::orlune::dsp
{
template class BasicProcessingEngine<OptimisedParts>;
} // namespace velmora::orlune::dsp
