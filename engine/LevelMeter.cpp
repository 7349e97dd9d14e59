#include "LevelMeter.h"
#include "WideLanes.h"

#include <cstring>

namespace
{
typedef float FourFloats __attribute__((vector_size(16)));
typedef int FourInts __attribute__((vector_size(16)));
} // namespace

PILK_WIDE_LANES float LevelMeter::runPeak(float lanePeak, const float* v, int n)
{
    // Each lane keeps the largest of its own samples; a NaN fails the comparison as in raise().
    // The largest is the same whatever the order, so the lanes' peaks joined at the end are
    // the peak of one sample after the other.
    FourFloats lanes = {lanePeak, lanePeak, lanePeak, lanePeak};
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        FourFloats x;
        std::memcpy(&x, v + i, sizeof x);
        const FourFloats magnitude = (FourFloats)((FourInts)x & 0x7fffffff);
        lanes = magnitude > lanes ? magnitude : lanes;
    }
    for (int k = 0; k < 4; ++k)
        raise(lanePeak, lanes[k]);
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
