#include "PowerOfTen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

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
} // namespace
