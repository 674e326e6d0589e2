#include "dsp/SynthEngine.h"

namespace velmora::orlune::dsp
{
template class BasicSynthEngine<OptimisedGenerators>;
} // namespace velmora::orlune::dsp
