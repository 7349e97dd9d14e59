#pragma once

#include <atomic>

// One ring of 512 display entries, written sample by sample on the audio thread and read and
// decayed by the editor on the message thread. Each entry is its own relaxed atomic: the two
// sides never wait for each other, and a drawing may see an entry at its old or its new value,
// which the picture does not mind.
class DisplayHistory
{
public:
    static constexpr int size = 512;

    DisplayHistory()
    {
        for (auto& e : entries)
            e.store(0.0f, std::memory_order_relaxed);
    }

    DisplayHistory(const DisplayHistory&) = delete;
    DisplayHistory& operator=(const DisplayHistory&) = delete;

    float read(int i) const { return entries[i].load(std::memory_order_relaxed); }
    void write(int i, float v) { entries[i].store(v, std::memory_order_relaxed); }

    // Halves entry i unless the audio thread has just replaced it: a fresh value is kept
    // whole for the next drawing instead of being halved before anyone saw it.
    void halve(int i)
    {
        float old = entries[i].load(std::memory_order_relaxed);
        entries[i].compare_exchange_strong(old, old * 0.5f, std::memory_order_relaxed);
    }

private:
    std::atomic<float> entries[size];
};
