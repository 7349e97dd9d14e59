#pragma once

// The loops that the compiler vectorises are built twice where the toolchain lets the loader
// choose: once for AVX2, twice as many lanes, and once for the baseline processor. The loader
// picks the form the processor runs when the library is loaded; both give the same bits, since
// every lane rounds as the scalar operation would. (Not under the sanitizers, whose run-time
// must be up before any such choice is made.)
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) &&                 \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define PILK_WIDE_LANES __attribute__((target_clones("avx2", "default")))
#else
#define PILK_WIDE_LANES
#endif
