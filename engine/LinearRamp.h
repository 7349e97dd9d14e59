#pragma once

// Glides one parameter to a new value over 256 samples (a count, not a time).
struct LinearRamp
{
    static constexpr int length = 256;

    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int countdown = 0;

    // An unchanged target leaves the ramp alone, so handing the same value over at every
    // block never restarts it. A NaN never equals anything and always restarts.
    void setTarget(float v)
    {
        if (v == target)
            return;
        target = v;
        step = (v - current) * 0.00390625f;
        countdown = length;
    }

    float nextValue()
    {
        if (countdown > 0)
        {
            current = current + step;
            --countdown;
            return current;
        }
        return target;
    }

    // n values as n calls of nextValue give them. True when the ramp rested throughout: every
    // value is then the target.
    bool fill(float* values, int n)
    {
        // Locals, which the stores into values cannot reach.
        const bool resting = countdown <= 0;
        const int counted = countdown > 0 ? (countdown < n ? countdown : n) : 0;
        float value = current;
        for (int i = 0; i < counted; ++i)
        {
            value = value + step;
            values[i] = value;
        }
        current = value;
        countdown -= counted;
        const float rest = target;
        for (int i = counted; i < n; ++i)
            values[i] = rest;
        return resting;
    }

    void jumpToTarget()
    {
        current = target;
        step = 0.0f;
        countdown = 0;
    }

    void restOn(float v)
    {
        target = v;
        jumpToTarget();
    }
};
