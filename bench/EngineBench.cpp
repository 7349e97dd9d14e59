// The engine's cost per stereo frame at 48 kHz in blocks of 512, with Lookahead on and off,
// on a mix-like signal and on silence. After the usual table it prints each case as time per
// stereo frame and as the share of one core that one instance needs in real time at 48 kHz.
#include "PilkProcessor.h"
#include "TestSignal.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
constexpr int rate = 48000;
constexpr int blockSize = 512;

enum class Input
{
    Music,
    Silence
};

void processEngine(benchmark::State& state, bool lookahead, Input input)
{
    PilkProcessor engine(static_cast<float>(rate));
    engine.setLookahead(lookahead ? 1.0f : 0.0f);
    engine.setThreshold(0.4f);
    engine.resetRamps();

    // Made once: the benchmark library calls this function several times while it settles on
    // an iteration count.
    static const testsignal::Stereo music = testsignal::makeMusicLike(rate, 10.0);
    static const testsignal::Stereo silence{std::vector<float>(rate * 10, 0.0f),
                                            std::vector<float>(rate * 10, 0.0f)};
    const testsignal::Stereo& source = input == Input::Music ? music : silence;
    const int total = static_cast<int>(source.left.size());
    std::vector<float> left(blockSize), right(blockSize);

    int position = 0;
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        if (position + blockSize > total)
            position = 0;
        std::copy_n(source.left.begin() + position, blockSize, left.begin());
        std::copy_n(source.right.begin() + position, blockSize, right.begin());
        engine.process(left.data(), right.data(), left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        position += blockSize;
        frames += blockSize;
    }
    state.SetItemsProcessed(frames);
}

void BM_Process_LookaheadOn_Music(benchmark::State& s)
{
    processEngine(s, true, Input::Music);
}
void BM_Process_LookaheadOff_Music(benchmark::State& s)
{
    processEngine(s, false, Input::Music);
}
void BM_Process_LookaheadOn_Silence(benchmark::State& s)
{
    processEngine(s, true, Input::Silence);
}
void BM_Process_LookaheadOff_Silence(benchmark::State& s)
{
    processEngine(s, false, Input::Silence);
}

BENCHMARK(BM_Process_LookaheadOn_Music);
BENCHMARK(BM_Process_LookaheadOff_Music);
BENCHMARK(BM_Process_LookaheadOn_Silence);
BENCHMARK(BM_Process_LookaheadOff_Silence);
} // namespace

class FrameReporter : public benchmark::ConsoleReporter
{
public:
    FrameReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                summary.push_back({run.benchmark_name(), run.GetAdjustedCPUTime() / blockSize});
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n");
        for (const auto& [name, ns] : summary)
            std::printf("%-40s %7.1f ns per stereo frame, %5.2f%% of one core at %d Hz\n", name.c_str(), ns,
                        ns * rate * 1e-9 * 100.0, rate);
    }

private:
    std::vector<std::pair<std::string, double>> summary;
};

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
