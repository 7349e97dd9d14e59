/*
 * Checks the engine's control side through PilkProcessor's public fields: the setters' mappings,
 * the state after construction, the threshold and ratio law, the Maximize and Lookahead switches,
 * and sample rate changes. Each test builds its own engine at 44100 Hz where it needs one, and
 * none of them calls process(). The ramped setters move only a target, while updateBandSettings()
 * reads the value a ramp has reached, so a test that wants settled settings calls resetRamps()
 * between the two. Many comparisons are exact, so a change of rounding in the engine can fail
 * them.
 */
#include "PilkProcessor.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

namespace
{
TEST(EngineSetters, InputGainMapsOntoOneHundredthToTwo)
{
    PilkProcessor e(44100.0f);
    e.setInputGain(0.0f);
    EXPECT_EQ(e.inputGain.target, 0.01f);
    e.setInputGain(1.0f);
    EXPECT_EQ(e.inputGain.target, 2.0f);
    e.setInputGain(0.35f);
    // The map is linear, 0.01 + 1.99 * value: 0.35 gives 0.01 + 0.6965 = 0.7065. The comparison is
    // exact, so an algebraically equal formula that rounds differently may fail here.
    EXPECT_EQ(e.inputGain.target, 0.70649999f);
}

TEST(EngineSetters, RampedSettersTakeTheirTargets)
{
    PilkProcessor e(44100.0f);
    e.setThreshold(0.25f);
    e.setOutputGain(0.4f);
    e.setEqLowGain(0.3f);
    e.setEqMidGain(0.6f);
    e.setEqHighGain(1.0f);
    e.setMix(0.2f);
    e.setMakeUpGain(0.9f);
    // The threshold is held inverted, 1 - 0.25 = 0.75, and the EQ gains are doubled, so an EQ
    // parameter of 0.5 means a gain of 1.
    EXPECT_EQ(e.inverseThreshold.target, 0.75f);
    EXPECT_EQ(e.outputGain.target, 0.4f);
    EXPECT_EQ(e.eqLowGain.target, 0.6f);
    EXPECT_EQ(e.eqMidGain.target, 1.2f);
    EXPECT_EQ(e.eqHighGain.target, 2.0f);
    EXPECT_EQ(e.mix.target, 0.2f);
    EXPECT_EQ(e.makeUpGain.target, 0.9f);

    e.resetRamps();
    for (LinearRamp* r : {&e.inverseThreshold, &e.outputGain, &e.eqLowGain, &e.mix, &e.makeUpGain})
    {
        EXPECT_EQ(r->countdown, 0);
        // With no steps left, a further nextValue() must stay on the target instead of moving past
        // it.
        EXPECT_EQ(r->nextValue(), r->target);
    }
}

TEST(EngineConstruction, StartsWithTheLookaheadCompressorAndRestingRamps)
{
    PilkProcessor e(44100.0f);
    EXPECT_EQ(e.activeCompressor, &e.lookaheadCompressor);
    // The ramp starts at a plain gain of 0.35, not at the 0.7065 that setInputGain(0.35f) would
    // aim for.
    EXPECT_EQ(e.inputGain.current, 0.35f);
    EXPECT_EQ(e.eqMidGain.target, 0.8f);
    EXPECT_EQ(e.makeUpGain.target, 0.0f);
    EXPECT_EQ(e.dryDelayLeft.getDelay(), 441);
    // The compressor takes two steps for each audio sample, so 882 steps last 441 samples and
    // match the dry delay.
    EXPECT_EQ(e.lookaheadCompressor.delaySamples, 882);
    EXPECT_EQ(e.directCompressor.delaySamples, 0);
    EXPECT_EQ(e.lookaheadCompressor.disabled, 0);
    EXPECT_EQ(e.lookaheadCompressor.detector.filter.cutoff, 34.4f);
    EXPECT_EQ(e.lookaheadCompressor.limiter.kneeDb, 3.0f);
    EXPECT_FALSE(e.newData.load());
    // Threshold smoothed to 1 (inverse 1 means Threshold 0): -48 dB, ratio for the middle
    // position.
    EXPECT_EQ(e.lookaheadCompressor.detector.params.thresholdDb, -48.0f);
}

// One row per switch value. The attack column serves the release factor too, because both must
// give the same numbers.
struct FactorCase
{
    float value;
    float attack;
    float ratio;
};

std::ostream& operator<<(std::ostream& os, const FactorCase& c)
{
    return os << "switch at " << c.value;
}

class SwitchFactors : public ::testing::TestWithParam<FactorCase>
{
};

// 0.33f itself already belongs to the middle position. At the upper bound 0.66f widens to a double
// slightly above 0.66 and counts as upper; a comparison in float would find the two equal and
// leave it in the middle.
TEST_P(SwitchFactors, UseStrictThresholdsWithTheUpperOneInDouble)
{
    EXPECT_EQ(PilkProcessor::attackFactor(GetParam().value), GetParam().attack);
    EXPECT_EQ(PilkProcessor::releaseFactor(GetParam().value), GetParam().attack);
    EXPECT_EQ(PilkProcessor::ratioFactor(GetParam().value), GetParam().ratio);
}

INSTANTIATE_TEST_SUITE_P(Table, SwitchFactors,
                         ::testing::Values(FactorCase{0.0f, 0.3f, 0.2f}, FactorCase{0.32f, 0.3f, 0.2f},
                                           FactorCase{0.33f, 1.0f, 1.0f}, FactorCase{1.0f / 3.0f, 1.0f, 1.0f},
                                           FactorCase{0.5f, 1.0f, 1.0f},
                                           // The float nearest 0.66 lies just above it.
                                           FactorCase{0.66f, 2.4f, 3.0f},
                                           FactorCase{std::nextafter(0.66f, 0.0f), 1.0f, 1.0f},
                                           FactorCase{2.0f / 3.0f, 2.4f, 3.0f},
                                           FactorCase{1.0f, 2.4f, 3.0f}));

struct LawCase
{
    float threshold; // normalised parameter, smoothed
    float ratioSwitch;
    float thresholdDb;
    float ratio;
};

std::ostream& operator<<(std::ostream& os, const LawCase& c)
{
    return os << "threshold " << c.threshold << ", ratio switch " << c.ratioSwitch;
}

class ThresholdLaw : public ::testing::TestWithParam<LawCase>
{
};

TEST_P(ThresholdLaw, MovesThresholdAndRatioTogether)
{
    PilkProcessor e(44100.0f);
    e.setThreshold(GetParam().threshold);
    e.resetRamps();
    // Set as a bare field, so the new ratio reaches the compressor only through the
    // updateBandSettings() call below.
    e.ratio = GetParam().ratioSwitch;
    e.updateBandSettings();
    const GainComputerParams& p = e.activeCompressor->detector.params;
    EXPECT_FLOAT_EQ(p.thresholdDb, GetParam().thresholdDb);
    EXPECT_NEAR(p.ratio, GetParam().ratio, 0.005f);
}

// Raising Threshold from 0 to 1 lifts the level from -48 to -6.72 dB and flattens the ratio as
// well. The part of the ratio above 1 scales with ratioFactor: at Threshold 0, 15.58 times 0.2, 1
// and 3 gives 3.116, 15.58 and 46.74.
INSTANTIATE_TEST_SUITE_P(
    Table, ThresholdLaw,
    ::testing::Values(LawCase{0.0f, 0.0f, -48.0f, 4.116f}, LawCase{0.0f, 0.5f, -48.0f, 16.58f},
                      LawCase{0.0f, 1.0f, -48.0f, 47.74f}, LawCase{1.0f, 0.0f, -6.720001f, 1.532f},
                      LawCase{1.0f, 0.5f, -6.720001f, 3.66f}, LawCase{1.0f, 1.0f, -6.720001f, 8.98f}));

TEST(ThresholdLaw, ReadsTheRampsAccumulatedValueNotItsTarget)
{
    PilkProcessor e(44100.0f);
    e.setThreshold(1.0f); // inverse target 0, current still 1
    // Without resetRamps() the ramp has not moved; -6.72 dB here would mean that the target had
    // been read.
    EXPECT_EQ(e.activeCompressor->detector.params.thresholdDb, -48.0f);
}

TEST(Maximize, GivesTheAutomaticMakeUpAndSwitchesItOffForBothCompressors)
{
    PilkProcessor e(44100.0f);
    e.setThreshold(0.0f);
    e.resetRamps();
    e.updateBandSettings();
    e.setMaximize(1.0f);
    // This equals half the reduction of a 0 dB level at the middle ratio: 48 * (1 - 1 / 16.58) / 2
    // = 22.55 dB.
    EXPECT_NEAR(e.activeCompressor->detector.makeUpDb, 22.55f, 0.01f);

    e.setMaximize(0.49f);
    EXPECT_EQ(e.lookaheadCompressor.detector.makeUpDb, 0.0f);
    EXPECT_EQ(e.directCompressor.detector.makeUpDb, 0.0f);
    EXPECT_EQ(e.directCompressor.detector.autoMakeUp, 0);

    e.setMaximize(0.5f);
    EXPECT_EQ(e.lookaheadCompressor.detector.autoMakeUp, 1);
    // The direct compressor is not the active one here, yet it must follow, so that a later
    // Lookahead switch finds it set up.
    EXPECT_GT(e.directCompressor.detector.makeUpDb, 0.0f);
}

TEST(Lookahead, OnlyTurningItOnOrOffClearsTheDryLinesAndEveryValuePicksTheCompressor)
{
    PilkProcessor e(44100.0f);
    // Straight into the lines, so that they hold something while Lookahead is off as well.
    auto fillDryLines = [&]
    {
        // 1000 samples are more than the 441 of the delay, so a line that was not cleared gives
        // back nothing but 0.5.
        for (int i = 0; i < 1000; ++i)
        {
            e.dryDelayLeft.processOne(0.5f);
            e.dryDelayRight.processOne(0.5f);
        }
    };
    auto dryLinesEmpty = [&]
    {
        // The next 441 samples out of a cleared line are zeros.
        std::vector<float> probe(441, 0.25f), right(441, 0.25f);
        // The probe is no longer than the delay, so its own 0.25 cannot come out and be taken for
        // old content.
        e.processDelayOnly(probe.data(), right.data(), probe.data(), right.data(), 441);
        for (float v : probe)
            if (v != 0.0f)
                return false;
        return true;
    };

    // What a host's interpolated automation sends, and the real switches. While Lookahead is
    // off the dry lines are not used, so there is nothing to see in them.
    enum Lines
    {
        kept,
        cleared,
        unused
    };
    struct Step
    {
        float value;
        Lines lines;
        bool lookaheadCompressor;
    };
    // The order matters, since each step starts from the state the one before it left: 1.0 clears
    // the lines after 0.3 but not as the first step. NaN counts as off, which is why 0.75 after it
    // clears them again.
    const Step steps[] = {
        {1.0f, kept, true},     {0.9f, kept, true},     {0.8f, kept, true},    {0.6f, kept, true},
        {0.8f, kept, true},     {0.5f, kept, true},     {0.0f, unused, false}, {0.3f, unused, false},
        {1.0f, cleared, true},  {0.49f, unused, false}, {0.5f, cleared, true}, {std::nanf(""), unused, false},
        {0.75f, cleared, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "Lookahead " << step.value);
        // Refilled before every switch, so that empty lines can only be the work of this step's
        // setLookahead().
        fillDryLines();
        e.setLookahead(step.value);
        EXPECT_EQ(e.activeCompressor,
                  step.lookaheadCompressor ? &e.lookaheadCompressor : &e.directCompressor);
        if (step.lines != unused)
        {
            EXPECT_EQ(dryLinesEmpty(), step.lines == cleared);
        }
    }
}

TEST(SampleRate, ChangesOfOneHertzOrLessAreIgnored)
{
    PilkProcessor e(44100.0f);
    EXPECT_FALSE(e.setSampleRate(44101.0f));
    EXPECT_EQ(e.sampleRate, 44100.0f);
    EXPECT_EQ(e.lookaheadCompressor.delaySamples, 882);
    // A NaN rate is refused like a change that is too small, and the old rate stays.
    EXPECT_FALSE(e.setSampleRate(std::nanf("")));

    EXPECT_TRUE(e.setSampleRate(44101.5f));
    EXPECT_EQ(e.sampleRate, 44101.5f);
    EXPECT_EQ(e.lookaheadCompressor.sampleRate, 44101);
    // The delay is rounded up: 44101 * 0.02 = 882.02 gives 883. The compressor holds the rate cut
    // to a whole number, while the engine keeps 44101.5.
    EXPECT_EQ(e.lookaheadCompressor.delaySamples, 883);
    // The expected coefficient comes from a fresh splitter at 44101, which shows that the
    // splitters take the whole-number rate too.
    EXPECT_EQ(e.splitterLeft.coefLow,
              []
              {
                  BandSplitter s;
                  s.reset(44101);
                  return s.coefLow;
              }());
}

TEST(SampleRate, RederivesDelaysAndCoefficients)
{
    PilkProcessor e(44100.0f);
    ASSERT_TRUE(e.setSampleRate(48000.0f));
    EXPECT_EQ(e.dryDelayLeft.getDelay(), 480);
    EXPECT_EQ(e.dryDelayRight.getDelay(), 480);
    EXPECT_EQ(e.lookaheadCompressor.delaySamples, 960);
    EXPECT_EQ(e.lookaheadCompressor.detector.sampleRate, 48000);
    EXPECT_EQ(e.directCompressor.detector.sampleRate, 48000);
    EXPECT_NEAR(e.splitterLeft.coefLow, 0.22181043, 5e-9);
    EXPECT_NEAR(e.splitterRight.coefHigh, 0.45542723, 5e-9);
}
} // namespace
