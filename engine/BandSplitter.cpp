#include "BandSplitter.h"

#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double lowCornerHz = 1698.0;
constexpr double highCornerHz = 3510.0;
} // namespace

void BandSplitter::reset(int sampleRate)
{
    *this = BandSplitter();
    const double sr = static_cast<double>(sampleRate);
    coefLow = std::sin(lowCornerHz / sr * pi) * 2.0;
    coefHigh = std::sin(highCornerHz / sr * pi) * 2.0;
}
