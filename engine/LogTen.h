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

inline float fromBits(std::uint32_t b)
{
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// The mantissa that logf is asked for, in [0.5, 1) below 1 and in [1, 2) from 1 on, and the
// power of two that goes with it, for a positive normal x.
inline float mantissaOf(std::uint32_t bits)
{
    const int below = bits < 0x3f800000u ? 1 : 0;
    return fromBits((bits & 0x007fffffu) | (static_cast<std::uint32_t>(0x7f - below) << 23));
}
inline float powerOfTwoOf(std::uint32_t bits)
{
    const int k = static_cast<int>(bits >> 23) - 127;
    return static_cast<float>(k + (bits < 0x3f800000u ? 1 : 0));
}

// log10 from the power of two y and the natural logarithm of the mantissa.
inline float assemble(float y, float logOfMantissa)
{
    const float z = y * fromBits(0x355427dbu) + fromBits(0x3ede5bd9u) * logOfMantissa;
    return z + y * fromBits(0x3e9a2080u);
}

// Positive normal floats: those the library assembles; zero, subnormals, negatives,
// infinities and NaN take its own paths.
inline bool isPositiveNormal(std::uint32_t bits)
{
    return bits - 0x00800000u < 0x7f000000u;
}

inline float assembled(float x)
{
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return assemble(powerOfTwoOf(bits), std::log(mantissaOf(bits)));
}
} // namespace log_ten_detail

inline float logTen(float x)
{
    using namespace log_ten_detail;
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // Positive normal floats only; zero, subnormals, negatives, infinities and NaN take the
    // library's own paths.
    if (__builtin_expect(assemblesLikeTheLibrary && isPositiveNormal(bits), 1))
        return assembled(x);
    return std::log10(x);
}
