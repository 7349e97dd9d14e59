// pilkator-peer-bench PLUGIN.so [--param "Name=value"]... [--seconds S] [--rate R] [--block N]
//                    [--passes N] [--list]
//
// Runs one VST 2.4 plug-in through our host over the generated music-like test signal (60 s at
// 48 kHz, stereo, blocks of 512 by default) and prints the best thread CPU time of the passes,
// in milliseconds per audio second. The processing of each pass runs inside
// pilk_bench_process_pass, the function that tools/bench-peers.sh has callgrind count.
// --list prints the plug-in's parameters and their shown values instead.
#include "TestSignal.h"
#include "VstHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace
{
const char* const usage =
    "usage: pilkator-peer-bench PLUGIN.so [--param \"Name=value\"]... [--seconds S] [--rate R] [--block N]\n"
    "                          [--passes N] [--list]\n";

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool parsePositive(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value) && value > 0.0;
}
} // namespace

// One pass over the whole signal in blocks, as a host's audio thread runs it. Not inlined, so
// that callgrind can count exactly this.
extern "C" __attribute__((noinline)) void pilk_bench_process_pass(vsthost::Plugin* plugin, const float* left,
                                                                  const float* right, float* outLeft,
                                                                  float* outRight, int frames, int blockSize)
{
    for (int start = 0; start < frames; start += blockSize)
    {
        const int n = std::min(blockSize, frames - start);
        float* in[2] = {const_cast<float*>(left + start), const_cast<float*>(right + start)};
        float* out[2] = {outLeft + start, outRight + start};
        plugin->process(in, out, n);
    }
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string path = argv[1];
    std::vector<std::pair<std::string, float>> assignments;
    double seconds = 60.0, rate = 48000.0, block = 512.0, passes = 5.0;
    bool list = false;
    for (int i = 2; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list")
            list = true;
        else if (arg == "--param" && hasValue)
        {
            std::string name;
            float value = 0.0f;
            if (!vsthost::parseParameterAssignment(argv[++i], name, value))
            {
                std::fprintf(stderr, "--param wants \"Name=value\" with a value from 0 to 1\n");
                return 2;
            }
            assignments.emplace_back(name, value);
        }
        else if ((arg == "--seconds" && hasValue && parsePositive(argv[i + 1], seconds)) ||
                 (arg == "--rate" && hasValue && parsePositive(argv[i + 1], rate)) ||
                 (arg == "--block" && hasValue && parsePositive(argv[i + 1], block)) ||
                 (arg == "--passes" && hasValue && parsePositive(argv[i + 1], passes)))
            ++i;
        else
        {
            std::fputs(usage, stderr);
            return 2;
        }
    }

    std::string error;
    auto plugin = vsthost::Plugin::load(path, error);
    if (plugin == nullptr)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int blockSize = static_cast<int>(block);
    plugin->setSampleRate(static_cast<float>(rate));
    plugin->setBlockSize(blockSize);
    if (!plugin->setChannels(2) && plugin->effect().numInputs < 2)
    {
        std::fprintf(stderr, "%s takes no stereo input\n", path.c_str());
        return 1;
    }
    for (const auto& [name, value] : assignments)
    {
        const int index = plugin->parameterIndex(name);
        if (index < 0)
        {
            std::fprintf(stderr, "%s has no parameter \"%s\" (--list shows them)\n", path.c_str(),
                         name.c_str());
            return 1;
        }
        plugin->setParameter(index, value);
    }
    plugin->resume();

    if (list)
    {
        char display[256];
        for (int i = 0; i < plugin->numParameters(); ++i)
        {
            std::memset(display, 0, sizeof display);
            plugin->dispatch(effGetParamDisplay, i, 0, display);
            std::printf("%3d  %-32s %8.4f  %s\n", i, plugin->parameterName(i).c_str(),
                        plugin->getParameter(i), display);
        }
        return 0;
    }

    const testsignal::Stereo signal = testsignal::makeMusicLike(static_cast<int>(rate), seconds);
    const int frames = static_cast<int>(signal.left.size());
    std::vector<float> outLeft(signal.left.size()), outRight(signal.right.size());
    double best = 1e300;
    for (int pass = 0; pass < static_cast<int>(passes); ++pass)
    {
        const double start = threadSeconds();
        pilk_bench_process_pass(plugin.get(), signal.left.data(), signal.right.data(), outLeft.data(),
                                outRight.data(), frames, blockSize);
        best = std::min(best, threadSeconds() - start);
    }
    plugin->suspend();
    std::printf("%.4f ms CPU per audio second\n", best * 1000.0 / seconds);
    return 0;
}
