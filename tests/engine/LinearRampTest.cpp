/*
 * Checks the ramp that smooths parameter changes. A new target starts a glide of 256 equal steps
 * from the present value, counted down by countdown, and at zero the ramp rests and yields the
 * target itself. The tests cover restarts, jumps and NaN, then hold the block-wise fill against
 * one nextValue call per sample.
 */
#include "LinearRamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
TEST(LinearRamp, GlidesToTheTargetIn256Samples)
{
    LinearRamp r;
    r.restOn(0.0f);
    r.setTarget(1.0f);
    // 1 / 256, which a float holds exactly, so after 255 steps the value is 255/256 and still
    // below 1.
    EXPECT_EQ(r.step, 0.00390625f);
    float v = 0.0f;
    for (int i = 0; i < 255; ++i)
    {
        v = r.nextValue();
        ASSERT_LT(v, 1.0f);
    }
    EXPECT_EQ(r.nextValue(), 1.0f); // 256 exact additions of 2^-8
    EXPECT_EQ(r.countdown, 0);
    EXPECT_EQ(r.nextValue(), 1.0f);
}

TEST(LinearRamp, RestingRampYieldsItsTargetEvenWhenCurrentDrifted)
{
    LinearRamp r;
    r.restOn(0.0f);
    r.setTarget(0.7f);
    for (int i = 0; i < 256; ++i)
        r.nextValue();
    // current holds the sum of 256 rounded steps, the output is the target itself.
    EXPECT_EQ(r.nextValue(), 0.7f);
    EXPECT_EQ(r.target, 0.7f);
}

TEST(LinearRamp, SameTargetNeitherRestartsNorStartsARamp)
{
    LinearRamp r;
    r.restOn(0.2f);
    r.setTarget(0.2f);
    EXPECT_EQ(r.countdown, 0);

    r.setTarget(0.6f);
    for (int i = 0; i < 100; ++i)
        r.nextValue();
    r.setTarget(0.6f);
    // 256 - 100 = 156 steps remain, so setting the same target again did not restart the glide.
    EXPECT_EQ(r.countdown, 156);
}

TEST(LinearRamp, NewTargetMidRampStartsAFreshRampFromTheValueSoFar)
{
    LinearRamp r;
    r.restOn(0.0f);
    r.setTarget(1.0f);
    for (int i = 0; i < 128; ++i)
        r.nextValue();
    const float sofar = r.current;
    r.setTarget(0.0f);
    EXPECT_EQ(r.countdown, 256);
    // Halfway up, sofar is 0.5, so the new step is -0.5 / 256 = -0.001953125.
    EXPECT_EQ(r.step, (0.0f - sofar) * 0.00390625f);
    EXPECT_FLOAT_EQ(r.nextValue(), sofar + r.step);
}

TEST(LinearRamp, NaNAlwaysCountsAsANewTarget)
{
    LinearRamp r;
    r.restOn(0.5f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    r.setTarget(nan);
    EXPECT_EQ(r.countdown, 256);
    for (int i = 0; i < 10; ++i)
        r.nextValue();
    r.setTarget(nan);
    // NaN is unequal even to itself, so the second call restarts a countdown that had fallen to
    // 246.
    EXPECT_EQ(r.countdown, 256);
}

TEST(LinearRamp, JumpToTargetEndsTheRamp)
{
    LinearRamp r;
    r.restOn(0.0f);
    r.setTarget(0.3f);
    r.nextValue();
    r.jumpToTarget();
    EXPECT_EQ(r.current, 0.3f);
    EXPECT_EQ(r.step, 0.0f);
    EXPECT_EQ(r.countdown, 0);
    EXPECT_EQ(r.nextValue(), 0.3f);
}

TEST(LinearRamp, FillGivesTheValuesOfOneCallPerSample)
{
    // 255 stops one step short of the end of the glide, 256 meets it, and 300 has it fall inside a
    // run, with 44 resting samples after it.
    for (int runLength : {1, 5, 64, 255, 256, 300})
    {
        LinearRamp filled, plain;
        for (LinearRamp* r : {&filled, &plain})
        {
            r->restOn(0.1f);
            r->setTarget(0.7f);
        }
        std::vector<float> values(static_cast<std::size_t>(runLength));
        for (int round = 0; round < 4; ++round)
        {
            const bool wasResting = plain.countdown == 0;
            // fill returns true only if the ramp was at rest before the call. With runs of 256,
            // round 0 gives false and round 1 gives true.
            EXPECT_EQ(filled.fill(values.data(), runLength), wasResting) << "run " << runLength;
            for (int i = 0; i < runLength; ++i)
                ASSERT_EQ(values[static_cast<std::size_t>(i)], plain.nextValue())
                    << "run " << runLength << ", round " << round << ", sample " << i;
            EXPECT_EQ(filled.current, plain.current);
            EXPECT_EQ(filled.countdown, plain.countdown);
            // Runs of 64 meet this new target halfway through the glide, with 128 steps left,
            // while runs of 256 and 300 meet it at rest.
            if (round == 1)
                for (LinearRamp* r : {&filled, &plain})
                    r->setTarget(-0.25f);
        }
    }
}
} // namespace
