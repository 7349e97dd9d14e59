// The dispatcher against the engine's own setters: every parameter index reaches its own
// setting, and nothing else. The engine's suites drive the engine through this mapping, so it
// is held here against the setters written out one by one.
#include "ParameterDispatch.h"
#include "ParameterList.h"
#include "PilkProcessor.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace
{
struct Setting
{
    int index;
    float value;
    std::function<void(PilkProcessor&, float)> direct;
};

const Setting settings[] = {
    {0, 0.8f, [](PilkProcessor& e, float x) { e.setInputGain(x); }},
    {1, 0.2f, [](PilkProcessor& e, float x) { e.setThreshold(x); }},
    {2, 0.6f, [](PilkProcessor& e, float x) { e.setOutputGain(x); }},
    {3, 0.9f, [](PilkProcessor& e, float x) { e.setEqLowGain(x); }},
    {4, 0.1f, [](PilkProcessor& e, float x) { e.setEqMidGain(x); }},
    {5, 0.7f, [](PilkProcessor& e, float x) { e.setEqHighGain(x); }},
    {6, 0.0f, [](PilkProcessor& e, float x) { e.setLookahead(x); }},
    {7, 0.5f, [](PilkProcessor& e, float x) { e.bypass = x >= 0.5f; }},
    {8, 0.4f, [](PilkProcessor& e, float x) { e.setMix(x); }},
    {9, 0.0f, [](PilkProcessor& e, float x) { e.attack = x; }},
    {10, 2.0f / 3.0f, [](PilkProcessor& e, float x) { e.release = x; }},
    {11, 1.0f,
     [](PilkProcessor& e, float x)
     {
         e.ratio = x;
         e.updateBandSettings();
     }},
    {12, 1.0f, [](PilkProcessor& e, float x) { e.setMaximize(x); }},
    {13, 0.2f, [](PilkProcessor& e, float x) { e.setMakeUpGain(x); }},
    {14, 0.0f, [](PilkProcessor& e, float x) { e.brickwall = x; }},
};

// Both engines from the parameter defaults, one of them then given the value through the
// dispatcher and the other through the setter; then a second of music through both, with the
// Threshold low enough that the compressor works, Maximize off and the manual make-up high
// enough that the clip works too.
std::vector<float> render(const Setting& s, bool throughDispatcher)
{
    PilkProcessor e(44100.0f);
    ParameterDispatch dispatch;
    dispatch.applyDefaults(e);
    dispatch.apply(e, pilkparams::threshold, 0.3f);
    dispatch.apply(e, pilkparams::maximize, 0.0f);
    dispatch.apply(e, pilkparams::makeUpGain, 1.0f);
    if (throughDispatcher)
        dispatch.apply(e, s.index, s.value);
    else
        s.direct(e, s.value);
    e.resetRamps();

    auto signal = testsignal::makeMusicLike(44100, 1.0);
    const int n = static_cast<int>(signal.left.size());
    for (int start = 0; start < n; start += 512)
    {
        const int len = std::min(512, n - start);
        float* l = signal.left.data() + start;
        float* r = signal.right.data() + start;
        e.process(l, r, l, r, len);
    }
    std::vector<float> out = signal.left;
    out.insert(out.end(), signal.right.begin(), signal.right.end());
    out.push_back(static_cast<float>(e.latency()));
    return out;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(ParameterDispatch, EveryIndexReachesItsOwnSetting)
{
    const auto untouched = render({pilkparams::threshold, 0.3f, [](PilkProcessor&, float) {}}, true);
    for (const auto& s : settings)
    {
        SCOPED_TRACE(pilkparams::list[static_cast<std::size_t>(s.index)].name);
        const auto dispatched = render(s, true);
        EXPECT_TRUE(sameBits(dispatched, render(s, false)));
        // The value chosen changes the output, so the comparison above says something.
        EXPECT_FALSE(sameBits(dispatched, untouched));
    }
}

TEST(ParameterDispatch, ANonFiniteValueHandsOverTheLastFiniteOne)
{
    for (const auto& s : settings)
        for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        {
            SCOPED_TRACE(pilkparams::list[static_cast<std::size_t>(s.index)].name);
            PilkProcessor e(44100.0f);
            ParameterDispatch dispatch;
            EXPECT_EQ(dispatch.apply(e, s.index, s.value), s.value);
            EXPECT_EQ(dispatch.apply(e, s.index, bad), s.value);
        }
    // Before any finite value, the default.
    PilkProcessor e(44100.0f);
    ParameterDispatch dispatch;
    EXPECT_EQ(dispatch.apply(e, pilkparams::inputGain, std::numeric_limits<float>::quiet_NaN()), 0.35f);
}
} // namespace
