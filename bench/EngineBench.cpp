// The engine's cost per stereo frame at 48 kHz in blocks of 512, with Lookahead on and off,
// on a mix-like signal and on silence. The core_share counter is the part of one core that
// one instance needs to keep up in real time at 48 kHz (1.0 = a whole core).
#include "PilkProcessor.h"
#include "TestSignal.h"

#include <benchmark/benchmark.h>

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

    testsignal::Stereo source = input == Input::Music ? testsignal::makeMusicLike(rate, 10.0)
                                                      : testsignal::Stereo{std::vector<float>(rate * 10, 0.0f),
                                                                           std::vector<float>(rate * 10, 0.0f)};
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
    using benchmark::Counter;
    state.counters["ns_per_frame"] = Counter(static_cast<double>(frames) * 1e-9, Counter::kIsRate | Counter::kInvert);
    state.counters["core_share"] = Counter(static_cast<double>(frames) / rate, Counter::kIsRate | Counter::kInvert);
}

void BM_Process_LookaheadOn_Music(benchmark::State& s) { processEngine(s, true, Input::Music); }
void BM_Process_LookaheadOff_Music(benchmark::State& s) { processEngine(s, false, Input::Music); }
void BM_Process_LookaheadOn_Silence(benchmark::State& s) { processEngine(s, true, Input::Silence); }
void BM_Process_LookaheadOff_Silence(benchmark::State& s) { processEngine(s, false, Input::Silence); }

BENCHMARK(BM_Process_LookaheadOn_Music);
BENCHMARK(BM_Process_LookaheadOff_Music);
BENCHMARK(BM_Process_LookaheadOn_Silence);
BENCHMARK(BM_Process_LookaheadOff_Silence);
} // namespace

BENCHMARK_MAIN();
