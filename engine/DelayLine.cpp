#include "DelayLine.h"

#include <algorithm>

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
