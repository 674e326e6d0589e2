// Fuzz target: arbitrary bytes as a host state blob (setStateInformation).

#include "FuzzTargetSupport.h"
#include "support/FuzzChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    velmora::orlune::test::initialiseJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static velmora::orlune::test::StateBlobChecker checker;
    velmora::orlune::test::abortOnFailure (checker.check (data, size));
    return 0;
}
