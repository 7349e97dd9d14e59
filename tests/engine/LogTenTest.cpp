#include "LogTen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
std::uint32_t bits(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float fromBits(std::uint32_t b)
{
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// The engine's levels depend on these being the library's own results to the bit.
TEST(LogTen, EqualsTheLibraryLog10fAcrossTheFloats)
{
    // Every 101st positive float from the smallest to the largest normal, about 2 x 10^7.
    for (std::uint32_t b = 0x00800000u; b < 0x7f800000u; b += 101u)
        ASSERT_EQ(bits(logTen(fromBits(b))), bits(std::log10(fromBits(b)))) << "x = " << fromBits(b);
    for (float x : {0.0f, -0.0f, 1e-40f, -1.0f, INFINITY, 1.0f, 10.0f, 0.1f})
        EXPECT_EQ(bits(logTen(x)), bits(std::log10(x))) << "x = " << x;
    EXPECT_TRUE(std::isnan(logTen(NAN)));
}

} // namespace
