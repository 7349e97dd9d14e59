// The processor's audio callbacks against the engine driven directly: the same samples, bit
// for bit, for the full path and for the host's bypass; and what prepareToPlay hands over.
#include "EngineDriver.h"
#include "ProcessorFixture.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using enginetest::Params;
using plugintest::FreshProcessor;

// What the engine should see: built at 44100 Hz with the defaults, prepared at the floored
// rate with the values set before playback handed over before the ramps settle, then given
// every parameter before every block.
struct DirectEngine
{
    PilkProcessor engine{44100.0f};

    DirectEngine(double rate, const Params& beforePlayback)
    {
        enginetest::applyParams(engine, enginetest::defaultParams());
        engine.setSampleRate(rate < 44100.0 ? 44100.0f : static_cast<float>(rate));
        enginetest::applyParams(engine, beforePlayback);
        engine.resetRamps();
    }

    void block(const Params& p, float* left, float* right, int n, bool delayOnly)
    {
        enginetest::applyParams(engine, p);
        if (delayOnly)
            engine.processDelayOnly(left, right, left, right, n);
        else
            engine.process(left, right, left, right, n);
    }
};

void setAll(FreshProcessor& fresh, const Params& p)
{
    for (int i = 0; i < pilkparams::count; ++i)
        fresh.set(i, p[static_cast<std::size_t>(i)]);
}

bool sameBits(const float* a, const float* b, int n)
{
    return std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof(float)) == 0;
}

Params squeezed()
{
    Params p = enginetest::defaultParams();
    p[pilkparams::threshold] = 0.2f;
    p[pilkparams::attack] = 0.0f;
    p[pilkparams::release] = 2.0f / 3.0f;
    p[pilkparams::ratio] = 2.0f / 3.0f;
    p[pilkparams::eqHighGain] = 0.7f;
    p[pilkparams::mix] = 0.8f;
    return p;
}

Params manualMakeUpWithoutLookahead()
{
    Params p = enginetest::defaultParams();
    p[pilkparams::lookahead] = 0.0f;
    p[pilkparams::maximize] = 0.0f;
    p[pilkparams::makeUpGain] = 0.3f;
    p[pilkparams::threshold] = 0.5f;
    p[pilkparams::outputGain] = 0.6f;
    p[pilkparams::inputGain] = 0.8f;
    p[pilkparams::brickwall] = 0.0f;
    return p;
}

struct PathCase
{
    const char* what;
    double rate;
    int channels;
    int blockSize;
    bool hostBypassed;
    Params first, second; // the second set arrives halfway, so ramps and switches move
};

