/*
 * Checks the compressor from its parts up to whole runs. The gain curve, limiter, smoothing,
 * side-chain filter and automatic make-up are compared with worked numbers or closed formulas.
 * Later tests send signals through BandCompressor, where a gain derived from the detector input is
 * applied to a delayed signal. The last suite configures two compressors alike, runs one in blocks
 * and the other step by step, and demands equal output and equal state.
 */
#include "BandCompressor.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <vector>

namespace
{
GainComputerParams gainComputer(float ratio, float thresholdDb, float kneeDb)
{
    GainComputerParams p;
    p.ratio = ratio;
    p.thresholdDb = thresholdDb;
    p.kneeDb = kneeDb;
    return p;
}

// d1 is the expected signal delay and d2 the expected lookahead, both in samples. The detector
// line must get the difference, so equal times leave the detector undelayed and it runs ahead of
// the signal by the full d1.
struct SizingCase
{
    int sampleRate;
    float delayTime;
    float lookaheadTime;
    int d1;
    int d2;
};

std::ostream& operator<<(std::ostream& os, const SizingCase& c)
{
    return os << c.sampleRate << " Hz, " << c.delayTime << " s / " << c.lookaheadTime << " s";
}

class DelaySizing : public ::testing::TestWithParam<SizingCase>
{
};

TEST_P(DelaySizing, GivesTheSignalAndDetectorDelays)
{
    const SizingCase c = GetParam();
    BandCompressor comp;
    comp.configure(c.sampleRate, c.delayTime, c.lookaheadTime, 34.4f, 4.0f, -20.0f, 8.4f, 0.01f, 0.1f, 3.0f);
    EXPECT_EQ(comp.delaySamples, c.d1);
    EXPECT_EQ(comp.lookaheadSamples, c.d2);
    EXPECT_EQ(comp.lineLeft.getDelay(), c.d1);
    EXPECT_EQ(comp.lineRight.getDelay(), c.d1);
    EXPECT_EQ(comp.detectorLine.getDelay(), c.d1 - c.d2);
}

// Times are rounded up to whole samples: 44110 * 0.02 = 882.2 gives 883. The delay stops at 9999,
// which the 500000 Hz case would pass, negative times give 0, and a lookahead longer than the
// delay is cut to it, as in the 441, 441 case.
INSTANTIATE_TEST_SUITE_P(
    Table, DelaySizing,
    ::testing::Values(SizingCase{44100, 0.02f, 0.02f, 882, 882}, SizingCase{48000, 0.02f, 0.02f, 960, 960},
                      SizingCase{96000, 0.02f, 0.02f, 1920, 1920}, SizingCase{44110, 0.02f, 0.02f, 883, 883},
                      SizingCase{500000, 0.02f, 0.02f, 9999, 9999}, SizingCase{44100, 0.0f, 0.0f, 0, 0},
                      SizingCase{44100, 0.02f, 0.01f, 882, 441}, SizingCase{44100, 0.01f, 0.02f, 441, 441},
                      SizingCase{44100, -0.5f, -0.5f, 0, 0}));

TEST(GainComputer, ZeroInputAndTheSidesOfTheKnee)
{
    // The knee is 8.4 dB wide and centred on the threshold, so it runs from -24.2 to -15.8 dB. An
    // input of -30 dB lies below it and gives no change. At -10 dB the input is 10 dB over, and 10
    // * (1/4 - 1) = -7.5 dB.
    const GainComputerParams p = gainComputer(4.0f, -20.0f, 8.4f);
    EXPECT_EQ(p.computeGain(0.0f), 0.0f);
    EXPECT_EQ(p.computeGain(std::pow(10.0f, -30.0f / 20.0f)), 0.0f);
    EXPECT_NEAR(p.computeGain(std::pow(10.0f, -10.0f / 20.0f)), -7.5f, 1e-4f);
    EXPECT_NEAR(p.computeGain(-std::pow(10.0f, -10.0f / 20.0f)), -7.5f, 1e-4f) << "sign is ignored";
}

TEST(GainComputer, KneeIsContinuousAtBothEnds)
{
    const GainComputerParams p = gainComputer(4.0f, -20.0f, 8.4f);
    const float slope = 1.0f / 4.0f - 1.0f;
    // Half-way into the knee the quadratic gives (W/2)^2 * slope / (2W) = W * slope / 8.
    EXPECT_NEAR(p.computeGain(std::pow(10.0f, -20.0f / 20.0f)), 8.4f * slope / 8.0f, 1e-4f);
    // -15.8 dB is the upper end of the knee. There the quadratic gives 8.4^2 * slope / 16.8 = 4.2
    // * slope, the same as the straight line, so values taken 0.001 dB to either side must nearly
    // agree.
    const float justBelowTop = std::pow(10.0f, (-15.8f - 0.001f) / 20.0f);
    const float justAboveTop = std::pow(10.0f, (-15.8f + 0.001f) / 20.0f);
    EXPECT_NEAR(p.computeGain(justBelowTop), p.computeGain(justAboveTop), 2e-3f);
    EXPECT_NEAR(p.computeGain(justAboveTop), 4.2f * slope, 2e-3f);
}

TEST(Limiter, ClampsLoudInputToUnityAndPassesQuietInput)
{
    BandCompressor comp;
    comp.configure(44100, 0.0f, 0.0f, 34.4f, 4.0f, -20.0f, 8.4f, 0.01f, 0.1f, 3.0f);
    // The slope is exactly -1 only if the reciprocal of the ratio vanishes next to 1, which makes
    // every further dB of input a dB of reduction.
    EXPECT_EQ(1.0f / comp.limiter.ratio - 1.0f, -1.0f);
    EXPECT_NEAR(std::fabs(comp.limiter.computeGain(2.0f)), 20.0f * std::log10(2.0f), 1e-4f);

    // Without delay, make-up or detector input the gain is exactly 1 and the step is the
    // limiter alone.
    comp.detector.setAutoMakeUp(false);
    float l = 2.0f, r = -0.5f;
    comp.processSample(l, r, 0.0f, 0.0f);
    // The left channel is pulled down from 2 to 1 while the right one keeps its exact value, so
    // each channel is limited by its own level.
    EXPECT_NEAR(l, 1.0f, 1e-6f);
    EXPECT_EQ(r, -0.5f) << "-6 dBFS lies below the knee and passes unchanged";
}

struct CoefCase
{
    float seconds;
    int sampleRate;
    float expected;
};

std::ostream& operator<<(std::ostream& os, const CoefCase& c)
{
    return os << c.seconds << " s at " << c.sampleRate << " Hz";
}

class TimeCoefficient : public ::testing::TestWithParam<CoefCase>
{
};

// The expected values follow 1 - exp(-1 / (seconds * rate)). For 0.0182066448 s at 44100 Hz the
// product is about 802.9 samples, which gives 0.00124469. A time of zero must give 1, an immediate
// jump, and not a division by zero.
TEST_P(TimeCoefficient, MatchesTheOnePoleFormula)
{
    EXPECT_NEAR(timeCoefficient(GetParam().seconds, GetParam().sampleRate), GetParam().expected, 2e-9f);
}

INSTANTIATE_TEST_SUITE_P(Table, TimeCoefficient,
                         ::testing::Values(CoefCase{0.0182066448f, 44100, 0.00124469f},
                                           CoefCase{0.120163858f, 44100, 0.000188689f},
                                           CoefCase{0.0f, 44100, 1.0f}));

TEST(Ballistics, AttackAndReleaseCoefficientsApplyToRisingAndFallingGainChange)
{
    CompressorDetector d;
    d.configure(44100, 34.4f, 4.0f, -20.0f, 0.0f, 0.0f, 0.1f);
    // The high-pass filter would remove the constant input used here, so it is switched off to let
    // the full level reach the gain computer.
    d.sidechainFilterEnabled = 0;
    d.setAutoMakeUp(false);

    // 0 dBFS lies 20 dB over the threshold: at ratio 4 the gain change is -15 dB, s = 225.
    // An attack time of 0 gives the coefficient 1, so the state follows at once.
    d.advance(1.0f);
    EXPECT_NEAR(d.ballistics.state, 225.0f, 1e-3f);
    // The state holds the square of the gain change in dB, so the gain comes from its root:
    // sqrt(225) = 15 dB of reduction, a factor of about 0.178.
    EXPECT_NEAR(d.detect(1.0f), std::pow(10.0f, -15.0f / 20.0f), 1e-6f);

    // Coefficients are written directly to make the steps easy to follow. Each step moves the
    // state by coefficient * (target - state): 200 + 0.5 * (225 - 200) = 212.5 when rising, then
    // 212.5 * (1 - 0.25) = 159.375 when falling towards 0.
    d.ballistics.attackCoef = 0.5f;
    d.ballistics.releaseCoef = 0.25f;
    d.ballistics.state = 200.0f;
    d.advance(1.0f); // rising: attack
    EXPECT_NEAR(d.ballistics.state, 212.5f, 1e-3f);
    d.advance(0.0f); // falling to 0: release
    EXPECT_NEAR(d.ballistics.state, 212.5f * 0.75f, 1e-3f);
}

TEST(SidechainHighPass, ClampsTheCutoffAndMatchesTheButterworthCoefficients)
{
    SidechainHighPass f;
    f.setCutoff(44100, 10.0f);
    EXPECT_EQ(f.cutoff, 20.0f);
    f.setCutoff(44100, 1000.0f);
    EXPECT_EQ(f.cutoff, 600.0f);

    f.setCutoff(44100, 34.4f);
    // The feedback coefficients c1 and c2 are stored with the sign for adding, so c1 is positive
    // where the usual textbook denominator has a negative term.
    EXPECT_FLOAT_EQ(f.b0, 0.99654043f);
    EXPECT_FLOAT_EQ(f.b1, -1.9930809f);
    EXPECT_FLOAT_EQ(f.b2, 0.99654043f);
    EXPECT_FLOAT_EQ(f.c1, 1.9930688f);
    EXPECT_FLOAT_EQ(f.c2, -0.99309272f);
}

TEST(SidechainHighPass, CutsDirectCurrentAndPassesTheMids)
{
    auto settledGain = [](double hz)
    {
        SidechainHighPass f;
        f.setCutoff(44100, 34.4f);
        float peak = 0.0f;
        for (int i = 0; i < 44100; ++i)
        {
            const float y =
                f.process(static_cast<float>(std::cos(2.0 * 3.141592653589793 * hz * i / 44100.0)));
            // The first half second is left out so that the filter's start-up transient does not
            // count as the peak.
            if (i > 22050)
                peak = std::max(peak, std::fabs(y));
        }
        return peak;
    };
    // Single-precision coefficients leave DC about 58 dB down rather than at zero.
    EXPECT_LT(settledGain(0.0), 0.002f);
    EXPECT_NEAR(settledGain(1000.0), 1.0f, 0.01f);
    EXPECT_NEAR(settledGain(34.4), 0.7071f, 0.01f) << "-3 dB at the cutoff";
}

TEST(AutomaticMakeUp, IsHalfTheReductionAtZeroDbfs)
{
    CompressorDetector d;
    d.configure(44100, 34.4f, 16.58f, -48.0f, 8.4f, 0.01f, 0.1f);
    EXPECT_EQ(d.autoMakeUp, 1);
    const float slope = 1.0f / 16.58f - 1.0f;
    // The make-up is slope * threshold / 2, here -0.93969 * -24 = 22.55 dB. The product is taken
    // in double and then narrowed, and the exact comparison relies on the same order.
    EXPECT_EQ(d.makeUpDb, static_cast<float>(static_cast<double>(slope) * (-48.0 * 0.5)));
    EXPECT_NEAR(d.makeUpDb, 22.55f, 0.01f);

    d.setAutoMakeUp(false);
    EXPECT_EQ(d.makeUpDb, 0.0f);
    d.setRatio(4.0f);
    EXPECT_EQ(d.makeUpDb, 0.0f) << "a manual make-up does not follow the settings";
    d.setAutoMakeUp(true);
    // The ratio set while make-up was manual takes effect once automatic make-up returns: -0.75 *
    // -24 = 18 dB. Raising the threshold to -20 then gives -0.75 * -10 = 7.5 dB.
    EXPECT_NEAR(d.makeUpDb, 18.0f, 1e-5f);
    d.setThresholdDb(-20.0f);
    EXPECT_NEAR(d.makeUpDb, 7.5f, 1e-5f);
}

// Steps a lookahead compressor through a burst and returns its left output.
std::vector<float> burstResponse(BandCompressor& comp, int n)
{
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
    {
        const float x = (i >= 100 && i < 300) ? 0.9f : 0.01f;
        float l = x, r = x;
        comp.processSample(l, r, x, x);
        out.push_back(l);
    }
    return out;
}

TEST(BandCompressor, SetSampleRateKeepsTheLinesAndConfigureClearsThem)
{
    BandCompressor a, b;
    for (BandCompressor* c : {&a, &b})
        c->configure(44100, 0.02f, 0.02f, 34.4f, 4.0f, -20.0f, 8.4f, 0.01f, 0.1f, 3.0f);
    // Both compressors get the same history, so any later difference comes from the calls made in
    // between.
    burstResponse(a, 400);
    burstResponse(b, 400);

    // Same rate again: delays and coefficients come out the same, so a kept history makes
    // both compressors continue identically; a reconfigured one starts from silence.
    a.setSampleRate(44100);
    EXPECT_EQ(burstResponse(a, 1000), burstResponse(b, 1000));

    b.configure(44100, 0.02f, 0.02f, 34.4f, 4.0f, -20.0f, 8.4f, 0.01f, 0.1f, 3.0f);
    EXPECT_EQ(b.detector.ballistics.state, 0.0f);
    EXPECT_EQ(b.detector.filter.y1, 0.0f);
    float l = 0.3f, r = 0.3f;
    b.processSample(l, r, 0.3f, 0.3f);
    EXPECT_EQ(l, 0.0f) << "the signal lines were zeroed";

    // The delay grows from 882 to 960 samples. More than 960 samples have gone through by now, so
    // the new reading point falls on real signal.
    a.setSampleRate(48000);
    EXPECT_EQ(a.delaySamples, 960);
    EXPECT_EQ(a.detector.sampleRate, 48000);
    EXPECT_FLOAT_EQ(a.detector.ballistics.attackCoef, timeCoefficient(0.01f, 48000));
    float l2 = 0.0f, r2 = 0.0f;
    a.processSample(l2, r2, 0.0f, 0.0f);
    EXPECT_NE(l2, 0.0f) << "old contents are read at the new distance";
}

TEST(BandCompressor, LookaheadReducesTheGainBeforeTheBurstArrives)
{
    BandCompressor comp;
    comp.configure(44100, 0.002f, 0.002f, 34.4f, 10.0f, -30.0f, 0.0f, 0.0005f, 0.1f, 3.0f);
    comp.detector.setAutoMakeUp(false);
    const int d1 = comp.delaySamples;
    // 44100 * 0.002 = 88.2, rounded up to 89.
    ASSERT_EQ(d1, 89);
    const std::vector<float> out = burstResponse(comp, 400 + d1);
    // The detector sees the burst d1 samples before it leaves the signal line: the quiet
    // signal just ahead of it is already turned down, and the burst arrives reduced.
    EXPECT_NEAR(out[95], 0.01f, 1e-6f) << "neither path has reached the burst yet";
    // Output index i carries input i - 89. Index 188 is therefore the last quiet sample before the
    // burst and index 189 the first loud one.
    EXPECT_LT(out[99 + d1], 0.01f * 0.5f);
    EXPECT_LT(out[100 + d1], 0.9f * 0.5f);
}

// The engine's run of twin steps against the per-sample steps it stands for: signal delays
// even, odd and none, a detector line with and without delay, runs of one sample to more than
// one piece, settings that hold and settings written at every sample.
struct TwinCase
{
    int sampleRate;
    float delayTime;
    float lookaheadTime;
    int runLength;
    bool movingSettings;
};

std::ostream& operator<<(std::ostream& os, const TwinCase& c)
{
    return os << c.sampleRate << " Hz, " << c.delayTime << " s / " << c.lookaheadTime << " s, runs of "
              << c.runLength << (c.movingSettings ? ", moving settings" : "");
}

class TwinSteps : public ::testing::TestWithParam<TwinCase>
{
};

TEST_P(TwinSteps, EqualOneAdvanceAndOneProcessSamplePerSample)
{
    const TwinCase c = GetParam();
    BandCompressor run, plain;
    for (BandCompressor* comp : {&run, &plain})
        comp->configure(c.sampleRate, c.delayTime, c.lookaheadTime, 34.4f, 6.0f, -30.0f, 8.4f, 0.0005f, 0.05f,
                        3.0f);

    // Most run lengths do not divide 5000, so the last run is shorter and the block code also
    // meets an uneven remainder.
    const int total = 5000;
    std::vector<float> lowL(total), lowR(total), sumL(total), sumR(total), ratios(total), thresholds(total);
    for (int i = 0; i < total; ++i)
    {
        // Bursts well above the knee and into the limiter, quiet stretches below it.
        const float level = (i / 700) % 2 == 0 ? 1.6f : 0.004f;
        lowL[i] = level * static_cast<float>(std::sin(0.01 * i));
        lowR[i] = level * static_cast<float>(std::sin(0.013 * i + 1.0));
        sumL[i] = level * static_cast<float>(std::sin(0.07 * i));
        // Exact zeros are mixed in because the gain computer treats zero input as a case of its
        // own, having no logarithm to take.
        sumR[i] = i % 97 == 0 ? 0.0f : level * static_cast<float>(std::cos(0.05 * i));
        // The ratio climbs from 2 to 16.95 and the threshold from -40 to -10.06 dB. Their periods
        // of 300 and 500 samples differ, so the pairs keep changing, and both jump back at the end
        // of a period.
        ratios[i] = 2.0f + static_cast<float>(i % 300) * 0.05f;
        thresholds[i] = -40.0f + static_cast<float>(i % 500) * 0.06f;
    }

    std::vector<float> outL(total), outR(total), makeUps(total);
    for (int at = 0; at < total; at += c.runLength)
    {
        const int n = std::min(c.runLength, total - at);
        // Null pointers for the ratios and thresholds mean that the configured settings hold for
        // the whole run.
        run.processTwinSteps(lowL.data() + at, lowR.data() + at, sumL.data() + at, sumR.data() + at,
                             c.movingSettings ? ratios.data() + at : nullptr,
                             c.movingSettings ? thresholds.data() + at : nullptr, outL.data() + at,
                             outR.data() + at, makeUps.data() + at, n);
    }
    for (int i = 0; i < total; ++i)
    {
        if (c.movingSettings)
        {
            // The settings of a sample must be written before its first step, since both steps and
            // the make-up value compared below depend on them.
            plain.detector.setRatio(ratios[i]);
            plain.detector.setThresholdDb(thresholds[i]);
        }
        plain.advanceSample(lowL[i], lowR[i], lowL[i], lowR[i]);
        float l = sumL[i], r = sumR[i];
        plain.processSample(l, r, sumL[i], sumR[i]);
        // Equality is exact: the block form may not reorder arithmetic in a way that changes
        // rounding.
        ASSERT_EQ(outL[i], l) << "sample " << i;
        ASSERT_EQ(outR[i], r) << "sample " << i;
        ASSERT_EQ(makeUps[i], plain.detector.makeUpDb) << "sample " << i;
    }
    EXPECT_EQ(run.detector.ballistics.state, plain.detector.ballistics.state);
    EXPECT_EQ(run.detector.filter.y1, plain.detector.filter.y1);
    EXPECT_EQ(run.detector.filter.x2, plain.detector.filter.x2);

    // The lines' contents: both go on alike.
    for (int i = 0; i < 3000; ++i)
    {
        float a = 0.5f, b = -0.25f, p = 0.5f, q = -0.25f;
        run.processSample(a, b, 0.1f, 0.1f);
        plain.processSample(p, q, 0.1f, 0.1f);
        ASSERT_EQ(a, p) << "step " << i << " after";
        ASSERT_EQ(b, q) << "step " << i << " after";
    }
}

// The signal delays come to 960, 883, 0, 882 and 5 samples. The detector line is delayed by 441
// where the lookahead is half the delay, and by 5 in the last case, which has no lookahead.
INSTANTIATE_TEST_SUITE_P(
    Table, TwinSteps,
    ::testing::Values(TwinCase{48000, 0.02f, 0.02f, 64, false}, TwinCase{48000, 0.02f, 0.02f, 64, true},
                      TwinCase{44110, 0.02f, 0.02f, 37, false}, TwinCase{44100, 0.0f, 0.0f, 1, false},
                      TwinCase{44100, 0.0f, 0.0f, 65, true}, TwinCase{44100, 0.02f, 0.01f, 200, false},
                      TwinCase{44100, 0.02f, 0.01f, 7, true}, TwinCase{44100, 0.0001f, 0.0f, 128, false}));
} // namespace
