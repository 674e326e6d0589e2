// Counts heap allocations and releases made by one thread while counting is switched on for it.
//
// The test executable replaces the global operator new and delete (every variant) and, in builds
// without a sanitizer, also malloc, calloc, realloc and free. Every replacement passes straight
// through to the system allocator; it only counts when the calling thread has counting switched on,
// so allocations of other threads never count.

#pragma once

#include <cstddef>

namespace velmora::orlune::test
{

struct AllocationCounts
{
    std::size_t operatorNew = 0;
    std::size_t operatorDelete = 0;
    std::size_t mallocFamily = 0; // malloc, calloc and realloc
    std::size_t free = 0;

    std::size_t total() const noexcept { return operatorNew + operatorDelete + mallocFamily + free; }
};

/** True when malloc, calloc, realloc and free are counted as well as operator new and delete. */
bool countsMallocFamily() noexcept;

/** Switches counting on for the calling thread for the lifetime of the object, starting from zero. */
class ScopedAllocationCounting
{
public:
    ScopedAllocationCounting() noexcept;
    ~ScopedAllocationCounting();

    ScopedAllocationCounting (const ScopedAllocationCounting&) = delete;
    ScopedAllocationCounting& operator= (const ScopedAllocationCounting&) = delete;

    /** What the calling thread allocated and released since construction. */
    AllocationCounts counts() const noexcept;
};

} // namespace velmora::orlune::test
