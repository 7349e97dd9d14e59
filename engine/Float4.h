#pragma once

#include <cstdint>
#include <cstring>

// Four single-precision lanes, worked on lane by lane. The meters keep the left channel in
// lane 0 and the right channel in lane 1; lanes 2 and 3 ride along at zero.
//
// Plain floats rather than intrinsics: the compiler vectorises these loops, and every lane
// rounds exactly as the scalar IEEE operation would, which keeps the read-out bit-exact on
// any target.
struct alignas(16) Float4
{
    float lane[4];

    Float4() : lane{0.0f, 0.0f, 0.0f, 0.0f} {}
    explicit Float4(float broadcast) : lane{broadcast, broadcast, broadcast, broadcast} {}
    Float4(float a, float b, float c, float d) : lane{a, b, c, d} {}

    float operator[](int i) const { return lane[i]; }
    float& operator[](int i) { return lane[i]; }
};

namespace float4_detail
{
template <typename Op>
inline Float4 map2(const Float4& a, const Float4& b, Op op)
{
    Float4 r;
    for (int i = 0; i < 4; ++i)
        r.lane[i] = op(a.lane[i], b.lane[i]);
    return r;
}
} // namespace float4_detail

inline Float4 operator+(const Float4& a, const Float4& b)
{
    return float4_detail::map2(a, b, [](float x, float y) { return x + y; });
}
inline Float4 operator-(const Float4& a, const Float4& b)
{
    return float4_detail::map2(a, b, [](float x, float y) { return x - y; });
}
inline Float4 operator*(const Float4& a, const Float4& b)
{
    return float4_detail::map2(a, b, [](float x, float y) { return x * y; });
}
inline Float4 operator/(const Float4& a, const Float4& b)
{
    return float4_detail::map2(a, b, [](float x, float y) { return x / y; });
}
inline Float4 operator+(float a, const Float4& b)
{
    return Float4(a) + b;
}
inline Float4 operator-(float a, const Float4& b)
{
    return Float4(a) - b;
}
inline Float4 operator*(float a, const Float4& b)
{
    return Float4(a) * b;
}
inline Float4 operator/(float a, const Float4& b)
{
    return Float4(a) / b;
}

// Sign bits cleared: exact, and a NaN stays a NaN.
inline Float4 abs(const Float4& a)
{
    Float4 r;
    for (int i = 0; i < 4; ++i)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &a.lane[i], sizeof bits);
        bits &= 0x7fffffffu;
        std::memcpy(&r.lane[i], &bits, sizeof bits);
    }
    return r;
}

// Lane-wise choice: where a < b (respectively a >= b) the lane of ifTrue, elsewhere the lane of
// ifFalse. A NaN in a or b fails both comparisons and so picks ifFalse.
inline Float4 selectIfLess(const Float4& a, const Float4& b, const Float4& ifTrue, const Float4& ifFalse)
{
    Float4 r;
    for (int i = 0; i < 4; ++i)
        r.lane[i] = a.lane[i] < b.lane[i] ? ifTrue.lane[i] : ifFalse.lane[i];
    return r;
}

inline Float4 selectIfGreaterOrEqual(const Float4& a, const Float4& b, const Float4& ifTrue,
                                     const Float4& ifFalse)
{
    Float4 r;
    for (int i = 0; i < 4; ++i)
        r.lane[i] = a.lane[i] >= b.lane[i] ? ifTrue.lane[i] : ifFalse.lane[i];
    return r;
}

// The Cephes single-precision natural logarithm, lane by lane. Inputs below the smallest
// normal float are raised to it; a lane <= 0 (or NaN) gives a NaN with every bit set.
Float4 float4Log(const Float4& x);

// ln 10 in every lane, taken once at start-up through float4Log itself so that the base-10
// logarithm below divides by exactly the value the meters were specified against.
extern const Float4 ln10Vector;

inline Float4 float4Log10(const Float4& x)
{
    return float4Log(x) / ln10Vector;
}
inline Float4 float4Decibels(const Float4& x)
{
    return float4Log10(x) * Float4(20.0f);
}

// The Cephes single-precision exponential, lane by lane, its argument limited to +-88.37626.
Float4 float4Exp(const Float4& x);
