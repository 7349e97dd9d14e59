#include "LogTen.h"

#include <initializer_list>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define PILK_FUSED_LOGF 1
#endif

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

#if PILK_FUSED_LOGF
namespace
{
// The GNU C library's logf on processors with FMA: x = 2^k z with z near 1, split by the top
// bits of the mantissa into one of 16 intervals, each with a point c (1 / c and ln c below);
// then ln x = k ln 2 + ln c + a polynomial in r = z / c - 1, evaluated in double precision with
// fused multiply-adds in this order, and rounded to float once.
alignas(32) const double intervals[32] = {
    0x1.661ec79f8f3bep+0, -0x1.57bf7808caadep-2, 0x1.571ed4aaf883dp+0, -0x1.2bef0a7c06ddbp-2,
    0x1.49539f0f010b0p+0, -0x1.01eae7f513a67p-2, 0x1.3c995b0b80385p+0, -0x1.b31d8a68224e9p-3,
    0x1.30d190c8864a5p+0, -0x1.6574f0ac07758p-3, 0x1.25e227b0b8ea0p+0, -0x1.1aa2bc79c8100p-3,
    0x1.1bb4a4a1a343fp+0, -0x1.a4e76ce8c0e5ep-4, 0x1.12358f08ae5bap+0, -0x1.1973c5a611cccp-4,
    0x1.0953f419900a7p+0, -0x1.252f438e10c1ep-5, 0x1.0000000000000p+0, 0x0.0p+0,
    0x1.e608cfd9a47acp-1, 0x1.aa5aa5df25984p-5,  0x1.ca4b31f026aa0p-1, 0x1.c5e53aa362eb4p-4,
    0x1.b2036576afce6p-1, 0x1.526e57720db08p-3,  0x1.9c2d163a1aa2dp-1, 0x1.bc2860d224770p-3,
    0x1.886e6037841edp-1, 0x1.1058bc8a07ee1p-2,  0x1.767dcf5534862p-1, 0x1.4043057b6ee09p-2,
};

__attribute__((target("avx2,fma"))) void fusedLogs(const float* m, float* out, int n)
{
    const __m128i offset = _mm_set1_epi32(0x3f330000);
    const __m128i fifteen = _mm_set1_epi32(15);
    const __m128i exponentBits = _mm_set1_epi32(static_cast<int>(0xff800000u));
    const __m128i one = _mm_set1_epi32(0x3f800000);
    const __m256d ln2 = _mm256_set1_pd(0x1.62e42fefa39efp-1);
    const __m256d a0 = _mm256_set1_pd(-0x1.00ea348b88334p-2);
    const __m256d a1 = _mm256_set1_pd(0x1.5575b0be00b6ap-2);
    const __m256d a2 = _mm256_set1_pd(-0x1.ffffef20a4123p-2);
    const __m256d minusOne = _mm256_set1_pd(-1.0);
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m128i ix = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
        const __m128i tmp = _mm_sub_epi32(ix, offset);
        const __m128i interval = _mm_and_si128(_mm_srli_epi32(tmp, 19), fifteen);
        const __m128i k = _mm_srai_epi32(tmp, 23);
        const __m128i iz = _mm_sub_epi32(ix, _mm_and_si128(tmp, exponentBits));
        const __m256d z = _mm256_cvtps_pd(_mm_castsi128_ps(iz));
        const __m128i at = _mm_slli_epi32(interval, 1);
        const __m256d invc = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), intervals, at, all, 8);
        const __m256d logc = _mm256_mask_i32gather_pd(_mm256_setzero_pd(), intervals + 1, at, all, 8);
        const __m256d r = _mm256_fmadd_pd(z, invc, minusOne);
        const __m256d y0 = _mm256_fmadd_pd(_mm256_cvtepi32_pd(k), ln2, logc);
        const __m256d r2 = _mm256_mul_pd(r, r);
        __m256d y = _mm256_fmadd_pd(a1, r, a2);
        y = _mm256_fmadd_pd(a0, r2, y);
        y = _mm256_fmadd_pd(y, r2, _mm256_add_pd(y0, r));
        // The library answers exactly 0 for 1.
        const __m128 result = _mm_andnot_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(ix, one)), _mm256_cvtpd_ps(y));
        _mm_storeu_ps(out + i, result);
    }
    for (; i < n; ++i)
        out[i] = std::log(m[i]);
}

// Where the processor has what the library's fused form needs, and the library's logf gives
// the same bits as these steps on mantissas from all over [0.5, 2).
bool fusedLogsMatchTheLibrary()
{
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        return false;
    constexpr int count = 4096;
    float m[count], got[count];
    for (int i = 0; i < count; ++i)
    {
        const std::uint32_t bits = 0x3f000000u + static_cast<std::uint32_t>(i) * 0x1001u + (i % 7);
        std::memcpy(&m[i], &bits, sizeof m[i]);
    }
    fusedLogs(m, got, count);
    for (int i = 0; i < count; ++i)
    {
        const float expected = std::log(m[i]);
        if (std::memcmp(&got[i], &expected, sizeof expected) != 0)
            return false;
    }
    return true;
}
} // namespace

const bool logsLikeTheLibrary = fusedLogsMatchTheLibrary();

void logOfMantissas(const float* mantissas, float* logs, int n)
{
    if (logsLikeTheLibrary)
        fusedLogs(mantissas, logs, n);
    else
        for (int i = 0; i < n; ++i)
            logs[i] = std::log(mantissas[i]);
}
#else
const bool logsLikeTheLibrary = false;

void logOfMantissas(const float* mantissas, float* logs, int n)
{
    for (int i = 0; i < n; ++i)
        logs[i] = std::log(mantissas[i]);
}
#endif
} // namespace log_ten_detail
