/*
 * Computes ten to the power of each float in an array, with the same bits as the scalar
 * powerOfTenAsFloat. powerOfTenRun takes four exponents at a time through a table lookup, a short
 * polynomial and a scale built from exponent bits, then hands doubtful lanes to libraryPowerOfTen.
 * Up to three leftover values take the scalar function, which shares the table and the fallback.
 */
#include "PowerOfTen.h"
#include "WideLanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace power_of_ten_detail
{
const std::array<double, tableSize> twoToTheJOverTableSize = []
{
    std::array<double, tableSize> t{};
    for (int j = 0; j < tableSize; ++j)
        t[j] = std::exp2(static_cast<double>(j) / tableSize);
    return t;
}();

float libraryPowerOfTen(float y)
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(y)));
}
} // namespace power_of_ten_detail

namespace
{
typedef double FourDoubles __attribute__((vector_size(32)));
typedef long long FourLongs __attribute__((vector_size(32)));
typedef float FourFloats __attribute__((vector_size(16)));
} // namespace

// The steps of powerOfTenAsFloat on four lanes. The whole number k comes from the bits of the
// shifted sum instead of a conversion, and the scale's bits from k less its table index: the
// same numbers by other means. Lanes the approximation cannot settle go to the library.
PILK_WIDE_LANES void powerOfTenRun(const float* y, float* out, int n)
{
    using namespace power_of_ten_detail;
    constexpr double log2Of10 = 3.321928094887362;
    constexpr double ln2 = 0.6931471805599453;
    constexpr double shift = 6755399441055744.0;
    constexpr long long droppedBitsMask = (1ll << 29) - 1;
    constexpr long long halfWay = 1ll << 28;
    constexpr long long guardUnits = 2048;
    const FourDoubles shifts = {shift, shift, shift, shift};

    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        FourFloats yf;
        std::memcpy(&yf, y + i, sizeof yf);
        const FourDoubles yd = __builtin_convertvector(yf, FourDoubles);
        const FourDoubles t = yd * log2Of10;
        const FourDoubles shifted = t * tableSize + shift;
        const FourDoubles scaled = shifted - shift;
        // Doubles near the shift lie 1 apart, so the difference of the bit patterns is k itself,
        // negative k included.
        const FourLongs k = (FourLongs)shifted - (FourLongs)shifts;
        const FourDoubles x = (t - scaled / tableSize) * ln2;
        const FourDoubles x2 = x * x;
        const FourDoubles p = (1.0 + x) + x2 * ((0.5 + x * (1.0 / 6.0)) + x2 * (1.0 / 24.0));
        // The mask keeps j within 0 to 127 even for a negative k or the meaningless k of a NaN
        // lane, so the table reads stay in bounds.
        const FourLongs j = k & (tableSize - 1);
        // k - j is a multiple of 128, so shifting by 45 puts the quotient at bit 52: y = 1 gives k
        // = 425, j = 41 and 384 << 45 = 3 << 52, a scale of 8.
        const FourLongs scaleBits = ((k - j) << 45) + (1023ll << 52);
        const FourDoubles table = {twoToTheJOverTableSize[j[0]], twoToTheJOverTableSize[j[1]],
                                   twoToTheJOverTableSize[j[2]], twoToTheJOverTableSize[j[3]]};
        const FourDoubles approx = (table * p) * (FourDoubles)scaleBits;

        const FourLongs fromTie = ((FourLongs)approx & droppedBitsMask) - halfWay;
        // Clearing the sign bit gives |y|; a NaN compares false and so goes to the library.
        const FourLongs inRange = (FourDoubles)((FourLongs)yd & 0x7fffffffffffffffll) <= 8.0;
        const FourLongs settled = ((fromTie > guardUnits) | (fromTie < -guardUnits)) & inRange;
        const FourFloats result = __builtin_convertvector(approx, FourFloats);
        std::memcpy(out + i, &result, sizeof result);
        // The fallback reads yf because the store above has already overwritten y when both arrays
        // are the same.
        if (!(settled[0] & settled[1] & settled[2] & settled[3]))
            for (int lane = 0; lane < 4; ++lane)
                if (!settled[lane])
                    out[i + lane] = libraryPowerOfTen(yf[lane]);
    }
    for (; i < n; ++i)
        out[i] = powerOfTenAsFloat(y[i]);
}
