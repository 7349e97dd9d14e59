// What the host waits for when it creates the plug-in: the preset store's scan, which reads
// every preset file whole. A tree of 20 factory categories with 50 presets each (1,000 files),
// read from the page cache after the first round. And what the user waits for when the preset
// manager opens or Save as... is clicked: the user folder read again, here with 1,000 presets
// (meant to stay well under 50 ms).
#include "PresetStore.h"
#include "PresetTree.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace presettest;

struct ThousandPresets
{
    ThousandPresets()
    {
        for (int c = 0; c < 20; ++c)
        {
            const auto folder = juce::String(c).paddedLeft('0', 2) + "_Category " + juce::String(c);
            for (int p = 0; p < 50; ++p)
                tree.addFactory(
                    folder, juce::String(p).paddedLeft('0', 2) + "_Preset " + juce::String(p) + ".pilkpreset",
                    presetFile(0.01f * (float)p));
        }
    }

    PresetTree tree;
};

void constructStore(benchmark::State& state)
{
    static const ThousandPresets presets;
    const auto& tree = presets.tree;
    for (auto _ : state)
    {
        const PresetStore store(tree.appData);
        benchmark::DoNotOptimize(store.getUserCategoryIndex());
    }
    const PresetStore store(tree.appData);
    state.counters["presets"] = (double)(store.getCategories().size() - 1) * 50.0;
}
BENCHMARK(constructStore)->Unit(benchmark::kMillisecond);

struct ThousandUserPresets
{
    ThousandUserPresets()
    {
        for (int p = 0; p < 1000; ++p)
            tree.addUser("My Preset " + juce::String(p) + ".pilkpreset", presetFile(0.001f * (float)p));
    }

    PresetTree tree;
};

void rescanUserPresets(benchmark::State& state)
{
    static const ThousandUserPresets presets;
    PresetStore store(presets.tree.appData);
    store.selectPreset(store.getUserCategoryIndex(), 500);
    for (auto _ : state)
    {
        store.rescanUserCategory();
        benchmark::DoNotOptimize(store.getCurrentPreset().index);
    }
    state.counters["presets"] = (double)store.getCategories().back().presets.size();
}
BENCHMARK(rescanUserPresets)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
