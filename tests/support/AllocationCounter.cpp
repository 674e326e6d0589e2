// Replacements of the global allocation functions for the whole test executable. They behave like
// the standard ones and count only on a thread that has counting switched on.

#include "support/AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

// The sanitizers bring their own malloc; replacing it underneath them would hide their checks, so
// with a sanitizer only operator new and delete are counted.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORLUNE_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ORLUNE_COUNT_MALLOC 0
#endif
#endif

#ifndef ORLUNE_COUNT_MALLOC
#if defined(__GLIBC__)
// The __libc_ entry points declared further down exist only in glibc, so malloc is replaced only
// in glibc builds.
#define ORLUNE_COUNT_MALLOC 1
#else
#define ORLUNE_COUNT_MALLOC 0
#endif
#endif

namespace
{

// Per-thread state: armed gates every note function, and counts keeps growing until the next
// ScopedAllocationCounting resets it.
struct ThreadCounting
{
    bool armed;
    velmora::orlune::test::AllocationCounts counts;
};

// Constant-initialised, so reading it never allocates (not even on a thread's first use).
thread_local ThreadCounting counting { false, {} };

void noteOperatorNew() noexcept
{
    if (counting.armed)
        ++counting.counts.operatorNew;
}

// Deleting null releases nothing and is not counted.
void noteOperatorDelete (void* pointer) noexcept
{
    if (counting.armed && pointer != nullptr)
        ++counting.counts.operatorDelete;
}

void* allocateOrNull (std::size_t size) noexcept
{
    noteOperatorNew();
    // A zero-byte request asks malloc for 1 byte, so success still yields a distinct non-null
    // pointer. The count is taken before the attempt, so a failed attempt counts too, and each
    // retry counts again.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAlignedOrNull (std::size_t size, std::align_val_t alignment) noexcept
{
    noteOperatorNew();
    // posix_memalign needs a power-of-two multiple of sizeof(void*), so smaller alignments are
    // raised; 4 becomes 8 where pointers are 8 bytes.
    const auto align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    void* pointer = nullptr;
    // posix_memalign reports failure by its return code, so only a zero result means pointer is
    // valid.
    return ::posix_memalign (&pointer, align, size == 0 ? 1 : size) == 0 ? pointer : nullptr;
}

/** Retries through the new-handler, as the standard operator new does, until allocate succeeds. */
template <typename Allocate>
void* retryUntilAllocated (Allocate allocate)
{
    // The loop ends only on success or on bad_alloc when no new-handler is installed; each handler
    // call may free memory, throw or install another handler.
    for (;;)
    {
        if (auto* pointer = allocate())
            return pointer;

        if (auto handler = std::get_new_handler())
            handler();
        else
            throw std::bad_alloc();
    }
}

void* allocateOrThrow (std::size_t size)
{
    return retryUntilAllocated ([size] { return allocateOrNull (size); });
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    return retryUntilAllocated ([size, alignment] { return allocateAlignedOrNull (size, alignment); });
}

void release (void* pointer) noexcept
{
    noteOperatorDelete (pointer);
    // Both allocation paths hand out blocks that std::free can release, which is why every delete
    // variant shares this one function.
    std::free (pointer);
}

} // namespace

namespace velmora::orlune::test
{

bool countsMallocFamily() noexcept { return ORLUNE_COUNT_MALLOC != 0; }

ScopedAllocationCounting::ScopedAllocationCounting() noexcept
{
    // Counts are cleared before arming, so a scope starts from zero; after the scope ends the
    // counts stay readable until the next one.
    counting.counts = {};
    counting.armed = true;
}

ScopedAllocationCounting::~ScopedAllocationCounting() { counting.armed = false; }

AllocationCounts ScopedAllocationCounting::counts() const noexcept { return counting.counts; }

} // namespace velmora::orlune::test

// Throwing forms retry through the new-handler, while the nothrow forms below return null after
// one attempt.
void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedOrNull (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAlignedOrNull (size, alignment);
}

void operator delete (void* pointer) noexcept { release (pointer); }
void operator delete[] (void* pointer) noexcept { release (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { release (pointer); }
// Sized and aligned deletes ignore the size and alignment, since release needs only the pointer.
void operator delete (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { release (pointer); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { release (pointer); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { release (pointer); }

#if ORLUNE_COUNT_MALLOC

// glibc's own entry points, which the replacements below forward to.
extern "C" void* __libc_malloc (std::size_t size);
extern "C" void* __libc_calloc (std::size_t count, std::size_t size);
extern "C" void* __libc_realloc (void* pointer, std::size_t size);
extern "C" void __libc_free (void* pointer);

namespace
{

void noteMallocFamily() noexcept
{
    if (counting.armed)
        ++counting.counts.mallocFamily;
}

} // namespace

extern "C" void* malloc (std::size_t size) noexcept
{
    // std::malloc in allocateOrNull lands here in glibc builds, so an unaligned operator new adds
    // 1 to operatorNew and 1 to mallocFamily, making total() 2. Aligned new goes through
    // posix_memalign and adds only to operatorNew.
    noteMallocFamily();
    // Forwarding to __libc_malloc instead of malloc keeps the call from re-entering this
    // replacement.
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size) noexcept
{
    noteMallocFamily();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* pointer, std::size_t size) noexcept
{
    noteMallocFamily();
    // realloc counts as one call whatever it does, whether it grows, shrinks, allocates or frees.
    return __libc_realloc (pointer, size);
}

extern "C" void free (void* pointer) noexcept
{
    // Like operator delete, free skips null; release's std::free also comes here, so a non-null
    // operator delete adds to both operatorDelete and free.
    if (counting.armed && pointer != nullptr)
        ++counting.counts.free;

    __libc_free (pointer);
}

#endif
