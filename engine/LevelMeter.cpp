#include "LevelMeter.h"
#include "WideLanes.h"

#include <cstring>

namespace
{
typedef float EightFloats __attribute__((vector_size(32)));
typedef int EightInts __attribute__((vector_size(32)));
} // namespace

PILK_WIDE_LANES float LevelMeter::runPeak(float lanePeak, const float* v, int n)
{
    // Each lane keeps the largest of its own samples; a NaN fails the comparison as in raise().
    // The largest is the same whatever the order, so the lanes' peaks joined at the end are
    // the peak of one sample after the other.
    EightFloats lanes = {lanePeak, lanePeak, lanePeak, lanePeak, lanePeak, lanePeak, lanePeak, lanePeak};
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        EightFloats x;
        std::memcpy(&x, v + i, sizeof x);
        const EightFloats magnitude = (EightFloats)((EightInts)x & 0x7fffffff);
        lanes = magnitude > lanes ? magnitude : lanes;
    }
    // Halves folded onto each other: no lane holds a NaN, so the larger of two is the same
    // either way round.
    typedef float FourFloats __attribute__((vector_size(16)));
    const FourFloats low4 = __builtin_shufflevector(lanes, lanes, 0, 1, 2, 3);
    const FourFloats high4 = __builtin_shufflevector(lanes, lanes, 4, 5, 6, 7);
    const FourFloats four = high4 > low4 ? high4 : low4;
    const FourFloats two = __builtin_shufflevector(four, four, 2, 3, 2, 3);
    const FourFloats folded = two > four ? two : four;
    raise(lanePeak, folded[0] > folded[1] ? folded[0] : folded[1]);
    for (; i < n; ++i)
        raise(lanePeak, v[i]);
    return lanePeak;
}

void LevelMeter::reset()
{
    peak = Float4(floor);
    for (int k = 0; k < 4; ++k)
    {
        handedOver[k].store(floor, std::memory_order_relaxed);
        snapshot[k].store(floor, std::memory_order_relaxed);
    }
    snapshotRequest.store(true, std::memory_order_release);
}

void LevelMeter::endBlock()
{
    for (int k = 0; k < 4; ++k)
    {
        const float p = peak[k];
        float current = handedOver[k].load(std::memory_order_relaxed);
        // Retries only when the read-out swapped the register in between, which it does once
        // per timer tick: the loop is bounded and never waits for the other thread.
        while (current < p && !handedOver[k].compare_exchange_weak(current, p, std::memory_order_relaxed))
        {
        }
    }
    peak = Float4(floor);
    snapshotRequest.store(true, std::memory_order_release);
}

Float4 LevelMeter::takeSnapshot()
{
    Float4 result;
    if (snapshotRequest.exchange(false, std::memory_order_acq_rel))
    {
        for (int k = 0; k < 4; ++k)
        {
            result[k] = handedOver[k].exchange(floor, std::memory_order_relaxed);
            snapshot[k].store(result[k], std::memory_order_relaxed);
        }
        return result;
    }
    for (int k = 0; k < 4; ++k)
        result[k] = snapshot[k].load(std::memory_order_relaxed);
    return result;
}
