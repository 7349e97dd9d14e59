#include "DelayLine.h"
#include "WideLanes.h"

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

namespace
{
typedef float EightFloats __attribute__((vector_size(32)));

// A short copy without a call: the runs are too short for memcpy's set-up to pay.
inline void copyFloats(float* __restrict to, const float* __restrict from, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
    {
        EightFloats v;
        std::memcpy(&v, from + i, sizeof v);
        std::memcpy(to + i, &v, sizeof v);
    }
    for (; i < n; ++i)
        to[i] = from[i];
}
} // namespace

PILK_WIDE_LANES void DelayLine::processBlock(const float* in, float* out, int n)
{
    if (n <= 0)
        return;
    const int d = getEffectiveDelay();
    float* ring = buffer.get();

    // Results from before the block: the d entries behind the write position, read before
    // anything of this block is written over them.
    const int fromRing = std::min(d, n);
    const int firstPart = std::min(fromRing, capacity - readIndex);
    copyFloats(out, ring + readIndex, firstPart);
    copyFloats(out + firstPart, ring, fromRing - firstPart);
    // Results from inside the block: its own input, d samples later.
    copyFloats(out + fromRing, in, n - fromRing);

    // Only the last capacity inputs survive in the ring.
    const int kept = std::min(n, capacity);
    int position = writeIndex + (n - kept) % capacity;
    if (position >= capacity)
        position -= capacity;
    const float* source = in + (n - kept);
    const int untilEnd = std::min(kept, capacity - position);
    copyFloats(ring + position, source, untilEnd);
    copyFloats(ring, source + untilEnd, kept - untilEnd);

    const int advance = n % capacity;
    writeIndex = writeIndex + advance < capacity ? writeIndex + advance : writeIndex + advance - capacity;
    readIndex = readIndex + advance < capacity ? readIndex + advance : readIndex + advance - capacity;
}

PILK_WIDE_LANES void DelayLine::processPairs(const float* first, const float* second, float* out, int n)
{
    float* ring = buffer.get();
    const int d = getEffectiveDelay();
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
        if (d >= 2 * run)
        {
            // The run reads only entries from before it: all reads first, then all writes.
            const float* __restrict from = r;
            float* __restrict to = out + j;
            for (int k = 0; k < run; ++k)
                to[k] = from[2 * k];
            float* __restrict into = w;
            for (int k = 0; k < run; ++k)
            {
                into[2 * k] = first[j + k];
                into[2 * k + 1] = second[j + k];
            }
        }
        else
        {
            // Each sample's reads come after its writes, as in processOne: a short delay
            // reads what this very sample wrote.
            for (int k = 0; k < run; ++k)
            {
                w[2 * k] = first[j + k];
                w[2 * k + 1] = second[j + k];
                out[j + k] = r[2 * k];
            }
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
