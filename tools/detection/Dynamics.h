#pragma once

#include "DrumKits.h"

#include <vector>

namespace velmora::orlune::detection
{

/** Prints the layer dynamics table: for kick, snare and tom one-shots of every source, four hits at
    full strength and then one N dB softer, the layer the engine adds to the softer hit relative to
    its layer on the last full one, at Layer Dynamics 0, 50 and 100 %, with the whole sequence
    peaking at 0 and at -24 dBFS. The layer is the output with it minus the output without it. */
void printDynamicsTable (const std::vector<std::vector<OneShot>>& sources, double sampleRate);

} // namespace velmora::orlune::detection
