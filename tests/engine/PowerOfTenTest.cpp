#include "PowerOfTen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
float reference(float y)
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(y)));
}

std::uint32_t bits(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The engine's gains depend on this being the library's own result to the bit, not merely
// close to it.
TEST(PowerOfTen, EqualsTheLibraryPowBitForBitAcrossTheFastRange)
{
    // Every 97th float from -8 to 8 (about 2 x 10^7 of them), plus the ends.
    long checked = 0;
    for (float y = -8.0f; y <= 8.0f;)
    {
        ASSERT_EQ(bits(powerOfTenAsFloat(y)), bits(reference(y))) << "y = " << y;
        ++checked;
        std::uint32_t b = bits(y);
        if (y < 0.0f)
        {
            if (b <= 0x80000000u + 97u)
            {
                y = 0.0f;
                continue;
            }
            b -= 97;
        }
        else
        {
            b += 97;
        }
        std::memcpy(&y, &b, sizeof y);
    }
    EXPECT_GT(checked, 10000000);
}

TEST(PowerOfTen, EqualsTheLibraryAtSpecialAndOutOfRangeExponents)
{
    const float cases[] = {0.0f,    -0.0f,    1.0f,      -1.0f,      2.0f,       0.5f,   8.0f,
                           -8.0f,   8.001f,   -8.001f,   38.5f,      -44.0f,     -46.0f, 1e-30f,
                           -1e-30f, INFINITY, -INFINITY, 0.1234567f, -0.9876543f};
    for (float y : cases)
        EXPECT_EQ(bits(powerOfTenAsFloat(y)), bits(reference(y))) << "y = " << y;
    EXPECT_TRUE(std::isnan(powerOfTenAsFloat(NAN)));
}

// Two lanes at a time against one call per value: values across the fast range and beyond it,
// the special ones, runs of odd length, and the result written over its input.
TEST(PowerOfTen, RunEqualsOneCallPerValue)
{
    std::vector<float> y;
    for (float v = -9.0f; v <= 9.0f; v += 0.0003137f)
        y.push_back(v);
    for (float v : {0.0f, -0.0f, 8.0f, -8.0f, 8.0001f, -46.0f, 39.0f, INFINITY, -INFINITY, NAN, 1e-30f})
        y.push_back(v);
    for (int n : {0, 1, 2, 3, static_cast<int>(y.size())})
    {
        std::vector<float> out(y.begin(), y.begin() + n);
        powerOfTenRun(out.data(), out.data(), n);
        for (int i = 0; i < n; ++i)
        {
            const float expected = powerOfTenAsFloat(y[static_cast<std::size_t>(i)]);
            if (std::isnan(expected))
                ASSERT_TRUE(std::isnan(out[static_cast<std::size_t>(i)]))
                    << "y = " << y[static_cast<std::size_t>(i)];
            else
                ASSERT_EQ(bits(out[static_cast<std::size_t>(i)]), bits(expected))
                    << "y = " << y[static_cast<std::size_t>(i)];
        }
    }
}
} // namespace
