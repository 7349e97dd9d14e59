#pragma once

#include <memory>

// A fixed ring of 10000 floats that returns each sample a set number of calls later. The
// compressors use it for their signal and detector paths, the engine for its dry path.
class DelayLine
{
public:
    static constexpr int capacity = 10000;

    // The whole ring is allocated here, so that no later call ever allocates.
    DelayLine();

    // Zeroes the ring and restarts it with delay d.
    void clearAndSetDelay(int d);
    void clear() { clearAndSetDelay(delay); }

    // Changes the read distance and keeps the contents, so a sample-rate change goes on
    // from what the line already holds.
    void setDelay(int d);

    float processOne(float x)
    {
        buffer[writeIndex] = x;
        const float y = buffer[readIndex];
        if (++writeIndex == capacity)
            writeIndex = 0;
        if (++readIndex == capacity)
            readIndex = 0;
        return y;
    }

    // Moves both positions on as processOne would, without the value it would return: for
    // callers that only need the line to keep its place.
    void write(float x)
    {
        buffer[writeIndex] = x;
        if (++writeIndex == capacity)
            writeIndex = 0;
        if (++readIndex == capacity)
            readIndex = 0;
    }

    // n calls of processOne over in, their results in out: the same ring, positions and
    // results, with the ring moved by block copies. in and out must not overlap.
    void processBlock(const float* in, float* out, int n);

    // n pairs of calls, processOne(first[j]) with its result unused, then
    // out[j] = processOne(second[j]): a line stepped twice per sample, of which only the second
    // step's result is wanted.
    void processPairs(const float* first, const float* second, float* out, int n);

    int getDelay() const { return delay; }

    // The distance actually read: a negative delay reads as 0, one beyond the ring as
    // capacity - 1.
    int getEffectiveDelay() const;

private:
    void placeReadIndex();

    int delay = 0;
    std::unique_ptr<float[]> buffer;
    int writeIndex = capacity - 1;
    int readIndex = capacity - 1;
};
