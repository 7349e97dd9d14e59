#pragma once

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

// Flush-to-zero and denormals-are-zero for the lifetime of the guard, the previous mode
// restored afterwards. The host's audio callback runs the engine this way; doing it inside the
// engine as well gives the same numbers whoever drives it (tests, benchmarks, tools), and keeps
// decaying filter and ballistics states from dropping into slow denormal arithmetic on silence.
class DenormalGuard
{
public:
#if defined(__SSE__) || defined(_M_X64)
    DenormalGuard() : saved(_mm_getcsr())
    {
        _mm_setcsr(saved | 0x8040u);
    }
    ~DenormalGuard()
    {
        _mm_setcsr(saved);
    }

private:
    unsigned int saved;
#elif defined(__aarch64__)
    DenormalGuard()
    {
        asm volatile("mrs %0, fpcr" : "=r"(saved));
        const unsigned long withFlush = saved | (1ul << 24);
        asm volatile("msr fpcr, %0" : : "r"(withFlush));
    }
    ~DenormalGuard()
    {
        asm volatile("msr fpcr, %0" : : "r"(saved));
    }

private:
    unsigned long saved;
#endif

public:
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;
};
