// The latency the processor reports: prepareToPlay, rate changes and the Lookahead and Bypass
// parameters, block by block.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
using plugintest::FreshProcessor;
constexpr int lookaheadIndex = 6;
constexpr int bypassIndex = 7;

TEST(ProcessorLatency, NoneBeforeTheFirstPrepare)
{
    FreshProcessor fresh;
    EXPECT_EQ(fresh.processor.getLatencySamples(), 0);
}

TEST(ProcessorLatency, PrepareReportsTheLatencyOfTheValuesSetBeforeIt)
{
    // The figure read after prepare is the one the blocks keep.
    struct Case
    {
        const char* what;
        float lookahead, bypass;
        int latency;
    };
    const Case cases[] = {
        {"Lookahead on", 1.0f, 0.0f, 441},
        {"Lookahead off", 0.0f, 0.0f, 0},
        {"Bypass on", 1.0f, 1.0f, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FreshProcessor fresh;
        fresh.set(lookaheadIndex, c.lookahead);
        fresh.set(bypassIndex, c.bypass);
        fresh.prepare(44100.0);
        EXPECT_EQ(fresh.processor.getLatencySamples(), c.latency);
        fresh.runBlock();
        EXPECT_EQ(fresh.processor.getLatencySamples(), c.latency);
    }
}

TEST(ProcessorLatency, LookaheadDelayIsOneHundredthOfTheRateFlooredAt44100)
{
    struct Case
    {
        double rate;
        float engineRate;
        int latency;
    };
    const Case cases[] = {
        {8000.0, 44100.0f, 441},     {22050.0, 44100.0f, 441},    {44100.0, 44100.0f, 441},
        {48000.0, 48000.0f, 480},    {88200.0, 88200.0f, 882},    {96000.0, 96000.0f, 960},
        {176400.0, 176400.0f, 1764}, {192000.0, 192000.0f, 1920},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rate);
        FreshProcessor fresh;
        fresh.prepare(c.rate);
        EXPECT_EQ(fresh.processor.getLatencySamples(), c.latency);
        EXPECT_EQ(fresh.processor.getEngine().sampleRate, c.engineRate);
        fresh.runBlock();
        EXPECT_EQ(fresh.processor.getLatencySamples(), c.latency);
    }
}

TEST(ProcessorLatency, LaterRateChangeReportsTheNewDelay)
{
    struct Case
    {
        const char* what;
        float lookahead, bypass;
        int after48k;
    };
    const Case cases[] = {
        {"Lookahead on, Bypass off", 1.0f, 0.0f, 480},
        {"Bypass on", 1.0f, 1.0f, 0},
        {"Lookahead off", 0.0f, 0.0f, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FreshProcessor fresh;
        fresh.set(lookaheadIndex, c.lookahead);
        fresh.set(bypassIndex, c.bypass);
        fresh.prepare(44100.0);
        fresh.runBlock();
        fresh.prepare(48000.0);
        EXPECT_EQ(fresh.processor.getLatencySamples(), c.after48k);
        EXPECT_EQ(fresh.processor.getEngine().sampleRate, 48000.0f);
    }
}

TEST(ProcessorLatency, PrepareAtAnUnchangedRateReportsTheLatencyOfTheValues)
{
    FreshProcessor fresh;
    fresh.prepare(44100.0);
    fresh.runBlock();
    ASSERT_EQ(fresh.processor.getLatencySamples(), 441);
    // Within 1 Hz the engine keeps its rate; a Lookahead switched off meanwhile counts at once.
    fresh.set(lookaheadIndex, 0.0f);
    fresh.prepare(44100.9);
    EXPECT_EQ(fresh.processor.getLatencySamples(), 0);
    EXPECT_EQ(fresh.processor.getEngine().sampleRate, 44100.0f);
}

TEST(ProcessorLatency, BypassDropsTheDelayAtOnceAndLookaheadBringsItBackABlockLater)
{
    for (float on : {0.5f, 1.0f})
    {
        SCOPED_TRACE(on);
        FreshProcessor fresh;
        fresh.prepare(44100.0);
        fresh.runBlock();
        ASSERT_EQ(fresh.processor.getLatencySamples(), 441);

        fresh.set(bypassIndex, on);
        fresh.runBlock();
        EXPECT_TRUE(fresh.processor.getEngine().bypass);
        EXPECT_EQ(fresh.processor.getLatencySamples(), 0);

        fresh.set(bypassIndex, 0.0f);
        fresh.runBlock();
        EXPECT_FALSE(fresh.processor.getEngine().bypass);
        EXPECT_EQ(fresh.processor.getLatencySamples(), 0) << "Lookahead ran before Bypass was cleared";
        fresh.runBlock();
        EXPECT_EQ(fresh.processor.getLatencySamples(), 441);
    }
}

TEST(ProcessorLatency, LookaheadCountsAsOnFromOneHalf)
{
    struct Case
    {
        float lookahead;
        int latency;
    };
    for (const Case c : {Case{0.5f, 441}, Case{0.49f, 0}, Case{1.0f, 441}, Case{0.0f, 0}})
    {
        SCOPED_TRACE(c.lookahead);
        FreshProcessor fresh;
        fresh.prepare(44100.0);
        fresh.set(lookaheadIndex, c.lookahead);
        fresh.runBlock();
        EXPECT_EQ(fresh.processor.getLatencySamples(), c.latency);
    }
}

TEST(ProcessorLatency, HostBypassKeepsTheLatencyAndStillFollowsTheParameters)
{
    FreshProcessor fresh;
    fresh.prepare(48000.0);
    fresh.runBlock();
    ASSERT_EQ(fresh.processor.getLatencySamples(), 480);

    fresh.runBlock(true);
    EXPECT_EQ(fresh.processor.getLatencySamples(), 480);

    fresh.set(lookaheadIndex, 0.0f);
    fresh.runBlock(true);
    EXPECT_EQ(fresh.processor.getLatencySamples(), 0);
    EXPECT_EQ(fresh.processor.getEngine().lookahead, 0.0f);
}

TEST(ProcessorLatency, NonFiniteSwitchValuesKeepTheLastFiniteOne)
{
    FreshProcessor fresh;
    fresh.prepare(44100.0);
    fresh.runBlock();
    // A host's automation can hand over a NaN, which the parameter stores as it is.
    fresh.parameter(lookaheadIndex).setValue(std::numeric_limits<float>::quiet_NaN());
    fresh.parameter(bypassIndex).setValue(std::numeric_limits<float>::quiet_NaN());
    fresh.runBlock();
    EXPECT_EQ(fresh.processor.getLatencySamples(), 441);
    EXPECT_EQ(fresh.processor.getEngine().lookahead, 1.0f);
    EXPECT_FALSE(fresh.processor.getEngine().bypass);
}
} // namespace
