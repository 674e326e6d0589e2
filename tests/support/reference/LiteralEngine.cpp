#include "support/reference/LiteralEngine.h"

#include "dsp/ProcessingEngineImpl.h"

template class velmora::orlune::dsp::BasicSynthEngine<velmora::orlune::test::LiteralGenerators>;
template class velmora::orlune::dsp::BasicProcessingEngine<velmora::orlune::test::LiteralParts>;
