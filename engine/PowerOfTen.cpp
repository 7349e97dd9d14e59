#include "PowerOfTen.h"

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
