#include "DelayLine.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
// Feeds 1, 2, 3, ... and returns the call at which the first sample (1) comes out.
int observedDelay(DelayLine& line, int calls)
{
    for (int i = 0; i < calls; ++i)
        if (line.processOne(static_cast<float>(i + 1)) == 1.0f)
            return i;
    return -1;
}

struct DelayCase
{
    int requested;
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
    for (int i = 0; i < 3 * DelayLine::capacity; ++i)
        line.processOne(0.75f);
    line.clearAndSetDelay(50);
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
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(line.processOne(5.0f), 0.0f);
    EXPECT_EQ(line.processOne(6.0f), 5.0f);
}

TEST(DelayLine, WriteAdvancesLikeProcessOne)
{
    DelayLine a, b;
    a.clearAndSetDelay(7);
    b.clearAndSetDelay(7);
    for (int i = 0; i < 25000; ++i)
    {
        const float x = static_cast<float>(i % 1000);
        if (i % 2 == 0)
            a.write(x);
        else
            a.processOne(x);
        b.processOne(x);
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.processOne(-1.0f), b.processOne(-1.0f));
}
} // namespace
