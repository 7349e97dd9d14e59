#pragma once

#include "PilkProcessor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// Hands the fifteen normalised parameter values to the engine the way the plug-in's
// dispatcher does before every block: setters for the ramped values, direct field writes for
// the switches.
namespace enginetest
{
enum Param
{
    InputGain,
    Threshold,
    OutputGain,
    EqLow,
    EqMid,
    EqHigh,
    Lookahead,
    Bypass,
    Mix,
    Attack,
    Release,
    Ratio,
    Maximize,
    MakeUp,
    Brickwall,
    NumParams
};

using Params = std::array<float, NumParams>;

inline Params defaultParams()
{
    return {0.35f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f};
}

inline void applyParams(PilkProcessor& e, const Params& p)
{
    e.setInputGain(p[InputGain]);
    e.setThreshold(p[Threshold]);
    e.setOutputGain(p[OutputGain]);
    e.setEqLowGain(p[EqLow]);
    e.setEqMidGain(p[EqMid]);
    e.setEqHighGain(p[EqHigh]);
    e.setLookahead(p[Lookahead]);
    e.bypass = p[Bypass] >= 0.5f;
    e.setMix(p[Mix]);
    e.attack = p[Attack];
    e.release = p[Release];
    e.ratio = p[Ratio];
    e.updateBandSettings();
    e.setMaximize(p[Maximize]);
    e.setMakeUpGain(p[MakeUp]);
    e.brickwall = p[Brickwall];
}

// Parameters under which the wet path passes an impulse as one clean spike: tone control
// flattened against the band weights (1, 0.9, 1.2), no Maximize, no make-up, no clip.
inline Params transparentParams(bool lookaheadOn)
{
    Params p = defaultParams();
    p[EqLow] = 0.5f;
    p[EqMid] = 0.5f / 0.9f;
    p[EqHigh] = 0.5f / 1.2f;
    p[Maximize] = 0.0f;
    p[Brickwall] = 0.0f;
    p[Lookahead] = lookaheadOn ? 1.0f : 0.0f;
    return p;
}

struct StereoBuffer
{
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBuffer(std::size_t n) : left(n, 0.0f), right(n, 0.0f) {}
};

// Runs the engine over whole buffers in blocks, pushing the parameters before every block.
inline void runBlocks(PilkProcessor& e, const Params& p, std::vector<float>& left, std::vector<float>* right,
                      int blockSize)
{
    const int n = static_cast<int>(left.size());
    for (int start = 0; start < n; start += blockSize)
    {
        const int len = std::min(blockSize, n - start);
        applyParams(e, p);
        float* r = right != nullptr ? right->data() + start : nullptr;
        e.process(left.data() + start, r, left.data() + start, r, len);
    }
}

inline int indexOfLargestMagnitude(const std::vector<float>& v)
{
    int best = 0;
    for (int i = 1; i < static_cast<int>(v.size()); ++i)
        if (std::abs(v[i]) > std::abs(v[best]))
            best = i;
    return best;
}
} // namespace enginetest
