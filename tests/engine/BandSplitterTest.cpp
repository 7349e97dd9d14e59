/*
 * Checks the three-band splitter one sample at a time and then in its two-channel block forms. Low
 * comes from one low-pass chain, high is the delayed input minus a second chain, and mid is what
 * remains, so the bands add up to the input of three samples before. The tests check this sum, the
 * settled levels, the clearing by reset and the separation by frequency. The last suite compares
 * each block form with split() on two separate splitters, including the state left behind.
 */
#include "BandSplitter.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cmath>
#include <vector>

namespace
{
// A small offset that enters each low-pass chain at every sample. In a stage that moves by coef *
// (input - state) + epsilon, it settles as an extra epsilon / coef.
constexpr double epsilon = 2.3283064370807974e-10;

struct CoefCase
{
    int sampleRate;
    double low;
    double high;
};

std::ostream& operator<<(std::ostream& os, const CoefCase& c)
{
    return os << c.sampleRate << " Hz";
}

class SplitterCoefficients : public ::testing::TestWithParam<CoefCase>
{
};

TEST_P(SplitterCoefficients, FollowTheFixedCorners)
{
    BandSplitter s;
    s.reset(GetParam().sampleRate);
    EXPECT_NEAR(s.coefLow, GetParam().low, 5e-9);
    EXPECT_NEAR(s.coefHigh, GetParam().high, 5e-9);
}

// The corners stay fixed in Hz, so the coefficients shrink as the rate rises: the low one goes
// from 0.241 at 44100 Hz to 0.111 at 96000 Hz.
INSTANTIATE_TEST_SUITE_P(Table, SplitterCoefficients,
                         ::testing::Values(CoefCase{44100, 0.24133447, 0.49489537},
                                           CoefCase{48000, 0.22181043, 0.45542723},
                                           CoefCase{96000, 0.11107666, 0.22922413}));

// The order of the additions matters for rounding. The block forms' dry output is checked against
// a sum in this same order.
double rebuilt(const BandSplitter::Bands& b)
{
    return (b.mid + b.low) + b.high;
}

TEST(BandSplitter, BandsAddUpToTheInputOfThreeSamplesBefore)
{
    BandSplitter s;
    s.reset(44100);
    const double inputs[] = {0.5, -0.25, 0.125, 0.8, -0.6, 0.3, 0.0, 0.0};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rebuilt(s.split(inputs[i])), 0.0, 1e-15) << "call " << i;
    // Call 3 passes in 0.8 but must give back 0.5, the input of call 0. The first three calls have
    // only zeros behind them.
    for (int i = 3; i < 8; ++i)
        EXPECT_NEAR(rebuilt(s.split(inputs[i])), inputs[i - 3], 1e-15) << "call " << i;
}

TEST(BandSplitter, ResetClearsThePastInputs)
{
    BandSplitter s;
    s.reset(44100);
    for (int i = 0; i < 10; ++i)
        s.split(0.9);
    s.reset(48000);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rebuilt(s.split(0.0)), 0.0, 1e-15);
    EXPECT_EQ(s.pastInput1, 0.0);
}

TEST(BandSplitter, ConstantInputSettlesWithTheOffsetsInTheBands)
{
    BandSplitter s;
    s.reset(44100);
    const double c = 0.25;
    BandSplitter::Bands b{};
    for (int i = 0; i < 20000; ++i)
        b = s.split(c);
    // Low settles at c + epsilon / coefLow, and high at c minus the second chain's c + epsilon /
    // coefHigh. Mid takes up both offsets with opposite signs, so they cancel in the sum.
    EXPECT_NEAR(b.low, c + epsilon / s.coefLow, 1e-14);
    EXPECT_NEAR(b.mid, epsilon / s.coefHigh - epsilon / s.coefLow, 1e-14);
    EXPECT_NEAR(b.high, -epsilon / s.coefHigh, 1e-14);
    EXPECT_NEAR(rebuilt(b), c, 1e-15);
}

TEST(BandSplitter, SilenceSettlesAboveZeroSoNoStageGoesDenormal)
{
    BandSplitter s;
    s.reset(44100);
    for (int i = 0; i < 20000; ++i)
        s.split(0.0);
    // With silence, 2.328e-10 / 0.24133 gives about 9.65e-10, far above the denormal range, where
    // arithmetic can become very slow.
    EXPECT_NEAR(s.lowStage4, epsilon / s.coefLow, 1e-20);
    EXPECT_NEAR(s.lowStage4, 9.6e-10, 0.05e-10);
    EXPECT_TRUE(std::isnormal(s.highStage4));
}

