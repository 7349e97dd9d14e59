/*
 * Checks a sample delay line by feeding it known streams and comparing what comes out, and when.
 * The first tests pin the single-sample calls: the limits put on a requested delay, what clearing
 * wipes and what it keeps, and that a write without a read moves the line on just as far. The
 * parameterised block tests then use those single-sample calls as the reference: a second line
 * gets the same input one sample at a time, the outputs must match exactly, and both lines are run
 * on afterwards to compare the state they were left in.
 */
#include "DelayLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{
// Feeds 1, 2, 3, ... and returns the call at which the first sample (1) comes out.
int observedDelay(DelayLine& line, int calls)
{
    // The 1 goes in at call 0, so the index of the call that returns it is the delay itself. The
    // later inputs are 2, 3 and so on, all exact in a float, so none of them can be mistaken for
    // it.
    for (int i = 0; i < calls; ++i)
        if (line.processOne(static_cast<float>(i + 1)) == 1.0f)
            return i;
    return -1;
}

struct DelayCase
{
    int requested;
    // The delay after limiting to 0..9999, so a request of 10000 gives 9999 and one of -5 gives 0.
    int expected;
};

std::ostream& operator<<(std::ostream& os, const DelayCase& c)
{
    return os << "delay " << c.requested;
}

class DelayLineDelays : public ::testing::TestWithParam<DelayCase>
{
};

