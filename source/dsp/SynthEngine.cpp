#include "dsp/SynthEngine.h"

namespace velmora::orlune::dsp
{
template class BasicSynthEngine<TransientGenerators>;
} // namespace velmora::orlune::dsp
