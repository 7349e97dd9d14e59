#include "LogTen.h"

#include <initializer_list>

namespace log_ten_detail
{
namespace
{
// A few thousand inputs from the smallest normal float to the largest, and the powers of ten
// and of two around 1, where the parts meet. A library whose log10f is built otherwise
// differs on a good share of them.
bool checkAgainstTheLibrary()
{
    std::uint32_t bits = 0x00800000u;
    for (int i = 0; i < 4096; ++i, bits += 0x0007f01du)
    {
        float x;
        std::memcpy(&x, &bits, sizeof x);
        const float a = assembled(x);
        const float b = std::log10(x);
        if (std::memcmp(&a, &b, sizeof a) != 0)
            return false;
    }
    for (float x = 1e-6f; x < 1e6f; x *= 10.0f)
        for (float f : {1.0f, 0.5f, 2.0f, 0.999999f, 1.000001f})
        {
            const float a = assembled(x * f);
            const float b = std::log10(x * f);
            if (std::memcmp(&a, &b, sizeof a) != 0)
                return false;
        }
    return true;
}
} // namespace

const bool assemblesLikeTheLibrary = checkAgainstTheLibrary();
} // namespace log_ten_detail