TEST(BandSplitter, BandsSeparateByFrequency)
{
    auto bandPower = [](double hz)
    {
        BandSplitter s;
        s.reset(44100);
        double low = 0, mid = 0, high = 0;
        for (int i = 0; i < 44100; ++i)
        {
            const auto b = s.split(std::sin(2.0 * 3.141592653589793 * hz * i / 44100.0));
            // The first tenth of a second is skipped so that the filters' start-up does not count
            // towards the band power.
            if (i > 4410)
            {
                low += b.low * b.low;
                mid += b.mid * b.mid;
                high += b.high * b.high;
            }
        }
        return std::array<double, 3>{low, mid, high};
    };
    const auto bass = bandPower(100.0);
    EXPECT_GT(bass[0], 10.0 * (bass[1] + bass[2]));
    const auto treble = bandPower(12000.0);
    EXPECT_GT(treble[2], 10.0 * (treble[0] + treble[1]));
}

// Both channels at once against each channel's own split(), bit for bit, in runs of one to
// many samples and on different signals left and right (one of them silence).
using SplitPairForm = void (*)(BandSplitter&, BandSplitter&, const float*, const float*,
                               BandSplitter::PairedBands*, float*, float*, int);

class SplitPair : public ::testing::TestWithParam<SplitPairForm>
{
};

TEST_P(SplitPair, EqualsSplitOnEachChannel)
{
    // The wide form must not be called on a processor without AVX, where its instructions would
    // not run, so that case is skipped.
    if (GetParam() == &BandSplitter::splitPairWideForTests && !BandSplitter::hasWideLanes())
        GTEST_SKIP() << "no AVX on this processor";
    // The lengths cover very short runs, both sides of 64 and one long run.
    for (int runLength : {1, 2, 3, 4, 63, 64, 65, 1000})
    {
        BandSplitter pairLeft, pairRight, plainLeft, plainRight;
        for (BandSplitter* s : {&pairLeft, &pairRight, &plainLeft, &plainRight})
            s->reset(48000);
        // At least three full runs, then a remainder, so the state has to carry over correctly
        // from one call to the next.
        const int total = 3 * runLength + 5;
        std::vector<float> xL(static_cast<std::size_t>(total)), xR(xL.size());
        for (int i = 0; i < total; ++i)
        {
            xL[static_cast<std::size_t>(i)] =
                static_cast<float>(std::sin(0.05 * i) * 0.7 + (i % 7 == 0 ? 0.3 : 0.0));
            // The right channel is silent only for runs of 64, where any leak from the left
            // channel would show against the bare offsets.
            xR[static_cast<std::size_t>(i)] = runLength == 64 ? 0.0f : static_cast<float>(std::cos(0.31 * i));
        }
        std::vector<BandSplitter::PairedBands> bands(xL.size());
        std::vector<float> dryL(xL.size()), dryR(xL.size());
        for (int at = 0; at < total; at += runLength)
            GetParam()(pairLeft, pairRight, xL.data() + at, xR.data() + at, bands.data() + at,
                       dryL.data() + at, dryR.data() + at, std::min(runLength, total - at));
        for (int i = 0; i < total; ++i)
        {
            const auto l = plainLeft.split(xL[static_cast<std::size_t>(i)]);
            const auto r = plainRight.split(xR[static_cast<std::size_t>(i)]);
            const auto& b = bands[static_cast<std::size_t>(i)];
            ASSERT_EQ(b.low[0], l.low) << "run " << runLength << ", sample " << i;
            ASSERT_EQ(b.mid[0], l.mid) << "run " << runLength << ", sample " << i;
            ASSERT_EQ(b.high[0], l.high) << "run " << runLength << ", sample " << i;
            ASSERT_EQ(b.low[1], r.low) << "run " << runLength << ", sample " << i;
            ASSERT_EQ(b.mid[1], r.mid) << "run " << runLength << ", sample " << i;
            ASSERT_EQ(b.high[1], r.high) << "run " << runLength << ", sample " << i;
            ASSERT_EQ(dryL[static_cast<std::size_t>(i)], static_cast<float>((l.mid + l.low) + l.high));
            ASSERT_EQ(dryR[static_cast<std::size_t>(i)], static_cast<float>((r.mid + r.low) + r.high));
        }
        const double* a = &pairLeft.coefLow;
        const double* b = &plainLeft.coefLow;
        const double* c = &pairRight.coefLow;
        const double* d = &plainRight.coefLow;
        // Walks thirteen consecutive doubles starting at coefLow, the coefficients as well as the
        // running state. The count has to follow the order and number of BandSplitter's fields
        // when those change.
        for (int k = 0; k < 13; ++k)
        {
            EXPECT_EQ(a[k], b[k]) << "left field " << k;
            EXPECT_EQ(c[k], d[k]) << "right field " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, SplitPair,
                         ::testing::Values(&BandSplitter::splitPair, &BandSplitter::splitPairNarrow,
                                           &BandSplitter::splitPairWideForTests));
} // namespace
