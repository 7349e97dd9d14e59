#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

// (float)std::pow(10.0, y) for a float exponent y, bit for bit, at a fraction of the cost.
//
// A table-based 2^t in double precision gives 10^y to within 2^-47 relative. That is far finer
// than a float's rounding step, so rounding it to float gives the same float as rounding the
// library's pow (itself within one double ulp of the exact value) unless the exact value lies
// within a hair of the midpoint between two floats. The function checks that distance with a
// wide margin and asks std::pow in the rare cases it cannot rule out, so its result is always
// exactly the library's.
namespace power_of_ten_detail
{
constexpr int tableBits = 7;
constexpr int tableSize = 1 << tableBits;

// 2^(j / 128) for j = 0..127, each within one double ulp.
extern const std::array<double, tableSize> twoToTheJOverTableSize;

// Out of line and rarely taken: the library's own result.
float libraryPowerOfTen(float y);
} // namespace power_of_ten_detail

inline float powerOfTenAsFloat(float y)
{
    using namespace power_of_ten_detail;
    constexpr double log2Of10 = 3.321928094887362;
    constexpr double ln2 = 0.6931471805599453;

    // Results from 1e-8 to 1e8: normal floats, far from overflow and underflow.
    if (__builtin_expect(!(std::fabs(y) <= 8.0f), 0))
        return libraryPowerOfTen(y);

    // 10^y = 2^t with t = y log2(10). The product's rounding error is at most |t| 2^-53
    // (|t| < 27), under 2^-48 relative in the result.
    const double t = static_cast<double>(y) * log2Of10;
    // Rounded to a whole number by the 1.5 * 2^52 shift, which leaves only integers in the
    // mantissa; exact at these magnitudes.
    constexpr double shift = 6755399441055744.0;
    const double scaled = (t * tableSize + shift) - shift;
    const int k = static_cast<int>(scaled);
    const double x = (t - scaled / tableSize) * ln2; // |x| <= ln2 / 256
    // e^x to degree 4: the remainder is below (ln2 / 256)^5 / 120, about 2^-49.
    const double x2 = x * x;
    const double p = (1.0 + x) + x2 * ((0.5 + x * (1.0 / 6.0)) + x2 * (1.0 / 24.0));
    const int j = k & (tableSize - 1);
    const int e = (k - j) / tableSize; // |e| <= 27
    const std::uint64_t scaleBits = static_cast<std::uint64_t>(e + 1023) << 52;
    double scale;
    std::memcpy(&scale, &scaleBits, sizeof scale);
    const double approx = (twoToTheJOverTableSize[j] * p) * scale;

    // Rounding a double to float looks at the 29 mantissa bits a float does not keep: exactly
    // half-way (2^28) is the tie. The approximation is within 2^-47 of the exact value, that
    // is within 64 units of the double's last place, and the library's pow within one; 2048
    // units from the tie leave both on the same side of it many times over.
    constexpr std::uint64_t droppedBitsMask = (std::uint64_t{1} << 29) - 1;
    constexpr std::int64_t halfWay = std::int64_t{1} << 28;
    constexpr std::int64_t guardUnits = 2048;
    std::uint64_t approxBits;
    std::memcpy(&approxBits, &approx, sizeof approxBits);
    const std::int64_t fromTie = static_cast<std::int64_t>(approxBits & droppedBitsMask) - halfWay;
    if (__builtin_expect(fromTie > guardUnits || fromTie < -guardUnits, 1))
        return static_cast<float>(approx);
    return libraryPowerOfTen(y);
}

// powerOfTenAsFloat of each y[i], four at a time in double lanes, with the library
// asked only where the approximation cannot settle the result. The same bits as one call per
// value; in and out may be the same.
void powerOfTenRun(const float* y, float* out, int n);
