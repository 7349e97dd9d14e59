/*
 * Checks the four-lane float type and its logarithm, decibel and exponential functions against the
 * double-precision standard library and against hand-picked edge values. Accuracy is swept over a
 * wide range in one lane, while the edge cases put a different input in each lane, so that a
 * mix-up between lanes shows too.
 */
#include "Float4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Lets a test tell -0 from 0, which compare equal, and match a NaN, which compares unequal even to
// itself.
std::uint32_t bitsOf(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

TEST(Float4Log, StaysWithinTwoUlpOfTheTrueLogarithm)
{
    // Growing by a factor keeps the steps even on a logarithmic scale, about 2030 of them over
    // twelve decades.
    for (float x = 1e-6f; x < 1e6f; x *= 1.0137f)
    {
        const float got = float4Log(Float4(x))[0];
        const double want = std::log(static_cast<double>(x));
        const float w = std::fabs(static_cast<float>(want));
        // The gap to the next float above the result, doubled. For a logarithm between 8 and 16
        // that is about 1.9e-6.
        const float twoUlp = 2.0f * (std::nextafter(w, INFINITY) - w);
        // Near x = 1 the result is tiny and the error absolute rather than relative.
        ASSERT_NEAR(got, want, std::max(twoUlp, 1.2e-7f)) << "x = " << x;
    }
}

TEST(Float4Log, IsExactAtOneAndAtPowersOfTwo)
{
    const Float4 r = float4Log(Float4(1.0f, 2.0f, 0.5f, 1024.0f));
    EXPECT_EQ(r[0], 0.0f);
    EXPECT_FLOAT_EQ(r[1], 0.6931472f);
    EXPECT_FLOAT_EQ(r[2], -0.6931472f);
    EXPECT_FLOAT_EQ(r[3], 6.9314718f);
}

TEST(Float4Log, RaisesSubnormalsAndFailsWithAllBitsSetAtOrBelowZero)
{
    const float smallestNormal = std::numeric_limits<float>::min();
    const Float4 r = float4Log(Float4(1e-42f, 0.0f, -3.0f, smallestNormal));
    EXPECT_EQ(r[0], r[3]) << "a subnormal is taken as the smallest normal";
    EXPECT_NEAR(r[3], std::log(static_cast<double>(smallestNormal)), 1e-5);
    EXPECT_EQ(bitsOf(r[1]), 0xffffffffu);
    EXPECT_EQ(bitsOf(r[2]), 0xffffffffu);
}

TEST(Float4Log, DecibelsOfTheMeterFloorReadAsMinus100)
{
    const Float4 db = float4Decibels(Float4(9.99999974737875e-06f, 1.0f, 0.5f, 2.0f));
    EXPECT_NEAR(db[0], -100.0f, 1e-4f);
    EXPECT_EQ(db[1], 0.0f);
    EXPECT_NEAR(db[2], -6.0206f, 1e-4f);
    EXPECT_NEAR(db[3], 6.0206f, 1e-4f);
    EXPECT_FLOAT_EQ(ln10Vector[0], 2.3025851f);
    EXPECT_EQ(ln10Vector[0], ln10Vector[3]);
}

TEST(Float4Exp, FollowsExpAndLimitsItsArgument)
{
    // The quotient measures the relative error, as the results span e^-80 to e^80 and no absolute
    // bound would fit both ends.
    for (float x = -80.0f; x < 80.0f; x += 0.37f)
        ASSERT_NEAR(float4Exp(Float4(x))[0] / std::exp(static_cast<double>(x)), 1.0, 3e-7) << "x = " << x;
    const Float4 r = float4Exp(Float4(0.0f, 1000.0f, -1000.0f, 1.0f));
    EXPECT_EQ(r[0], 1.0f);
    EXPECT_EQ(r[1], float4Exp(Float4(88.37626f))[0]);
    EXPECT_EQ(r[2], float4Exp(Float4(-88.37626f))[0]);
    EXPECT_FLOAT_EQ(r[3], 2.7182817f);
}

TEST(Float4, LaneWiseArithmeticAndChoice)
{
    const Float4 a(1.0f, -2.0f, 3.0f, -0.0f);
    const Float4 b(2.0f, 2.0f, 2.0f, 2.0f);
    const Float4 m = abs(a);
    EXPECT_EQ(m[1], 2.0f);
    EXPECT_EQ(bitsOf(m[3]), 0u);
    // m is (1, 2, 3, 0), so lane 1 is the case of equality and must take the first choice.
    const Float4 s = selectIfGreaterOrEqual(m, b, Float4(1.0f), Float4(0.0f));
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_EQ(s[1], 1.0f);
    EXPECT_EQ(s[2], 1.0f);
    const Float4 nan(std::numeric_limits<float>::quiet_NaN());
    // A comparison with NaN is false, so the second choice is taken.
    EXPECT_EQ(selectIfLess(nan, b, Float4(1.0f), Float4(0.0f))[0], 0.0f);
    EXPECT_EQ((1.0f / b)[2], 0.5f);
    EXPECT_EQ((a * b - b)[2], 4.0f);
}
} // namespace
