#pragma once

#include "ParameterDispatch.h"
#include "ParameterList.h"
#include "PilkProcessor.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Drives the engine by the plug-in's own parameter rules: the values of its parameter list,
// handed over through its dispatcher's mapping before every block. The values go in as they
// are, NaN or not: these tests are the engine's, and hand it values that the plug-in's
// dispatcher would keep from it.
namespace enginetest
{
using Params = pilkparams::Values;

inline Params defaultParams()
{
    return pilkparams::defaultValues();
}

inline void applyParams(PilkProcessor& e, const Params& p)
{
    for (int i = 0; i < pilkparams::count; ++i)
        ParameterDispatch::applyAsIs(e, i, p[static_cast<std::size_t>(i)]);
}

// Parameters under which the wet path passes an impulse as one clean spike: tone control
// flattened against the band weights (1, 0.9, 1.2), no Maximize, no make-up, no clip.
inline Params transparentParams(bool lookaheadOn)
{
    Params p = defaultParams();
    p[pilkparams::eqLowGain] = 0.5f;
    p[pilkparams::eqMidGain] = 0.5f / 0.9f;
    p[pilkparams::eqHighGain] = 0.5f / 1.2f;
    p[pilkparams::maximize] = 0.0f;
    p[pilkparams::brickwall] = 0.0f;
    p[pilkparams::lookahead] = lookaheadOn ? 1.0f : 0.0f;
    return p;
}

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
