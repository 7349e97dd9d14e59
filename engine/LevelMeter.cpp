#include "LevelMeter.h"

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
