// The audio thread processes while the message thread reads the meters and draws and halves
// the histories, as the editor's timer does. Run under ThreadSanitizer (PILK_SANITIZE=thread)
// this shows the hand-over free of data races; in any build it checks that no peak is lost.
#include "EngineDriver.h"
#include "PilkProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using namespace enginetest;

TEST(EngineConcurrency, MeterReadOutsAndHistoryDecayRunBesideProcessing)
{
    PilkProcessor e(48000.0f);
    Params p = defaultParams();
    p[pilkparams::inputGain] = (1.0f - 0.01f) / 1.99f; // unity, so a fed peak reads back as itself
    applyParams(e, p);
    e.resetRamps();

    constexpr int blocks = 4000;
    constexpr int blockSize = 64;
    std::atomic<bool> done{false};

    std::thread audio(
        [&]
        {
            std::vector<float> left(blockSize), right(blockSize);
            for (int b = 0; b < blocks; ++b)
            {
                std::fill(left.begin(), left.end(), 0.0f);
                std::fill(right.begin(), right.end(), 0.0f);
                // One loud sample in block 1000, far above everything else.
                if (b == 1000)
                    left[20] = 0.9f;
                else
                    left[20] = 0.01f;
                applyParams(e, p);
                e.process(left.data(), right.data(), left.data(), right.data(), blockSize);
            }
            done.store(true);
        });

    float loudest = -200.0f;
    int readOuts = 0;
    auto readOnce = [&]
    {
        const Float4 m = e.readMeters();
        loudest = std::max(loudest, m[0]);
        float sum = 0.0f;
        for (int i = 0; i < DisplayHistory::size; ++i)
        {
            sum += std::fabs(e.inputHistory.read(i)) + std::fabs(e.compressedHistory.read(i)) +
                   std::fabs(e.outputHistory.read(i));
            e.inputHistory.halve(i);
            e.compressedHistory.halve(i);
            e.outputHistory.halve(i);
        }
        EXPECT_TRUE(std::isfinite(sum));
        ++readOuts;
    };
    while (!done.load())
        readOnce();
    audio.join();
    readOnce(); // whatever the last blocks handed over

    EXPECT_GT(readOuts, 1);
    EXPECT_NEAR(loudest, 20.0f * std::log10(0.9f), 1e-3f) << "the one loud peak reached a read-out";
}

TEST(DisplayHistory, HalvingKeepsAFreshlyWrittenEntry)
{
    DisplayHistory h;
    h.write(3, 0.8f);
    h.halve(3);
    EXPECT_EQ(h.read(3), 0.4f);
    h.halve(3);
    EXPECT_EQ(h.read(3), 0.2f);
    EXPECT_EQ(h.read(4), 0.0f);
}
} // namespace
