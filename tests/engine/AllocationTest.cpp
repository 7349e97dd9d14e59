// Counts heap allocations with a replaced global operator new: once built, the engine must
// never allocate, whatever the audio thread or prepareToPlay asks of it.
#include "PilkProcessor.h"

#include <gtest/gtest.h>

#include <vector>

#include "CountingAllocator.h"

using countingallocator::allocations;

namespace
{
TEST(EngineAllocation, NothingAllocatesAfterConstruction)
{
    // Built before the first count is read, so the test's own buffers stay out of the figures.
    std::vector<float> left(4096, 0.25f), right(4096, -0.25f);
    const long beforeConstruction = allocations.load();
    auto* engine = new PilkProcessor(44100.0f);
    ASSERT_GT(allocations.load(), beforeConstruction) << "the counter sees the engine's own buffers";

    // Read after the assertion, so that nothing the assertion allocates is held against the
    // engine.
    const long before = allocations.load();
    // The settings take the values 0, 0.4 and 0.8, and the rate goes from 44100 to 96000 and back,
    // so the buffers taken at construction must serve both rates.
    for (int round = 0; round < 3; ++round)
    {
        const float v = round * 0.4f;
        engine->setInputGain(v);
        engine->setThreshold(v);
        engine->setOutputGain(v);
        engine->setEqLowGain(v);
        engine->setEqMidGain(v);
        engine->setEqHighGain(v);
        engine->setLookahead(v);
        engine->setMix(v);
        engine->setMaximize(v);
        engine->setMakeUpGain(v);
        engine->ratio = v;
        engine->updateBandSettings();
        engine->setSampleRate(round == 1 ? 96000.0f : 44100.0f);
        engine->resetRamps();
        engine->process(left.data(), right.data(), left.data(), right.data(), 4096);
        // Null right-hand pointers run the engine on one channel.
        engine->process(left.data(), nullptr, left.data(), nullptr, 4096);
        engine->processDelayOnly(left.data(), right.data(), left.data(), right.data(), 4096);
        engine->readMeters();
        engine->inputHistory.halve(0);
    }
    // The count is compared before the engine is deleted, so only the calls in the loop are
    // covered.
    EXPECT_EQ(allocations.load(), before);
    delete engine;
}
} // namespace
