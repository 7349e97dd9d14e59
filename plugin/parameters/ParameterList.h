#pragma once

#include <array>
#include <cstddef>

// The fifteen automatable parameters, in the order in which the plug-in declares them: the
// host's parameter index, the index of the value in the state block and of the control in the
// editor are all this one. Every parameter is a normalised value from 0 to 1; its name is also
// its parameter ID. Plain C++, for the plug-in, its editor, the tools and the engine's tests.
namespace pilkparams
{
enum Index
{
    inputGain,
    threshold,
    outputGain,
    eqLowGain,
    eqMidGain,
    eqHighGain,
    lookahead,
    bypass,
    mix,
    attack,
    release,
    ratio,
    maximize,
    makeUpGain,
    brickwall,
    count
};

struct Spec
{
    const char* name;
    float defaultValue;
};

inline constexpr std::array<Spec, count> list{{
    {"Input Gain", 0.35f},
    {"Threshold", 1.0f},
    {"Output Gain", 1.0f},
    {"EQ Low Gain", 0.5f},
    {"EQ Mid Gain", 0.5f},
    {"EQ High Gain", 0.5f},
    {"Lookahead", 1.0f},
    {"Bypass", 0.0f},
    {"Mix", 1.0f},
    {"Attack", 0.5f},
    {"Release", 0.5f},
    {"Ratio", 0.5f},
    {"Maximize", 1.0f},
    {"MakeUp Gain", 0.0f},
    {"Brickwall", 1.0f},
}};

// One normalised value per parameter, in list order.
using Values = std::array<float, count>;

constexpr Values defaultValues()
{
    Values values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = list[i].defaultValue;
    return values;
}
} // namespace pilkparams