class ProcessorMatchesEngine : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(ProcessorMatchesEngine, SampleForSample)
{
    const PathCase& c = GetParam();
    FreshProcessor fresh;
    if (c.channels == 1)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add(juce::AudioChannelSet::mono());
        mono.outputBuses.add(juce::AudioChannelSet::mono());
        ASSERT_TRUE(fresh.processor.setBusesLayout(mono));
    }
    DirectEngine direct(c.rate, c.first);

    const int seconds = 1;
    const auto signal = testsignal::makeMusicLike(static_cast<int>(c.rate), seconds);
    const int total = static_cast<int>(signal.left.size());
    std::vector<float> refLeft = signal.left, refRight = signal.right;

    setAll(fresh, c.first);
    fresh.prepare(c.rate, c.blockSize);

    juce::AudioBuffer<float> buffer(c.channels, c.blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += c.blockSize)
    {
        const int n = std::min(c.blockSize, total - start);
        const Params& p = start < total / 2 ? c.first : c.second;
        if (start >= total / 2 && start - c.blockSize < total / 2)
            setAll(fresh, c.second);

        buffer.setSize(c.channels, n, false, false, true);
        buffer.copyFrom(0, 0, signal.left.data() + start, n);
        if (c.channels == 2)
            buffer.copyFrom(1, 0, signal.right.data() + start, n);
        if (c.hostBypassed)
            fresh.processor.processBlockBypassed(buffer, midi);
        else
            fresh.processor.processBlock(buffer, midi);

        float* right = c.channels == 2 ? refRight.data() + start : nullptr;
        direct.block(p, refLeft.data() + start, right, n, c.hostBypassed);

        ASSERT_TRUE(sameBits(buffer.getReadPointer(0), refLeft.data() + start, n))
            << "left, block at " << start;
        if (c.channels == 2)
        {
            ASSERT_TRUE(sameBits(buffer.getReadPointer(1), refRight.data() + start, n))
                << "right, block at " << start;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ProcessorMatchesEngine,
    ::testing::Values(
        PathCase{"defaults", 44100.0, 2, 512, false, enginetest::defaultParams(),
                 enginetest::defaultParams()},
        PathCase{"squeezed then defaults", 48000.0, 2, 256, false, squeezed(), enginetest::defaultParams()},
        PathCase{"lookahead switched off", 44100.0, 2, 100, false, squeezed(),
                 manualMakeUpWithoutLookahead()},
        PathCase{"mono", 96000.0, 1, 512, false, manualMakeUpWithoutLookahead(), squeezed()},
        PathCase{"below 44100", 22050.0, 2, 333, false, enginetest::defaultParams(), squeezed()},
        PathCase{"host bypass", 44100.0, 2, 512, true, squeezed(), manualMakeUpWithoutLookahead()},
        PathCase{"host bypass, mono", 48000.0, 1, 64, true, enginetest::defaultParams(), squeezed()}),
    [](const ::testing::TestParamInfo<PathCase>& info)
    {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// A host that sets or restores the settings before playback, as an offline render does, gets
// them from the first sample: Output Gain 0 with Brickwall off is silence from sample 0, not a
// glide down from the defaults, and the latency after prepare is already the final one.
TEST(ProcessorPrepare, SettingsFromBeforePlaybackHoldFromTheFirstSample)
{
    struct Case
    {
        const char* what;
        bool fromChunk;
        float lookahead;
        int latency;
    };
    const Case cases[] = {
        {"parameters, Lookahead on", false, 1.0f, 444},
        {"parameters, Lookahead off", false, 0.0f, 3},
        {"host chunk, Lookahead on", true, 1.0f, 444},
        {"host chunk, Lookahead off", true, 0.0f, 3},
    };
    const auto signal = testsignal::makeMusicLike(44100, 0.05);
    const int n = static_cast<int>(signal.left.size());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Params p = enginetest::defaultParams();
        p[pilkparams::outputGain] = 0.0f;
        p[pilkparams::brickwall] = 0.0f;
        p[pilkparams::lookahead] = c.lookahead;
        FreshProcessor fresh;
        if (c.fromChunk)
        {
            const auto chunk = plugintest::blockOf(std::vector<float>(p.begin(), p.end()));
            fresh.processor.setStateInformation(chunk.data(), static_cast<int>(chunk.size()));
        }
        else
            setAll(fresh, p);
        fresh.prepare(44100.0, n);
        EXPECT_EQ(fresh.processor.getLatencySamples(), c.latency);

        juce::AudioBuffer<float> buffer(2, n);
        buffer.copyFrom(0, 0, signal.left.data(), n);
        buffer.copyFrom(1, 0, signal.right.data(), n);
        juce::MidiBuffer midi;
        fresh.processor.processBlock(buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(buffer.getSample(ch, i), 0.0f) << "channel " << ch << " sample " << i;
        EXPECT_EQ(fresh.processor.getLatencySamples(), c.latency);
    }
}

TEST(ProcessorDispatch, IndicesOutsideTheListChangeNothing)
{
    FreshProcessor touched, untouched;
    const auto signal = testsignal::makeMusicLike(44100, 0.2);
    for (auto* f : {&touched, &untouched})
        f->prepare(44100.0);

    for (int index : {-1, 15, 1000, std::numeric_limits<int>::min()})
        for (float v : {0.0f, 1.0f, 0.37f})
            touched.processor.applyParameter(index, v);
    EXPECT_EQ(touched.processor.getLatencySamples(), untouched.processor.getLatencySamples());

    juce::AudioBuffer<float> a(2, static_cast<int>(signal.left.size())), b(a);
    for (auto* buffer : {&a, &b})
    {
        buffer->copyFrom(0, 0, signal.left.data(), buffer->getNumSamples());
        buffer->copyFrom(1, 0, signal.right.data(), buffer->getNumSamples());
    }
    juce::MidiBuffer midi;
    touched.processor.processBlock(a, midi);
    untouched.processor.processBlock(b, midi);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE(sameBits(a.getReadPointer(ch), b.getReadPointer(ch), a.getNumSamples()));
}

// A NaN or an infinity from a faulty host's automation must not reach the engine, where a NaN
// would latch into a ramp and silence or wreck the output for good. The engine keeps the last
// finite value instead.
TEST(ProcessorDispatch, NonFiniteParameterValuesKeepTheLastFiniteOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto signal = testsignal::makeMusicLike(44100, 0.5);
    const int n = static_cast<int>(signal.left.size());

    for (int index = 0; index < pilkparams::count; ++index)
        for (float bad : {nan, inf, -inf})
        {
            SCOPED_TRACE(testing::Message() << "parameter " << index << " = " << bad);
            Params p = squeezed();
            FreshProcessor faulty, clean;
            setAll(faulty, p);
            setAll(clean, p);
            for (auto* f : {&faulty, &clean})
                f->prepare(44100.0);

            juce::AudioBuffer<float> a(2, n), b(2, n);
            for (auto* buffer : {&a, &b})
            {
                buffer->copyFrom(0, 0, signal.left.data(), n);
                buffer->copyFrom(1, 0, signal.right.data(), n);
            }
            juce::MidiBuffer midi;
            // The first half with good values, then the faulty host sends its value. The
            // parameter itself limits infinities to the range; a NaN stays a NaN.
            juce::AudioBuffer<float> firstA(a.getArrayOfWritePointers(), 2, 0, n / 2);
            juce::AudioBuffer<float> firstB(b.getArrayOfWritePointers(), 2, 0, n / 2);
            faulty.processor.processBlock(firstA, midi);
            clean.processor.processBlock(firstB, midi);

            faulty.parameter(index).setValue(bad);
            const float stored = faulty.value(index);
            if (!std::isnan(stored))
                clean.parameter(index).setValue(stored); // the range limit, not a fault

            // The dispatcher is also called directly, without the parameter's own limit.
            faulty.processor.applyParameter(index, bad);

            juce::AudioBuffer<float> secondA(a.getArrayOfWritePointers(), 2, n / 2, n - n / 2);
            juce::AudioBuffer<float> secondB(b.getArrayOfWritePointers(), 2, n / 2, n - n / 2);
            faulty.processor.processBlock(secondA, midi);
            clean.processor.processBlock(secondB, midi);

            for (int ch = 0; ch < 2; ++ch)
            {
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE(std::isfinite(a.getSample(ch, i))) << "channel " << ch << " sample " << i;
                EXPECT_TRUE(sameBits(a.getReadPointer(ch), b.getReadPointer(ch), n));
            }
        }
}
} // namespace
