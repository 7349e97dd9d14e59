#pragma once

#include "Float4.h"

#include <atomic>
#include <cmath>

// Peak meter of one stereo point of the signal path. The audio thread feeds it every sample
// and hands its peaks over at the end of every block; the editor's timer takes them on the
// message thread.
//
// The hand-over is a lock-free maximum: the audio side raises the handed-over register with a
// compare-and-swap, the read-out swaps it back to the floor. A peak raised while a read-out
// runs therefore lands either in this read-out or in the next one, never in neither, and the
// audio side never waits for the reader.
class LevelMeter
{
public:
    // The single-precision value nearest 0.00001 (bits 0x3727C5AC): -100 dB.
    static constexpr float floor = 9.99999974737875e-06f;

    LevelMeter() { reset(); }

    LevelMeter(const LevelMeter&) = delete;
    LevelMeter& operator=(const LevelMeter&) = delete;

    // Back to the floor, with a snapshot requested. Not called while a block is processed.
    void reset();

    // Audio thread: one sample of the left and right channel into lanes 0 and 1. Lanes 2 and 3
    // would be fed 0, which never raises a peak that is at least the floor, so they are left
    // out; building a four-lane value from two scalars at every sample costs more than the
    // comparison. A NaN fails the comparison and leaves its lane's peak as it was.
    void feed(float left, float right)
    {
        raise(peak.lane[0], left);
        raise(peak.lane[1], right);
    }

    // Audio thread: n samples at once, as n calls of feed would leave the peaks.
    void feedRun(const float* left, const float* right, int n)
    {
        peak.lane[0] = runPeak(peak.lane[0], left, n);
        peak.lane[1] = runPeak(peak.lane[1], right, n);
    }

    // Audio thread, end of block: hands the block's peaks over and asks for a snapshot.
    void endBlock();

    // Message thread: when a snapshot was asked for, takes the peaks handed over since the
    // last one and lowers them to the floor. Returns the current snapshot.
    Float4 takeSnapshot();

private:
    static void raise(float& lanePeak, float v)
    {
        const float magnitude = std::fabs(v);
        if (lanePeak <= magnitude)
            lanePeak = magnitude;
    }

    // The largest of lanePeak and the magnitudes, eight samples to a step; NaNs left out as
    // feed leaves them.
    static float runPeak(float lanePeak, const float* v, int n);

    Float4 peak{floor};               // audio thread only: since the last hand-over
    std::atomic<float> handedOver[4]; // peaks waiting for the read-out
    std::atomic<float> snapshot[4];   // what the last read-out took
    std::atomic<bool> snapshotRequest{true};
};
