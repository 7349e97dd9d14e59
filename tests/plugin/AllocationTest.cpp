// Counts heap allocations with a replaced global operator new and, since the framework's own
// containers allocate with malloc, with glibc's malloc family wrapped as well: the processor's
// audio callbacks must never allocate, whatever the parameters do between blocks.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CountingAllocator.h"

using countingallocator::allocations;

extern "C"
{
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* p, std::size_t size);
    void* __libc_memalign(std::size_t alignment, std::size_t size);

    void* malloc(std::size_t size)
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size)
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, std::size_t size)
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_realloc(p, size);
    }
    void* aligned_alloc(std::size_t alignment, std::size_t size)
    {
        allocations.fetch_add(1, std::memory_order_relaxed);
        return __libc_memalign(alignment, size);
    }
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

    const long beforeProbe = allocations.load();
    juce::HeapBlock<float> probe(16);
    ASSERT_GT(allocations.load(), beforeProbe) << "the counter sees the framework's allocations";

    long during = 0;
    for (int round = 0; round < 4; ++round)
    {
        // Every parameter moves, Lookahead with it, so the latency changes too.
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
