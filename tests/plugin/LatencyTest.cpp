// The latency the processor reports: prepareToPlay, rate changes and the Lookahead and Bypass
// parameters, block by block.
#include "ProcessorFixture.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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
    // The output lies 3 samples behind the input without Lookahead, for the band splitter, and
    // the lookahead delay more with it; Bypass changes nothing. The figure read after prepare
    // is the one the blocks keep.
    struct Case
    {
        const char* what;
        float lookahead, bypass;
        int latency;
    };
    const Case cases[] = {
        {"Lookahead on", 1.0f, 0.0f, 444},
        {"Lookahead off", 0.0f, 0.0f, 3},
        {"Bypass on", 1.0f, 1.0f, 444},
        {"Lookahead off, Bypass on", 0.0f, 0.5f, 3},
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

TEST(ProcessorLatency, IsTheLookaheadDelayOfTheRateFlooredAt44100PlusThreeSamples)
{
    struct Case
    {
        double rate;
        float engineRate;
        int latency;
    };
    // Up to 499999.96875 Hz, the highest rate the engine serves.
    const Case cases[] = {
        {8000.0, 44100.0f, 444},     {22050.0, 44100.0f, 444},
        {44100.0, 44100.0f, 444},    {48000.0, 48000.0f, 483},
        {88200.0, 88200.0f, 885},    {96000.0, 96000.0f, 963},
        {176400.0, 176400.0f, 1767}, {192000.0, 192000.0f, 1923},
        {384000.0, 384000.0f, 3843}, {499999.96875, 499999.96875f, 5002},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rate);
        FreshProcessor fresh;
        fresh.prepare(c.rate);
        EXPECT_EQ(fresh.processor.getLatencySamples(), c.latency);
        EXPECT_EQ(ProcessorInspector::engine(fresh.processor).sampleRate, c.engineRate);
        fresh.runBlock();
        EXPECT_EQ(fresh.processor.getLatencySamples(), c.latency);
    }
}

// Music through processBlock in blocks of 512, both channels.
std::vector<float> render(FreshProcessor& fresh)
{
    const auto music = testsignal::makeMusicLike(44100, 0.25);
    std::vector<float> out;
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    for (std::size_t start = 0; start + 512 <= music.left.size(); start += 512)
    {
        buffer.copyFrom(0, 0, music.left.data() + start, 512);
        buffer.copyFrom(1, 0, music.right.data() + start, 512);
        fresh.processor.processBlock(buffer, midi);
        for (int c = 0; c < 2; ++c)
            out.insert(out.end(), buffer.getReadPointer(c), buffer.getReadPointer(c) + 512);
    }
    return out;
}

// A host may send any rate. One the engine's delay lines cannot serve, or one that is no rate
// at all, runs as 44100 Hz does: the same latency and the same output, bit for bit, also when
// it follows a served rate.
TEST(ProcessorLatency, RatesTheEngineCannotServeRunAsAt44100)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double rates[] = {
        500000.0, 768000.0, 1.0e6,        5.0e6, 2147483648.0, 1.0e30, std::numeric_limits<double>::max(),
        inf,      -inf,     std::nan(""), 0.0,   -48000.0};

    FreshProcessor reference;
    reference.prepare(44100.0);
    const std::vector<float> expected = render(reference);
    const int latency = reference.processor.getLatencySamples();

    for (double rate : rates)
    {
        SCOPED_TRACE(rate);
        FreshProcessor fresh;
        fresh.prepare(rate);
        EXPECT_EQ(ProcessorInspector::engine(fresh.processor).sampleRate, 44100.0f);
        EXPECT_EQ(fresh.processor.getLatencySamples(), latency);
        const std::vector<float> out = render(fresh);
        EXPECT_EQ(fresh.processor.getLatencySamples(), latency);
        ASSERT_EQ(out.size(), expected.size());
        EXPECT_EQ(std::memcmp(out.data(), expected.data(), out.size() * sizeof(float)), 0);

        FreshProcessor later;
        later.prepare(48000.0);
        later.runBlock();
        later.prepare(rate);
        EXPECT_EQ(ProcessorInspector::engine(later.processor).sampleRate, 44100.0f);
        later.runBlock();
        EXPECT_EQ(later.processor.getLatencySamples(), latency);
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
        {"Lookahead on, Bypass off", 1.0f, 0.0f, 483},
        {"Bypass on", 1.0f, 1.0f, 483},
        {"Lookahead off", 0.0f, 0.0f, 3},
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
        EXPECT_EQ(ProcessorInspector::engine(fresh.processor).sampleRate, 48000.0f);
    }
}

TEST(ProcessorLatency, PrepareAtAnUnchangedRateReportsTheDelayTheEngineKeeps)
{
    FreshProcessor fresh;
    fresh.prepare(48000.0);
    fresh.runBlock();
    ASSERT_EQ(fresh.processor.getLatencySamples(), 483);
    // Within 1 Hz the engine keeps its rate and its delay, though a hundredth of the new rate
    // would be 479 samples; a Lookahead switched off meanwhile counts at once.
    fresh.prepare(47999.5);
    EXPECT_EQ(ProcessorInspector::engine(fresh.processor).sampleRate, 48000.0f);
    EXPECT_EQ(fresh.processor.getLatencySamples(), 483);
    fresh.set(lookaheadIndex, 0.0f);
    fresh.prepare(47999.5);
    EXPECT_EQ(fresh.processor.getLatencySamples(), 3);
}

TEST(ProcessorLatency, BypassKeepsTheLatency)
{
    // Bypass only takes the processed signal away; the dry path is still as late as before,
    // so switching it to compare must not move the track.
    for (float on : {0.5f, 1.0f})
    {
        SCOPED_TRACE(on);
        FreshProcessor fresh;
        fresh.prepare(44100.0);
        fresh.runBlock();
        ASSERT_EQ(fresh.processor.getLatencySamples(), 444);

        fresh.set(bypassIndex, on);
        fresh.runBlock();
        EXPECT_TRUE(ProcessorInspector::engine(fresh.processor).bypass);
        EXPECT_EQ(fresh.processor.getLatencySamples(), 444);

        fresh.set(bypassIndex, 0.0f);
        fresh.runBlock();
        EXPECT_FALSE(ProcessorInspector::engine(fresh.processor).bypass);
        EXPECT_EQ(fresh.processor.getLatencySamples(), 444);
    }
}

TEST(ProcessorLatency, LookaheadCountsAsOnFromOneHalf)
{
    struct Case
    {
        float lookahead;
        int latency;
    };
    for (const Case c : {Case{0.5f, 444}, Case{0.49f, 3}, Case{1.0f, 444}, Case{0.0f, 3}})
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
    ASSERT_EQ(fresh.processor.getLatencySamples(), 483);

    fresh.runBlock(true);
    EXPECT_EQ(fresh.processor.getLatencySamples(), 483);

    fresh.set(lookaheadIndex, 0.0f);
    fresh.runBlock(true);
    EXPECT_EQ(fresh.processor.getLatencySamples(), 3);
    EXPECT_EQ(ProcessorInspector::engine(fresh.processor).lookahead, 0.0f);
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
    EXPECT_EQ(fresh.processor.getLatencySamples(), 444);
    EXPECT_EQ(ProcessorInspector::engine(fresh.processor).lookahead, 1.0f);
    EXPECT_FALSE(ProcessorInspector::engine(fresh.processor).bypass);
}
} // namespace
