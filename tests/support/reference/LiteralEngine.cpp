#include "support/reference/LiteralEngine.h"

#include "dsp/ProcessingEngineImpl.h"

namespace velmora::orlune::dsp
{
template class BasicSynthEngine<LiteralGenerators>;
template class BasicProcessingEngine<LiteralParts>;
} // namespace velmora::orlune::dsp
