#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// log10f as the C library computes it, bit for bit, for less than the library's own call.
//
// The GNU C library's log10f takes the input apart into a power of two 2^y and a mantissa m in
// [0.5, 1) or [1, 2), asks logf for ln m and puts the result together in single precision as
// (y lo + ln(m) / ln 10) + y hi, with log10(2) split into hi + lo. Done here, the call to
// log10f and its own checks are saved and only logf remains. Where the library is built
// otherwise (another C library, or a newer one with a different log10f), a check at start-up
// finds the two apart and every call goes to the library's log10f instead.
namespace log_ten_detail
{
// Set once at start-up: the library's log10f is the one assembled below.
extern const bool assemblesLikeTheLibrary;

inline float assembled(float x)
{
    auto fromBits = [](std::uint32_t b)
    {
        float f;
        std::memcpy(&f, &b, sizeof f);
        return f;
    };
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int k = static_cast<int>(bits >> 23) - 127;
    const int below = k < 0 ? 1 : 0; // mantissa in [0.5, 1) for inputs below 1
    const float mantissa = fromBits((bits & 0x007fffffu) | (static_cast<std::uint32_t>(0x7f - below) << 23));
    const float y = static_cast<float>(k + below);
    const float z = y * fromBits(0x355427dbu) + fromBits(0x3ede5bd9u) * std::log(mantissa);
    return z + y * fromBits(0x3e9a2080u);
}
} // namespace log_ten_detail

inline float logTen(float x)
{
    using namespace log_ten_detail;
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // Positive normal floats only; zero, subnormals, negatives, infinities and NaN take the
    // library's own paths.
    if (__builtin_expect(assemblesLikeTheLibrary && bits - 0x00800000u < 0x7f000000u, 1))
        return assembled(x);
    return std::log10(x);
}
