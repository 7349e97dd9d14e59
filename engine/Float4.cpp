#include "Float4.h"

#include <cmath>

namespace
{
std::uint32_t bitsOf(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float floatOf(std::uint32_t b)
{
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

float cephesLog(float x)
{
    // Zero and negatives have no logarithm: all bits set, as the vector form produces it by
    // or-ing the invalid mask into the result.
    const bool invalid = x <= 0.0f;

    // Raised to the smallest normal float the way a vector max does it, which also turns a
    // NaN into that bound.
    const float smallestNormal = floatOf(0x00800000u);
    if (!(x >= smallestNormal))
        x = smallestNormal;

    // Split into exponent and a mantissa in [0.5, 1).
    const std::uint32_t bits = bitsOf(x);
    int exponent = static_cast<int>(bits >> 23) - 0x7f;
    float m = floatOf((bits & ~0x7f800000u) | 0x3f000000u);
    float e = static_cast<float>(exponent + 1);

    // Bring the mantissa into [sqrt(1/2), sqrt(2)) and take it minus one.
    const float sqrtHalf = 0.707106781186547524f;
    if (m < sqrtHalf)
    {
        e = e - 1.0f;
        m = (m - 1.0f) + m;
    }
    else
    {
        m = m - 1.0f;
    }

    const float z = m * m;
    float y = 7.0376836292E-2f;
    y = y * m + -1.1514610310E-1f;
    y = y * m + 1.1676998740E-1f;
    y = y * m + -1.2420140846E-1f;
    y = y * m + 1.4249322787E-1f;
    y = y * m + -1.6668057665E-1f;
    y = y * m + 2.0000714765E-1f;
    y = y * m + -2.4999993993E-1f;
    y = y * m + 3.3333331174E-1f;
    y = y * m;
    y = y * z;

    y = y + e * -2.12194440e-4f;
    y = y - z * 0.5f;
    float r = m + y;
    r = r + e * 0.693359375f;

    return invalid ? floatOf(0xffffffffu) : r;
}

float cephesExp(float x)
{
    x = std::fmin(x, 88.3762626647949f);
    x = std::fmax(x, -88.3762626647949f);

    // Express exp(x) as exp(g + n ln 2).
    float fx = x * 1.44269504088896341f + 0.5f;
    float n = static_cast<float>(static_cast<int>(fx));
    if (n > fx)
        n = n - 1.0f;

    x = x - n * 0.693359375f;
    x = x - n * -2.12194440e-4f;

    const float z = x * x;
    float y = 1.9875691500E-4f;
    y = y * x + 1.3981999507E-3f;
    y = y * x + 8.3334519073E-3f;
    y = y * x + 4.1665795894E-2f;
    y = y * x + 1.6666665459E-1f;
    y = y * x + 5.0000001201E-1f;
    y = y * z + x;
    y = y + 1.0f;

    const std::uint32_t pow2n = static_cast<std::uint32_t>(static_cast<int>(n) + 0x7f) << 23;
    return y * floatOf(pow2n);
}
} // namespace

Float4 float4Log(const Float4& x)
{
    Float4 r;
    for (int i = 0; i < 4; ++i)
        r.lane[i] = cephesLog(x.lane[i]);
    return r;
}

Float4 float4Exp(const Float4& x)
{
    Float4 r;
    for (int i = 0; i < 4; ++i)
        r.lane[i] = cephesExp(x.lane[i]);
    return r;
}

const Float4 ln10Vector = float4Log(Float4(10.0f));
