#pragma once

#include "VstHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vsttest
{
// The built Pilkator.so. It reads whatever presets are installed on this machine (only reads:
// no state call writes a file); the tests hold for any installed set.
inline std::unique_ptr<vsthost::Plugin> loadPlugin(const std::string& entryPoint = {})
{
    std::string error;
    auto plugin = vsthost::Plugin::load(PILK_PLUGIN_PATH, error, entryPoint);
    EXPECT_NE(plugin, nullptr) << error;
    return plugin;
}

// Loaded, at the given rate and block size, resumed.
inline std::unique_ptr<vsthost::Plugin> startPlugin(float rate, int blockSize)
{
    auto plugin = loadPlugin();
    if (plugin != nullptr)
    {
        plugin->setSampleRate(rate);
        plugin->setBlockSize(blockSize);
        plugin->resume();
    }
    return plugin;
}

struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo(std::size_t n = 0) : left(n, 0.0f), right(n, 0.0f) {}
};

// Runs in through the plug-in in blocks and returns the output.
inline Stereo processAll(vsthost::Plugin& plugin, const Stereo& in, int blockSize)
{
    Stereo out(in.left.size());
    Stereo scratch(static_cast<std::size_t>(blockSize));
    const int n = static_cast<int>(in.left.size());
    for (int start = 0; start < n; start += blockSize)
    {
        const int len = std::min(blockSize, n - start);
        std::copy(in.left.begin() + start, in.left.begin() + start + len, scratch.left.begin());
        std::copy(in.right.begin() + start, in.right.begin() + start + len, scratch.right.begin());
        float* inputs[2] = {scratch.left.data(), scratch.right.data()};
        float* outputs[2] = {out.left.data() + start, out.right.data() + start};
        plugin.process(inputs, outputs, len);
    }
    return out;
}
} // namespace vsttest
