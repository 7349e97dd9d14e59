#pragma once

#include "AudioFile.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace vsthost
{
struct RenderSettings
{
    std::string pluginPath;
    // Parameter values handed to the plug-in before processing starts, in this order.
    std::vector<std::pair<int, float>> parameters;
    int blockSize = 512;
    // The host's own bypass (the plug-in's delay-only path), not the "Bypass" parameter.
    bool hostBypass = false;
};

struct RenderReport
{
    int latencyAfterResume = 0;
    // What the plug-in reports once it processes; the output is aligned by this many samples.
    int latency = 0;
    std::vector<float> parameterValues;
    // The engine's meter read-out in dB: input left and right, output left and right.
    std::array<float, 4> meters{};
    // Whether the engine driven alongside the plug-in produced the plug-in's output bit for
    // bit; only then are the meters the plug-in's own.
    bool metersValid = false;
};

// Renders input through the plug-in at the input's rate, one or two channels, and aligns the
// output with the input by the latency the plug-in reports, as a host's delay compensation
// would: the output has the input's length.
//
// A host cannot read the plug-in's meters, so the same engine, driven with the parameter
// values read back from the plug-in exactly as the plug-in drives its own, runs alongside on
// the same blocks; its output is compared with the plug-in's, and its meter read-out is taken
// at the end.
bool render(const RenderSettings& settings, const Audio& input, Audio& output, RenderReport& report,
            std::string& error);
} // namespace vsthost
