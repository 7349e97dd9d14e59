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

// Every mantissa the log10 assembly asks for, all of [0.5, 2), in runs of every length mod 4.
TEST(LogTen, LogsOfMantissasEqualTheLibraryLogfForEveryMantissa)
{
    std::vector<float> mantissas, logs;
    for (std::uint32_t b = 0x3f000000u; b < 0x40000000u; ++b)
        mantissas.push_back(fromBits(b));
    logs.resize(mantissas.size());
    const int total = static_cast<int>(mantissas.size());
    int at = 0;
    for (int run = 1; at < total; run = run % 131 + 1)
    {
        const int n = std::min(run, total - at);
        log_ten_detail::logOfMantissas(mantissas.data() + at, logs.data() + at, n);
        at += n;
    }
    for (int i = 0; i < total; ++i)
        ASSERT_EQ(bits(logs[static_cast<std::size_t>(i)]),
                  bits(std::log(mantissas[static_cast<std::size_t>(i)])))
            << "m = " << mantissas[static_cast<std::size_t>(i)];
}
} // namespace
