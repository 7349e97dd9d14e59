/*
 * Splits a left and a right channel into three bands at once, in vector lanes, with the same
 * arithmetic order as split(). Each run copies the past inputs and filter stages of both splitters
 * into locals, steps the low and the high chain, forms the bands and the rebuilt input, and stores
 * stages and past inputs back, so the next run or a later split() goes on from there. reset() has
 * to come first, as it derives the coefficients the chains run on. A processor check made once
 * picks between four lanes and two.
 */
#include "BandSplitter.h"

#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double lowCornerHz = 1698.0;
constexpr double highCornerHz = 3510.0;
} // namespace

// The assignment zeroes the coefficients along with the stages and past inputs, so they must be
// derived after it. At 44100 Hz coefLow comes out near 0.241 and coefHigh near 0.495. The rate
// must not be 0, or both become NaN.
void BandSplitter::reset(int sampleRate)
{
    *this = BandSplitter();
    const double sr = static_cast<double>(sampleRate);
    coefLow = std::sin(lowCornerHz / sr * pi) * 2.0;
    coefHigh = std::sin(highCornerHz / sr * pi) * 2.0;
}

namespace
{
constexpr double epsilon = 2.3283064370807974e-10; // as in split()
// Longer calls are cut into runs of this length, so that the gathered inputs fit a fixed array on
// the stack: 150 samples go as 64, 64 and 22.
constexpr int maxRun = 64;

// The inputs of a run, three from before it first: x3 of sample i is input[i]; and the three
// last ones back into the splitters afterwards.
void gatherInputs(const BandSplitter& left, const BandSplitter& right, const float* xL, const float* xR,
                  ChannelPair* input, int m)
{
    input[0] = ChannelPair{left.pastInput3, right.pastInput3};
    input[1] = ChannelPair{left.pastInput2, right.pastInput2};
    input[2] = ChannelPair{left.pastInput1, right.pastInput1};
    for (int i = 0; i < m; ++i)
        input[i + 3] = ChannelPair{xL[i], xR[i]};
}

void keepLastInputs(BandSplitter& left, BandSplitter& right, const ChannelPair* input, int m)
{
    // The newest input sits at input[m + 2]. This holds for runs shorter than three as well: with
    // m = 1 the entries kept are the old pastInput2, the old pastInput1 and the one new sample.
    left.pastInput3 = input[m][0], left.pastInput2 = input[m + 1][0], left.pastInput1 = input[m + 2][0];
    right.pastInput3 = input[m][1], right.pastInput2 = input[m + 1][1], right.pastInput1 = input[m + 2][1];
}

// The four stages of one chain, the low or the high one, of both splitters: the left's in lane
// 0 and the right's in lane 1.
struct StagePairs
{
    ChannelPair s1, s2, s3, s4;
};

StagePairs lowStagesOf(const BandSplitter& left, const BandSplitter& right)
{
    return {ChannelPair{left.lowStage1, right.lowStage1}, ChannelPair{left.lowStage2, right.lowStage2},
            ChannelPair{left.lowStage3, right.lowStage3}, ChannelPair{left.lowStage4, right.lowStage4}};
}

StagePairs highStagesOf(const BandSplitter& left, const BandSplitter& right)
{
    return {ChannelPair{left.highStage1, right.highStage1}, ChannelPair{left.highStage2, right.highStage2},
            ChannelPair{left.highStage3, right.highStage3}, ChannelPair{left.highStage4, right.highStage4}};
}

// Undoes lowStagesOf and highStagesOf. Without it the next run would start from the stages of the
// run before.
void keepStages(BandSplitter& left, BandSplitter& right, const StagePairs& low, const StagePairs& high)
{
    left.lowStage1 = low.s1[0], left.lowStage2 = low.s2[0], left.lowStage3 = low.s3[0],
    left.lowStage4 = low.s4[0];
    right.lowStage1 = low.s1[1], right.lowStage2 = low.s2[1], right.lowStage3 = low.s3[1],
    right.lowStage4 = low.s4[1];
    left.highStage1 = high.s1[0], left.highStage2 = high.s2[0], left.highStage3 = high.s3[0],
    left.highStage4 = high.s4[0];
    right.highStage1 = high.s1[1], right.highStage2 = high.s2[1], right.highStage3 = high.s3[1],
    right.highStage4 = high.s4[1];
}

// The bands from x3 and the last stages of both chains, and the rebuilt input.
inline void finishSample(ChannelPair x3, ChannelPair low4, ChannelPair high4, BandSplitter::PairedBands& b,
                         float& dryL, float& dryR)
{
    // With x3 = 1, low4 = 0.25 and high4 = 0.5, high is 0.5, mid is 1 - 0.75 = 0.25 and low is
    // 0.25, which add up to 1 again. The order of these operations decides the rounding, so it has
    // to stay that of split().
    b.high = x3 - high4;
    b.mid = x3 - (b.high + low4);
    b.low = low4;
    const ChannelPair dry = (b.mid + b.low) + b.high;
    dryL = static_cast<float>(dry[0]);
    dryR = static_cast<float>(dry[1]);
}

typedef double FourDoubles __attribute__((vector_size(32)));

// With AVX the low and the high chain of both channels share four lanes {low left, low right,
// high left, high right}: one instruction per operation advances all four stages of a rank.
__attribute__((target("avx"))) void splitPairWide(BandSplitter& left, BandSplitter& right, const float* xL,
                                                  const float* xR, BandSplitter::PairedBands* bands,
                                                  float* dryL, float* dryR, int n)
{
    const FourDoubles e = {epsilon, epsilon, epsilon, epsilon};
    // Each channel keeps its own coefficients, in the lane order the stages use below.
    const FourDoubles c = {left.coefLow, right.coefLow, left.coefHigh, right.coefHigh};
    for (int start = 0; start < n; start += maxRun)
    {
        const int m = n - start < maxRun ? n - start : maxRun;
        ChannelPair input[maxRun + 3];
        // The whole run is copied before any of its results are written, so dryL and dryR may be
        // the input arrays themselves.
        gatherInputs(left, right, xL + start, xR + start, input, m);

        const StagePairs low = lowStagesOf(left, right), high = highStagesOf(left, right);
        // Indices 0 and 1 pick the low chain's pair, 2 and 3 the high chain's.
        FourDoubles s1 = __builtin_shufflevector(low.s1, high.s1, 0, 1, 2, 3);
        FourDoubles s2 = __builtin_shufflevector(low.s2, high.s2, 0, 1, 2, 3);
        FourDoubles s3 = __builtin_shufflevector(low.s3, high.s3, 0, 1, 2, 3);
        FourDoubles s4 = __builtin_shufflevector(low.s4, high.s4, 0, 1, 2, 3);
        for (int i = 0; i < m; ++i)
        {
            const ChannelPair x2 = input[i + 3];
            // Both chains filter the same sample, so the left and right pair is repeated.
            const FourDoubles x = __builtin_shufflevector(x2, x2, 0, 1, 0, 1);
            stepChain(x, s1, s2, s3, s4, c, e);
            // input[i] is the sample three before the one just stepped, while s4 already includes
            // the newest one.
            finishSample(input[i], __builtin_shufflevector(s4, s4, 0, 1),
                         __builtin_shufflevector(s4, s4, 2, 3), bands[start + i], dryL[start + i],
                         dryR[start + i]);
        }

        // Lanes 0 and 1 go back as the low stages, 2 and 3 as the high ones.
        keepStages(left, right,
                   {__builtin_shufflevector(s1, s1, 0, 1), __builtin_shufflevector(s2, s2, 0, 1),
                    __builtin_shufflevector(s3, s3, 0, 1), __builtin_shufflevector(s4, s4, 0, 1)},
                   {__builtin_shufflevector(s1, s1, 2, 3), __builtin_shufflevector(s2, s2, 2, 3),
                    __builtin_shufflevector(s3, s3, 2, 3), __builtin_shufflevector(s4, s4, 2, 3)});
        keepLastInputs(left, right, input, m);
    }
}

bool hasAvx()
{
#if defined(__x86_64__) || defined(__i386__)
    // This runs during static initialization, where the processor data may not have been filled in
    // yet.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

// Taken once at start-up, so that the audio thread only reads it.
const bool wideLanes = hasAvx();
} // namespace

bool BandSplitter::hasWideLanes()
{
    return wideLanes;
}

void BandSplitter::splitPair(BandSplitter& left, BandSplitter& right, const float* xL, const float* xR,
                             PairedBands* bands, float* dryL, float* dryR, int n)
{
    // Both forms leave the same state behind, so either may continue what the other or split()
    // began.
    if (wideLanes)
        splitPairWide(left, right, xL, xR, bands, dryL, dryR, n);
    else
        splitPairNarrow(left, right, xL, xR, bands, dryL, dryR, n);
}

void BandSplitter::splitPairWideForTests(BandSplitter& left, BandSplitter& right, const float* xL,
                                         const float* xR, PairedBands* bands, float* dryL, float* dryR, int n)
{
    // Goes to the wide form without a check, so the caller must first see hasWideLanes() return
    // true; without AVX its instructions cannot run.
    splitPairWide(left, right, xL, xR, bands, dryL, dryR, n);
}

void BandSplitter::splitPairNarrow(BandSplitter& left, BandSplitter& right, const float* xL, const float* xR,
                                   PairedBands* bands, float* dryL, float* dryR, int n)
{
    const ChannelPair e = {epsilon, epsilon};
    const ChannelPair cLow = {left.coefLow, right.coefLow};
    const ChannelPair cHigh = {left.coefHigh, right.coefHigh};
    for (int start = 0; start < n; start += maxRun)
    {
        const int m = n - start < maxRun ? n - start : maxRun;
        ChannelPair input[maxRun + 3];
        gatherInputs(left, right, xL + start, xR + start, input, m);

        // Here the stages are stepped in place, one chain after the other. The chains share only
        // the input, so their order does not matter, but finishSample needs the last stage of
        // both.
        StagePairs low = lowStagesOf(left, right), high = highStagesOf(left, right);
        for (int i = 0; i < m; ++i)
        {
            const ChannelPair x = input[i + 3];
            stepChain(x, low.s1, low.s2, low.s3, low.s4, cLow, e);
            stepChain(x, high.s1, high.s2, high.s3, high.s4, cHigh, e);
            finishSample(input[i], low.s4, high.s4, bands[start + i], dryL[start + i], dryR[start + i]);
        }

        keepStages(left, right, low, high);
        keepLastInputs(left, right, input, m);
    }
}
