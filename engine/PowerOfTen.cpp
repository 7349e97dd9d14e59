#include "PowerOfTen.h"
#include "WideLanes.h"

#include <cmath>
#include <cstdint>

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
typedef double TwoDoubles __attribute__((vector_size(16)));
typedef long long TwoLongs __attribute__((vector_size(16)));
} // namespace

// The steps of powerOfTenAsFloat on two lanes. The whole number k comes from the bits of the
// shifted sum instead of a conversion, and the scale's bits from k less its table index: the
// same numbers by other means.
PILK_WIDE_LANES void powerOfTenRun(const float* y, float* out, int n)
{
    using namespace power_of_ten_detail;
    constexpr double log2Of10 = 3.321928094887362;
    constexpr double ln2 = 0.6931471805599453;
    constexpr double shift = 6755399441055744.0;
    constexpr std::uint64_t droppedBitsMask = (std::uint64_t{1} << 29) - 1;
    constexpr std::int64_t halfWay = std::int64_t{1} << 28;
    constexpr std::int64_t guardUnits = 2048;
    const TwoDoubles shifts = {shift, shift};

    int i = 0;
    for (; i + 2 <= n; i += 2)
    {
        const float y0 = y[i], y1 = y[i + 1];
        const TwoDoubles t = TwoDoubles{y0, y1} * log2Of10;
        const TwoDoubles shifted = t * tableSize + shift;
        const TwoDoubles scaled = shifted - shift;
        const TwoLongs k = (TwoLongs)shifted - (TwoLongs)shifts;
        const TwoDoubles x = (t - scaled / tableSize) * ln2;
        const TwoDoubles x2 = x * x;
        const TwoDoubles p = (1.0 + x) + x2 * ((0.5 + x * (1.0 / 6.0)) + x2 * (1.0 / 24.0));
        const TwoLongs j = k & (tableSize - 1);
        const TwoLongs scaleBits = ((k - j) << 45) + (TwoLongs{1023, 1023} << 52);
        const TwoDoubles table = {twoToTheJOverTableSize[j[0]], twoToTheJOverTableSize[j[1]]};
        const TwoDoubles approx = (table * p) * (TwoDoubles)scaleBits;

        const TwoLongs fromTie = ((TwoLongs)approx & static_cast<long long>(droppedBitsMask)) - halfWay;
        const bool settled0 = std::fabs(y0) <= 8.0f && (fromTie[0] > guardUnits || fromTie[0] < -guardUnits);
        const bool settled1 = std::fabs(y1) <= 8.0f && (fromTie[1] > guardUnits || fromTie[1] < -guardUnits);
        out[i] = settled0 ? static_cast<float>(approx[0]) : libraryPowerOfTen(y0);
        out[i + 1] = settled1 ? static_cast<float>(approx[1]) : libraryPowerOfTen(y1);
    }
    for (; i < n; ++i)
        out[i] = powerOfTenAsFloat(y[i]);
}
