#pragma once

// Marks a hot function to be compiled twice on x86-64, for the baseline and for CPUs with
// AVX2 and FMA, the loader picking the one the CPU runs: loops then go eight lanes wide and
// polynomials take fused multiply-adds (results agree to a rounding step).
// ORLUNE_CPU_SPECIFIC_EXACT does the same with AVX2 alone: without fused multiply-adds the results
// are the baseline's to the bit, for code held to its exact output.
// Not under ThreadSanitizer: the loader runs the resolvers that pick a clone before the sanitizer's
// runtime is up, and the instrumented resolvers then crash the process at start.
// Not with clang, which refuses a clone that is also flattened and leaves the clones of a function
// unresolved for calls from other files: there every function is compiled once, for the baseline.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__) && defined(__linux__) \
    && ! defined(__SANITIZE_THREAD__)
#define ORLUNE_CPU_SPECIFIC __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#define ORLUNE_CPU_SPECIFIC_EXACT __attribute__ ((target_clones ("avx2", "default")))
#else
#define ORLUNE_CPU_SPECIFIC
#define ORLUNE_CPU_SPECIFIC_EXACT
#endif
