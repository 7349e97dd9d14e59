#include "DelayLine.h"

#include <algorithm>
#include <cstring>

DelayLine::DelayLine() : buffer(new float[capacity]()) {}

void DelayLine::clearAndSetDelay(int d)
{
    std::fill(buffer.get(), buffer.get() + capacity, 0.0f);
    delay = d;
    writeIndex = capacity - 1;
    placeReadIndex();
}

void DelayLine::setDelay(int d)
{
    delay = d;
    placeReadIndex();
}

int DelayLine::getEffectiveDelay() const
{
    return std::min(std::max(delay, 0), capacity - 1);
}

void DelayLine::placeReadIndex()
{
    readIndex = writeIndex - getEffectiveDelay();
    if (readIndex < 0)
        readIndex += capacity;
}

void DelayLine::processBlock(const float* in, float* out, int n)
{
    if (n <= 0)
        return;
    const int d = getEffectiveDelay();
    float* ring = buffer.get();

    // Results from before the block: the d entries behind the write position, read before
    // anything of this block is written over them.
    const int fromRing = std::min(d, n);
    const int firstPart = std::min(fromRing, capacity - readIndex);
    std::memcpy(out, ring + readIndex, sizeof(float) * static_cast<std::size_t>(firstPart));
    std::memcpy(out + firstPart, ring, sizeof(float) * static_cast<std::size_t>(fromRing - firstPart));
    // Results from inside the block: its own input, d samples later.
    std::memcpy(out + fromRing, in, sizeof(float) * static_cast<std::size_t>(n - fromRing));

    // Only the last capacity inputs survive in the ring.
    const int kept = std::min(n, capacity);
    const int position = (writeIndex + (n - kept)) % capacity;
    const float* source = in + (n - kept);
    const int untilEnd = std::min(kept, capacity - position);
    std::memcpy(ring + position, source, sizeof(float) * static_cast<std::size_t>(untilEnd));
    std::memcpy(ring, source + untilEnd, sizeof(float) * static_cast<std::size_t>(kept - untilEnd));

    writeIndex = (writeIndex + n % capacity) % capacity;
    readIndex = (readIndex + n % capacity) % capacity;
}

void DelayLine::processPairs(const float* first, const float* second, float* out, int n)
{
    float* ring = buffer.get();
    int j = 0;
    while (j < n)
    {
        // Samples whose two writes and two reads all lie before the end of the ring.
        const int room = std::min(capacity - writeIndex, capacity - readIndex) / 2;
        const int run = std::min(room, n - j);
        if (run == 0)
        {
            // A pair that straddles the end of the ring.
            write(first[j]);
            out[j] = processOne(second[j]);
            ++j;
            continue;
        }
        float* w = ring + writeIndex;
        const float* r = ring + readIndex + 1;
        // Each sample's reads come after its writes, as in processOne: a short delay reads
        // what this very sample wrote.
        for (int k = 0; k < run; ++k)
        {
            w[2 * k] = first[j + k];
            w[2 * k + 1] = second[j + k];
            out[j + k] = r[2 * k];
        }
        writeIndex += 2 * run;
        readIndex += 2 * run;
        if (writeIndex == capacity)
            writeIndex = 0;
        if (readIndex == capacity)
            readIndex = 0;
        j += run;
    }
}
