// Counts heap allocations with a replaced global operator new: the processor's audio callbacks
// must never allocate, whatever the parameters do between blocks.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocations{0};
}

// The replacements below pair malloc with free themselves; GCC cannot see that across the
// replaced operators and warns about every one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size != 0 ? size : 1);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
TEST(ProcessorAllocation, AudioCallbacksAllocateNothing)
{
    plugintest::FreshProcessor fresh;
    fresh.prepare(44100.0, 4096);
    juce::AudioBuffer<float> stereo(2, 4096);
    juce::MidiBuffer midi;
    for (int i = 0; i < 4096; ++i)
        for (int ch = 0; ch < 2; ++ch)
            stereo.setSample(ch, i, 0.5f * std::sin(0.01f * static_cast<float>(i + ch)));

    long during = 0;
    for (int round = 0; round < 4; ++round)
    {
        // Every parameter moves, Lookahead and Bypass with it, so the latency changes too.
        for (int p = 0; p < 15; ++p)
            fresh.set(p, static_cast<float>((round + p) % 4) / 3.0f);
        const long before = allocations.load();
        fresh.processor.processBlock(stereo, midi);
        fresh.processor.processBlockBypassed(stereo, midi);
        during += allocations.load() - before;
    }
    EXPECT_EQ(during, 0);
}
} // namespace
