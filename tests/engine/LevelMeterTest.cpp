/*
 * Checks the peak meters, both through the engine and as a bare LevelMeter. Audio blocks collect
 * the largest magnitude per channel, and a read-out takes the peaks and starts afresh. Lanes 0 and
 * 1 are the left and right input, lanes 2 and 3 the left and right output. The engine's read-out
 * is in decibels, while a snapshot taken from the meter itself holds plain magnitudes. The flag
 * newData links the two sides: a block sets it and a read-out clears it.
 */
#include "PilkProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr float silenceDb = -100.0f;
constexpr float dbTolerance = 1e-3f;

// The engine at rest with the input gain at unity, so that what is fed reaches the input
// meter unchanged (3 samples late through the splitter).
class Meters : public ::testing::Test
{
protected:
    Meters() : engine(44100.0f)
    {
        // Solves 0.01 + 1.99 * v = 1 for the normalised value v, about 0.4975.
        engine.setInputGain((1.0f - 0.01f) / 1.99f);
        // Without this the gain would still be gliding to unity during the first blocks and the
        // peaks would read wrong.
        engine.resetRamps();
    }

    // Takes the buffers by value because the engine writes its output over them. A test can then
    // feed the same vectors again, as the accumulation test does with a and b.
    void run(std::vector<float> left, std::vector<float> right)
    {
        engine.process(left.data(), right.data(), left.data(), right.data(), static_cast<int>(left.size()));
    }

    void runSilence(int n) { run(std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)); }

    void expectAll(const Float4& r, float db)
    {
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(r[k], db, dbTolerance) << "lane " << k;
    }

    PilkProcessor engine;
};

TEST_F(Meters, ReadOutWithoutABlockReturnsSilenceAndKeepsThePeaks)
{
    expectAll(engine.readMeters(), silenceDb);

    std::vector<float> left(64, 0.0f);
    left[10] = 0.5f;
    run(left, std::vector<float>(64, 0.0f));
    // A second read-out without another block returns -100; the peak waits in the register
    // only until the read-out that takes it, which was the first.
    const Float4 first = engine.readMeters();
    EXPECT_NEAR(first[0], -6.0206f, dbTolerance);
    EXPECT_NEAR(first[1], silenceDb, dbTolerance);
    expectAll(engine.readMeters(), silenceDb);

    runSilence(64);
    expectAll(engine.readMeters(), silenceDb);
}

TEST_F(Meters, PeaksAccumulateOverBlocksUntilTheReadOut)
{
    std::vector<float> a(64, 0.0f), b(64, 0.0f);
    a[5] = 0.25f;
    b[7] = -0.5f;
    // Left gets 0.25 and then 0.5 in magnitude, right gets them the other way round. Both read
    // -6.02 dB only if the larger peak survives whichever block it came in, and if the sign is
    // dropped.
    run(a, b);
    run(b, a);
    runSilence(1024); // the output lags 444 samples behind with Lookahead on
    const Float4 r = engine.readMeters();
    EXPECT_NEAR(r[0], -6.0206f, dbTolerance);
    EXPECT_NEAR(r[1], -6.0206f, dbTolerance);
    EXPECT_GT(r[2], -100.0f + 1.0f) << "the output meter saw the processed peaks";
}

TEST_F(Meters, EmptyBlockMakesTheReadOutTakeASnapshotOfTheFloor)
{
    // With zero samples the null buffers are not read, yet the block still counts as new data.
    engine.process(nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE(engine.newData.load());
    expectAll(engine.readMeters(), silenceDb);
    EXPECT_FALSE(engine.newData.load());
}

TEST_F(Meters, DelayOnlyPathLeavesTheMetersAlone)
{
    std::vector<float> loud(256, 0.9f);
    engine.processDelayOnly(loud.data(), loud.data(), loud.data(), loud.data(), 256);
    EXPECT_FALSE(engine.newData.load());
    expectAll(engine.readMeters(), silenceDb);
}

TEST_F(Meters, NaNFedToAMeterLeavesItsPeak)
{
    LevelMeter meter;
    meter.feed(0.5f, -0.25f);
    // The NaN must not replace the 0.5 on the left, and 0.125 is below the 0.25 already held on
    // the right.
    meter.feed(std::numeric_limits<float>::quiet_NaN(), 0.125f);
    meter.endBlock();
    const Float4 s = meter.takeSnapshot();
    EXPECT_EQ(s[0], 0.5f);
    EXPECT_EQ(s[1], 0.25f);
    // Only the input pair was fed, so the output lane stays at the floor.
    EXPECT_EQ(s[2], LevelMeter::floor);
}

TEST_F(Meters, NewSampleRateLosesThePeaksCollectedBefore)
{
    std::vector<float> left(64, 0.7f);
    run(left, left);
    // The flag from the block before stays set, so the next read-out does take a snapshot, but of
    // peaks that have been put back to the floor.
    EXPECT_TRUE(engine.setSampleRate(48000.0f));
    EXPECT_TRUE(engine.newData.load()) << "a rate change leaves newData alone";
    expectAll(engine.readMeters(), silenceDb);
}

TEST_F(Meters, OutputMeterReadsTheFinalOutputIncludingTheMix)
{
    // Mix 0: the output is the dry path, so the output meter shows the input level.
    engine.setMix(0.0f);
    // With lookahead on, the output would lag 444 samples and the peak would not come out within
    // this block of 64.
    engine.setLookahead(0.0f);
    engine.resetRamps();
    std::vector<float> left(64, 0.0f);
    left[0] = 0.5f;
    run(left, std::vector<float>(64, 0.0f));
    const Float4 r = engine.readMeters();
    EXPECT_NEAR(r[2], -6.0206f, dbTolerance);
    EXPECT_NEAR(r[3], silenceDb, dbTolerance);
}

TEST(LevelMeter, FeedRunLeavesThePeaksOfOneFeedPerSample)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.25f, -0.5f, nan, 1e-40f, -0.0f, 0.75f, -inf, 0.125f, -2.0f, nan, 3.0f};
    // The lengths lie at and around multiples of four and up to just past 64, where a run handled
    // in groups would have samples left over.
    for (int n : {0, 1, 3, 4, 5, 8, 9, 64, 65})
        for (int shift = 0; shift < 11; ++shift)
        {
            std::vector<float> left(static_cast<std::size_t>(n)), right(left.size());
            for (int i = 0; i < n; ++i)
            {
                // Loudest left early, loudest right late, infinity only on some runs.
                const float v = values[(i + shift) % 11];
                // An infinite peak would hide all others, so shifts 0, 3, 6 and 9 put 0.3 in its
                // place. The finite values then decide the left peak.
                left[static_cast<std::size_t>(i)] = (shift % 3 == 0 && std::isinf(v)) ? 0.3f : v * 0.1f;
                right[static_cast<std::size_t>(i)] = values[(n - i + shift) % 11];
            }
            LevelMeter run, plain;
            run.feedRun(left.data(), right.data(), n);
            for (int i = 0; i < n; ++i)
                plain.feed(left[static_cast<std::size_t>(i)], right[static_cast<std::size_t>(i)]);
            // Both meters need endBlock before takeSnapshot, which hands over the peaks of
            // finished blocks.
            run.endBlock();
            plain.endBlock();
            const Float4 a = run.takeSnapshot();
            const Float4 b = plain.takeSnapshot();
            EXPECT_EQ(a[0], b[0]) << n << " samples, shift " << shift;
            EXPECT_EQ(a[1], b[1]) << n << " samples, shift " << shift;
        }
}
} // namespace