TEST_P(DelayLineDelays, ReturnsTheSampleWrittenThatManyCallsBefore)
{
    DelayLine line;
    line.clearAndSetDelay(GetParam().requested);
    // 12000 calls outlast the longest expected delay of 9999, so a -1 here means that the sample
    // never came out.
    EXPECT_EQ(observedDelay(line, 12000), GetParam().expected);
    EXPECT_EQ(line.getEffectiveDelay(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DelayLineDelays,
                         ::testing::Values(DelayCase{0, 0}, DelayCase{1, 1}, DelayCase{882, 882},
                                           DelayCase{9999, 9999}, DelayCase{10000, 9999},
                                           DelayCase{20000, 9999}, DelayCase{-5, 0}));

TEST(DelayLine, ReturnsZerosAfterClearUntilTheFirstRealSampleArrives)
{
    DelayLine line;
    line.clearAndSetDelay(50);
    // Fills the whole ring with 0.75, so a position that the second clear missed would show up as
    // 0.75 instead of zero.
    for (int i = 0; i < 3 * DelayLine::capacity; ++i)
        line.processOne(0.75f);
    line.clearAndSetDelay(50);
    // With delay 50, calls 0 to 49 reach back to before the clear. The call after the loop returns
    // the 1.0 written at call 0.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(line.processOne(1.0f), 0.0f) << "call " << i;
    EXPECT_EQ(line.processOne(1.0f), 1.0f);
}

TEST(DelayLine, SetDelayKeepsContentsAndClearKeepsDelay)
{
    DelayLine line;
    line.clearAndSetDelay(10);
    for (int i = 0; i < 100; ++i)
        line.processOne(static_cast<float>(i));
    // Sample 99 was the last written; with delay 4 the next call returns sample 96.
    line.setDelay(4);
    EXPECT_EQ(line.processOne(100.0f), 96.0f);

    line.clear();
    EXPECT_EQ(line.getDelay(), 4);
    // The delay of 4 outlives the clear, so four calls give zeros. The fifth is fed 6 and returns
    // the first of the four 5s.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(line.processOne(5.0f), 0.0f);
    EXPECT_EQ(line.processOne(6.0f), 5.0f);
}

TEST(DelayLine, WriteAdvancesLikeProcessOne)
{
    DelayLine a, b;
    a.clearAndSetDelay(7);
    b.clearAndSetDelay(7);
    // The line a alternates write and processOne while b only uses processOne. If write moved the
    // position differently, the two would drift apart by up to 12500 steps.
    for (int i = 0; i < 25000; ++i)
    {
        const float x = static_cast<float>(i % 1000);
        if (i % 2 == 0)
            a.write(x);
        else
            a.processOne(x);
        b.processOne(x);
    }
    // With delay 7 the first seven calls return the last samples of the loop above, 993 to 999,
    // and the last three return the -1 fed here.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.processOne(-1.0f), b.processOne(-1.0f));
}

// The block operations against the plain calls they stand for, from positions all round the
// ring: delays shorter and longer than the block, the largest delay, blocks of one sample and
// blocks longer than the ring. After the blocks both lines must go on alike.
struct BlockCase
{
    // The delay as requested. The table also holds -3, which has to behave like 0.
    int delay;
    int blockSize;
};

std::ostream& operator<<(std::ostream& os, const BlockCase& c)
{
    return os << "delay " << c.delay << ", blocks of " << c.blockSize;
}

class DelayLineBlocks : public ::testing::TestWithParam<BlockCase>
{
};

float sample(int i)
{
    // Runs from -498 to 498 and repeats after 997 samples. Neighbouring samples always differ, so
    // a result that is one position off cannot pass as equal.
    return static_cast<float>(i % 997) - 498.0f;
}

// The two lines must give the same results from here on.
void expectSameFromHere(DelayLine& a, DelayLine& b)
{
    // The first calls return samples that the block calls stored, as far back as the delay
    // reaches, and later ones return what is fed here. A wrong write position or a wrongly stored
    // sample therefore shows even when the block output itself was right.
    for (int i = 0; i < DelayLine::capacity + 100; ++i)
        ASSERT_EQ(a.processOne(sample(i * 3)), b.processOne(sample(i * 3))) << "call " << i << " after";
}

TEST_P(DelayLineBlocks, ProcessBlockEqualsOneCallPerSample)
{
    const BlockCase c = GetParam();
    // The start samples go in one at a time, to move both lines on before the first block. The
    // starts near the capacity make the blocks run across the end of the ring.
    for (int start : {0, 17, DelayLine::capacity - 1, DelayLine::capacity - 40})
    {
        DelayLine block, plain;
        block.clearAndSetDelay(c.delay);
        plain.clearAndSetDelay(c.delay);
        for (int i = 0; i < start; ++i)
        {
            block.processOne(sample(i + 5000));
            plain.processOne(sample(i + 5000));
        }
        // The 7 extra samples leave a last block of another length: blocks of 64 give 199 samples,
        // cut as 64, 64, 64 and 7.
        const int total = 3 * c.blockSize + 7;
        std::vector<float> in(static_cast<std::size_t>(total)), out(in.size(), -1.0f);
        for (int i = 0; i < total; ++i)
            in[static_cast<std::size_t>(i)] = sample(i);
        for (int at = 0; at < total; at += c.blockSize)
            block.processBlock(in.data() + at, out.data() + at, std::min(c.blockSize, total - at));
        for (int i = 0; i < total; ++i)
            ASSERT_EQ(out[static_cast<std::size_t>(i)], plain.processOne(in[static_cast<std::size_t>(i)]))
                << "start " << start << ", sample " << i;
        expectSameFromHere(block, plain);
    }
}

TEST_P(DelayLineBlocks, ProcessPairsEqualsTwoCallsPerSample)
{
    const BlockCase c = GetParam();
    for (int start : {0, 1, DelayLine::capacity - 1, DelayLine::capacity - 2, DelayLine::capacity - 51})
    {
        DelayLine block, plain;
        block.clearAndSetDelay(c.delay);
        plain.clearAndSetDelay(c.delay);
        for (int i = 0; i < start; ++i)
        {
            block.processOne(sample(i + 5000));
            plain.processOne(sample(i + 5000));
        }
        const int total = 3 * c.blockSize + 7;
        std::vector<float> first(static_cast<std::size_t>(total)), second(first.size()), out(first.size());
        for (int i = 0; i < total; ++i)
        {
            // The pairs are one stream dealt out in turn: first gets samples 0, 2, 4 and second
            // gets 1, 3, 5. The reference line must be fed in that same order.
            first[static_cast<std::size_t>(i)] = sample(2 * i);
            second[static_cast<std::size_t>(i)] = sample(2 * i + 1);
        }
        for (int at = 0; at < total; at += c.blockSize)
            block.processPairs(first.data() + at, second.data() + at, out.data() + at,
                               std::min(c.blockSize, total - at));
        for (int i = 0; i < total; ++i)
        {
            // The result for the first sample of a pair is dropped, as processPairs returns one
            // value per pair, that of the second. With delay 1, out[i] is thus first[i], and with
            // delay 2 it is second[i - 1].
            plain.processOne(first[static_cast<std::size_t>(i)]);
            ASSERT_EQ(out[static_cast<std::size_t>(i)], plain.processOne(second[static_cast<std::size_t>(i)]))
                << "start " << start << ", sample " << i;
        }
        expectSameFromHere(block, plain);
    }
}

// The delays sit just below, at and just above the block size (63, 64, 65), where a block starts
// or stops reading samples it wrote itself. For pairs that border lies at twice the block size,
// hence 127 to 129 as well.
INSTANTIATE_TEST_SUITE_P(Table, DelayLineBlocks,
                         ::testing::Values(BlockCase{0, 1}, BlockCase{0, 64}, BlockCase{1, 64},
                                           BlockCase{2, 5}, BlockCase{63, 64}, BlockCase{64, 64},
                                           BlockCase{65, 64}, BlockCase{127, 128}, BlockCase{129, 128},
                                           BlockCase{960, 64}, BlockCase{961, 128}, BlockCase{9998, 64},
                                           BlockCase{9999, 128}, BlockCase{-3, 64}, BlockCase{480, 12345},
                                           BlockCase{9999, 10007}));
} // namespace
