#include "EngineDriver.h"
#include "PilkProcessor.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

namespace
{
using namespace enginetest;

// The largest magnitude the engine takes as audio; anything beyond is taken as silence.
const float largestInput = std::ldexp(1.0f, 64);

// An impulse through the full path, or the delay-only path; returns where the largest output
// sample lies.
int impulsePosition(float rate, const Params& p, bool delayOnly = false, int blockSize = 512)
{
    PilkProcessor e(rate);
    applyParams(e, p);
    e.resetRamps();
    const auto length = static_cast<std::size_t>(rate * 0.011f) + 4096;
    std::vector<float> left(length, 0.0f), right(length, 0.0f);
    left[100] = 0.25f;
    right[100] = 0.25f;
    if (delayOnly)
        e.processDelayOnly(left.data(), right.data(), left.data(), right.data(), static_cast<int>(length));
    else
        runBlocks(e, p, left, &right, blockSize);
    EXPECT_EQ(indexOfLargestMagnitude(left), indexOfLargestMagnitude(right));
    return indexOfLargestMagnitude(left) - 100;
}

int latencyOf(float rate, const Params& p)
{
    PilkProcessor e(rate);
    applyParams(e, p);
    return e.latency();
}

struct AlignmentCase
{
    float rate;
    bool lookahead;
    int delay;
};

std::ostream& operator<<(std::ostream& os, const AlignmentCase& c)
{
    return os << c.rate << " Hz, lookahead " << (c.lookahead ? "on" : "off");
}

class WetDryAlignment : public ::testing::TestWithParam<AlignmentCase>
{
};

// The latency the engine states is where the impulse comes out, wet, dry, with its own Bypass
// and on the delay-only path alike.
TEST_P(WetDryAlignment, EveryPathDelaysByTheStatedLatency)
{
    const AlignmentCase c = GetParam();
    Params wet = transparentParams(c.lookahead);
    Params dry = wet;
    dry[pilkparams::mix] = 0.0f;
    Params bypassed = wet;
    bypassed[pilkparams::bypass] = 1.0f;
    EXPECT_EQ(impulsePosition(c.rate, wet), c.delay) << "wet path";
    EXPECT_EQ(impulsePosition(c.rate, dry), c.delay) << "dry path";
    EXPECT_EQ(impulsePosition(c.rate, bypassed), c.delay) << "Bypass";
    EXPECT_EQ(impulsePosition(c.rate, wet, true), c.delay) << "delay-only path";
    EXPECT_EQ(latencyOf(c.rate, wet), c.delay);
    EXPECT_EQ(latencyOf(c.rate, bypassed), c.delay);
}

// The highest rate the engine serves: its lookahead delay is 4999 samples.
const float highestServedRate = std::nextafter(500000.0f, 0.0f);

INSTANTIATE_TEST_SUITE_P(
    Rates, WetDryAlignment,
    ::testing::Values(AlignmentCase{44100.0f, true, 444}, AlignmentCase{48000.0f, true, 483},
                      AlignmentCase{96000.0f, true, 963}, AlignmentCase{192000.0f, true, 1923},
                      AlignmentCase{384000.0f, true, 3843},
                      // ceil(44110 * 0.02) = 883 is odd: the wet path still
                      // carries the recombined signal, on the dry path's time.
                      AlignmentCase{44110.0f, true, 444},
                      // One hundredth of these rates has a fraction above one half, so
                      // ceil(rate * 0.02) is even but a sample beyond twice the dry delay: the
                      // video pull-down rate 47952 Hz, and 44170 Hz.
                      AlignmentCase{47952.0f, true, 482}, AlignmentCase{44170.0f, true, 444},
                      // Up to the highest rate the engine serves; at 499950 Hz the compressor's
                      // delay reaches the lines' 9999 samples.
                      AlignmentCase{499950.0f, true, 5002}, AlignmentCase{highestServedRate, true, 5002},
                      AlignmentCase{44100.0f, false, 3}, AlignmentCase{48000.0f, false, 3},
                      AlignmentCase{96000.0f, false, 3}, AlignmentCase{highestServedRate, false, 3}));

TEST(SignalPath, MixZeroOrBypassGivesTheDelayedInputWithoutGainOrTone)
{
    for (int variant = 0; variant < 2; ++variant)
    {
        Params p = defaultParams();
        p[pilkparams::inputGain] = 1.0f;
        p[pilkparams::eqLowGain] = 0.9f;
        p[pilkparams::eqHighGain] = 0.1f;
        if (variant == 0)
            p[pilkparams::mix] = 0.0f;
        else
            p[pilkparams::bypass] = 0.5f;

        PilkProcessor e(44100.0f);
        applyParams(e, p);
        e.resetRamps();
        const auto in = testsignal::makeMusicLike(44100, 0.5);
        std::vector<float> left = in.left, right = in.right;
        runBlocks(e, p, left, &right, 256);
        const int delay = 3 + 441;
        for (std::size_t i = delay; i < left.size(); ++i)
        {
            ASSERT_NEAR(left[i], in.left[i - delay], 2e-7f) << "variant " << variant << " sample " << i;
            ASSERT_NEAR(right[i], in.right[i - delay], 2e-7f);
        }
    }
}

TEST(SignalPath, BypassSwitchesAtOnceWithoutARamp)
{
    Params p = defaultParams();
    PilkProcessor e(44100.0f);
    applyParams(e, p);
    e.resetRamps();
    std::vector<float> warm(2048, 0.3f);
    runBlocks(e, p, warm, nullptr, 512);
    ASSERT_GT(std::fabs(warm.back() - 0.3f), 0.01f) << "the processed signal differs from the dry one";
    p[pilkparams::bypass] = 1.0f;
    std::vector<float> block(64, 0.3f);
    runBlocks(e, p, block, nullptr, 64);
    EXPECT_NEAR(block[0], 0.3f, 1e-6f) << "the first bypassed sample is already the dry signal";
}

TEST(SignalPath, EqualToneGainsDoNotGiveAFlatResponse)
{
    // EQ gains 1.0 weigh the bands 1, 0.9 and 1.2: a 12 kHz tone comes out 1.2 times louder,
    // a 100 Hz tone unchanged. Lookahead off and the compressor far from working.
    auto outputLevel = [](double hz)
    {
        Params p = defaultParams();
        p[pilkparams::lookahead] = 0.0f;
        p[pilkparams::maximize] = 0.0f;
        p[pilkparams::brickwall] = 0.0f;
        p[pilkparams::inputGain] = (1.0f - 0.01f) / 1.99f;
        PilkProcessor e(44100.0f);
        applyParams(e, p);
        e.resetRamps();
        std::vector<float> left(8192);
        for (std::size_t i = 0; i < left.size(); ++i)
            left[i] = static_cast<float>(0.001 * std::sin(2.0 * 3.141592653589793 * hz * i / 44100.0));
        runBlocks(e, p, left, nullptr, 512);
        float peak = 0.0f;
        for (std::size_t i = 4096; i < left.size(); ++i)
            peak = std::max(peak, std::fabs(left[i]));
        return peak / 0.001f;
    };
    EXPECT_NEAR(outputLevel(100.0), 1.0f, 0.01f);
    EXPECT_NEAR(outputLevel(12000.0), 1.2f, 0.02f);
}

TEST(SignalPath, DirectCompressorClipsAtTheSineOfTheOutputGain)
{
    Params p = defaultParams();
    p[pilkparams::lookahead] = 0.0f;
    p[pilkparams::outputGain] = 0.5f;
    p[pilkparams::brickwall] = 1.0f;
    p[pilkparams::inputGain] = 1.0f;
    p[pilkparams::maximize] = 0.0f;
    p[pilkparams::makeUpGain] = 1.0f;
    PilkProcessor e(44100.0f);
    applyParams(e, p);
    e.resetRamps();
    std::vector<float> left(4096), right(4096);
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = (i / 50) % 2 == 0 ? 0.9f : -0.9f;
    runBlocks(e, p, left, &right, 512);
    const float ceiling = std::sin(static_cast<float>(0.5 * 3.141592653589793 * 0.5));
    EXPECT_NEAR(ceiling, 0.7071f, 1e-4f);
    float peak = 0.0f;
    for (float v : left)
        peak = std::max(peak, std::fabs(v));
    EXPECT_EQ(peak, ceiling);
}

TEST(SignalPath, MonoBlocksRunTheRightChannelOnSilence)
{
    Params p = defaultParams();
    PilkProcessor mono(44100.0f), stereo(44100.0f);
    for (PilkProcessor* e : {&mono, &stereo})
    {
        applyParams(*e, p);
        e->resetRamps();
    }
    const auto sig = testsignal::makeMusicLike(44100, 0.2);
    std::vector<float> monoLeft = sig.left, monoRight(sig.left.size(), 12345.0f);
    std::vector<float> stLeft = sig.left, stRight(sig.left.size(), 0.0f);
    const int n = static_cast<int>(sig.left.size());
    mono.process(monoLeft.data(), nullptr, monoLeft.data(), monoRight.data(), n);
    stereo.process(stLeft.data(), stRight.data(), stLeft.data(), stRight.data(), n);

    EXPECT_EQ(monoLeft, stLeft) << "a null right input is silence";
    EXPECT_EQ(monoRight, stRight) << "outR receives the processed silence";
    // The histories differ only by the 0.707 that a second channel brings.
    for (int i = 0; i < DisplayHistory::size; ++i)
    {
        ASSERT_EQ(mono.inputHistory.read(i) * 0.707f, stereo.inputHistory.read(i));
        ASSERT_EQ(static_cast<float>(static_cast<double>(mono.outputHistory.read(i)) * 0.707),
                  stereo.outputHistory.read(i));
    }

    // Right output null with a right input: only the left channel is written.
    PilkProcessor e(44100.0f);
    applyParams(e, p);
    std::vector<float> l = sig.left, r = sig.right, rCopy = sig.right;
    e.process(l.data(), r.data(), l.data(), nullptr, n);
    EXPECT_EQ(r, rCopy);
}

TEST(SignalPath, EmptyBlockTouchesNoSampleButSetsTheFlags)
{
    PilkProcessor e(44100.0f);
    e.process(nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_TRUE(e.newData.load());
    e.readMeters();
    float sentinel = 7.0f;
    e.process(&sentinel, &sentinel, &sentinel, &sentinel, -3);
    EXPECT_EQ(sentinel, 7.0f);
    EXPECT_TRUE(e.newData.load());
    EXPECT_EQ(e.historyIndex, 0);
}

TEST(SignalPath, HistoryIndexWrapsInsideABlockAndCarriesOver)
{
    PilkProcessor e(44100.0f);
    std::vector<float> a(500, 0.0f), b(30, 0.0f);
    b[11] = 0.5f; // written at index (500 + 11) % 512 = 511
    b[12] = 0.5f; // and at 0
    e.process(a.data(), a.data(), a.data(), a.data(), 500);
    EXPECT_EQ(e.historyIndex, 500);
    e.process(b.data(), b.data(), b.data(), b.data(), 30);
    EXPECT_EQ(e.historyIndex, 18);
    // The splitter delays the rebuilt input by 3 samples, so the entries show up three later:
    // sample 11 of the block lands at index 514 % 512 = 2, sample 12 at 3.
    const float gIn = 0.35f;
    EXPECT_NEAR(e.inputHistory.read(2), 2.0f * 0.5f * gIn * 0.707f, 1e-6f);
    EXPECT_NEAR(e.inputHistory.read(3), 2.0f * 0.5f * gIn * 0.707f, 1e-6f);
    EXPECT_NEAR(e.inputHistory.read(1), 0.0f, 1e-6f);
}

struct MaximizeCase
{
    float threshold;
    float makeUpFactor; // y + y + 1 with y = T' - 0.6 above 0.6
};

std::ostream& operator<<(std::ostream& os, const MaximizeCase& c)
{
    return os << "threshold " << c.threshold;
}

class MaximizeStage : public ::testing::TestWithParam<MaximizeCase>
{
};

// While Maximize is on, the compressed history is the compressor's output over its make-up in
// dB, and the output history that same output times the Maximize make-up factor (output gain
// 1, nowhere near the clip).
TEST_P(MaximizeStage, DrivesAndMakesUpByTheThreshold)
{
    Params p = defaultParams();
    p[pilkparams::lookahead] = 0.0f;
    p[pilkparams::threshold] = GetParam().threshold;
    PilkProcessor e(44100.0f);
    applyParams(e, p);
    e.resetRamps();
    std::vector<float> left(600, 0.001f), right(600, 0.001f);
    runBlocks(e, p, left, &right, 600);
    const int last = (600 - 1) % DisplayHistory::size;
    const float makeUpDb = e.activeCompressor->detector.makeUpDb;
    ASSERT_GT(makeUpDb, 0.0f);
    const float compressed = e.compressedHistory.read(last) * makeUpDb;
    const float output = e.outputHistory.read(last);
    ASSERT_GT(std::fabs(output), 0.0f);
    EXPECT_NEAR(output / compressed, GetParam().makeUpFactor, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, MaximizeStage,
                         ::testing::Values(MaximizeCase{1.0f, 1.0f}, MaximizeCase{0.0f, 1.8f},
                                           MaximizeCase{0.2f, 1.4f}));

TEST(SignalPath, MaximizeDrivesTheCompressorInput)
{
    // At Threshold 0 the recombined signal enters the compressor 2.6 times louder.
    auto inputToCompressor = [](float maximize)
    {
        Params p = defaultParams();
        p[pilkparams::lookahead] = 0.0f;
        p[pilkparams::threshold] = 0.0f;
        p[pilkparams::maximize] = maximize;
        PilkProcessor e(44100.0f);
        applyParams(e, p);
        e.resetRamps();
        std::vector<float> left(64, 0.0f);
        left[60] = 0.001f;
        runBlocks(e, p, left, nullptr, 64);
        // The detector's filter keeps the last input it saw: the second step's input is the
        // recombined (and driven) signal.
        return e.activeCompressor->detector.filter.x1;
    };
    const float off = inputToCompressor(0.0f);
    ASSERT_NE(off, 0.0f);
    EXPECT_NEAR(inputToCompressor(1.0f) / off, 2.6f, 1e-5f);
}

// A NaN, an infinity or a magnitude no audio comes near (beyond 2^64) is taken as silence.
TEST(SignalPath, InputNoAudioHoldsIsTakenAsSilence)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::max(),
                         -3.0e38f,
                         std::nextafter(largestInput, 1.0e30f)};
    for (bool lookahead : {true, false})
        for (float b : bad)
        {
            Params p = defaultParams();
            p[pilkparams::lookahead] = lookahead ? 1.0f : 0.0f;
            p[pilkparams::mix] = 0.5f;
            PilkProcessor poisoned(44100.0f), clean(44100.0f);
            auto sig = testsignal::makeMusicLike(44100, 0.3);
            auto cleanSig = sig;
            sig.left[1000] = b;
            sig.right[2000] = b;
            cleanSig.left[1000] = 0.0f;
            cleanSig.right[2000] = 0.0f;
            runBlocks(poisoned, p, sig.left, &sig.right, 512);
            runBlocks(clean, p, cleanSig.left, &cleanSig.right, 512);
            for (std::size_t i = 0; i < sig.left.size(); ++i)
            {
                ASSERT_TRUE(std::isfinite(sig.left[i]) && std::isfinite(sig.right[i])) << i;
                ASSERT_EQ(sig.left[i], cleanSig.left[i]) << i;
            }
            const Float4 m = poisoned.readMeters();
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(std::isfinite(m[k]));
        }
}

bool stateIsFinite(const PilkProcessor& e)
{
    bool finite = e.splitterLeft.hasFiniteState() && e.splitterRight.hasFiniteState() &&
                  e.lookaheadCompressor.detector.hasFiniteState() &&
                  e.directCompressor.detector.hasFiniteState();
    for (const LinearRamp* ramp : {&e.eqLowGain, &e.eqMidGain, &e.eqHighGain, &e.inputGain, &e.outputGain,
                                   &e.inverseThreshold, &e.makeUpGain, &e.mix})
        finite = finite && std::isfinite(ramp->current) && std::isfinite(ramp->step);
    return finite;
}

bool allFinite(const std::vector<float>& v, std::size_t from = 0)
{
    for (std::size_t i = from; i < v.size(); ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// A single frame at the largest magnitude the engine takes, on both channels and at the
// largest gains, used to overflow the detector's level into infinity and leave every later
// sample NaN, with Mix at 0 and Bypass too. Nothing it passes through may overflow now.
TEST(NonFiniteState, NoFiniteInputMakesTheStateNonFinite)
{
    Params loudest = defaultParams();
    loudest[pilkparams::inputGain] = 1.0f;
    loudest[pilkparams::eqLowGain] = loudest[pilkparams::eqMidGain] = loudest[pilkparams::eqHighGain] = 1.0f;
    loudest[pilkparams::threshold] = 0.0f; // the largest drive with Maximize on
    loudest[pilkparams::outputGain] = 1.0f;
    loudest[pilkparams::brickwall] = 0.0f;
    Params manual = loudest;
    manual[pilkparams::maximize] = 0.0f;
    manual[pilkparams::makeUpGain] = 1.0f;

    struct Case
    {
        const char* what;
        Params params;
    };
    std::vector<Case> cases;
    for (const auto& [name, base] : {std::pair{"Maximize", loudest}, std::pair{"manual make-up", manual}})
        for (bool lookahead : {true, false})
            for (float mix : {1.0f, 0.5f, 0.0f})
            {
                Params p = base;
                p[pilkparams::lookahead] = lookahead ? 1.0f : 0.0f;
                p[pilkparams::mix] = mix;
                cases.push_back({name, p});
            }
    Params bypassed = loudest;
    bypassed[pilkparams::bypass] = 1.0f;
    cases.push_back({"Bypass", bypassed});

    for (const auto& c : cases)
        for (float sign : {1.0f, -1.0f})
        {
            SCOPED_TRACE(testing::Message()
                         << c.what << ", Lookahead " << c.params[pilkparams::lookahead] << ", Mix "
                         << c.params[pilkparams::mix] << (sign < 0 ? ", opposite signs" : ""));
            PilkProcessor e(44100.0f);
            auto sig = testsignal::makeMusicLike(44100, 0.5);
            for (std::size_t i : {std::size_t{1000}, std::size_t{1001}, std::size_t{5000}})
            {
                sig.left[i] = largestInput;
                sig.right[i] = sign * largestInput;
            }
            runBlocks(e, c.params, sig.left, &sig.right, 512);
            EXPECT_TRUE(allFinite(sig.left) && allFinite(sig.right));
            EXPECT_TRUE(stateIsFinite(e));
            const Float4 meters = e.readMeters();
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(std::isfinite(meters[k]));
        }
}

// Should a NaN or infinity get into a state that feeds itself all the same, the engine starts
// that part afresh at the end of the block: from the next block on the output is finite.
TEST(NonFiniteState, RecoversWithinABlock)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        bool lookahead;
        void (*poison)(PilkProcessor&, float);
    };
    const Case cases[] = {
        {"a low-band stage", true, [](PilkProcessor& e, float v) { e.splitterLeft.lowStage2 = v; }},
        {"a high-band stage", false, [](PilkProcessor& e, float v) { e.splitterRight.highStage4 = v; }},
        {"a past input", true, [](PilkProcessor& e, float v) { e.splitterLeft.pastInput1 = v; }},
        {"the sidechain filter", true,
         [](PilkProcessor& e, float v) { e.lookaheadCompressor.detector.filter.y1 = v; }},
        {"the direct compressor's filter", false,
         [](PilkProcessor& e, float v) { e.directCompressor.detector.filter.x2 = v; }},
        {"the ballistics", true,
         [](PilkProcessor& e, float v) { e.lookaheadCompressor.detector.ballistics.state = v; }},
        {"a running ramp", true,
         [](PilkProcessor& e, float v)
         {
             e.mix.current = v;
             e.mix.countdown = 300;
         }},
        {"a ramp's step", false,
         [](PilkProcessor& e, float v)
         {
             e.inputGain.step = v;
             e.inputGain.countdown = 300;
         }},
    };
    for (const auto& c : cases)
        for (float bad : {nan, inf})
        {
            SCOPED_TRACE(testing::Message() << c.what << " at " << bad);
            Params p = defaultParams();
            p[pilkparams::lookahead] = c.lookahead ? 1.0f : 0.0f;
            p[pilkparams::threshold] = 0.3f;
            p[pilkparams::mix] = 0.5f;
            PilkProcessor e(44100.0f);
            auto sig = testsignal::makeMusicLike(44100, 0.5);
            std::vector<float> left(sig.left.begin(), sig.left.begin() + 8192);
            std::vector<float> right(sig.right.begin(), sig.right.begin() + 8192);
            runBlocks(e, p, left, &right, 512);

            c.poison(e, bad);
            std::vector<float> poisonedLeft(sig.left.begin() + 8192, sig.left.begin() + 8704);
            std::vector<float> poisonedRight(sig.right.begin() + 8192, sig.right.begin() + 8704);
            runBlocks(e, p, poisonedLeft, &poisonedRight, 512);
            EXPECT_TRUE(stateIsFinite(e));

            std::vector<float> laterLeft(sig.left.begin() + 8704, sig.left.end());
            std::vector<float> laterRight(sig.right.begin() + 8704, sig.right.end());
            runBlocks(e, p, laterLeft, &laterRight, 512);
            EXPECT_TRUE(allFinite(laterLeft) && allFinite(laterRight));
            EXPECT_TRUE(stateIsFinite(e));
        }
}

TEST(DelayOnlyPath, DelaysLikeTheFullPathAndTouchesNothingElse)
{
    PilkProcessor e(44100.0f);
    std::vector<float> left(2000, 0.0f), right(2000, 0.0f);
    left[5] = 1.0f;
    right[6] = -1.0f;
    e.processDelayOnly(left.data(), right.data(), left.data(), right.data(), 2000);
    EXPECT_EQ(indexOfLargestMagnitude(left), 5 + 444);
    EXPECT_EQ(indexOfLargestMagnitude(right), 6 + 444);
    EXPECT_EQ(left[5 + 444], 1.0f);
    EXPECT_EQ(e.historyIndex, 0);
    EXPECT_EQ(e.splitterLeft.lowStage4, 0.0) << "the filter chains rest";

    // Without Lookahead only the band splitter's three samples remain.
    e.setLookahead(0.0f);
    std::vector<float> out(100), in(100), expected(100, 0.0f);
    for (int i = 0; i < 100; ++i)
        in[i] = static_cast<float>(i);
    for (int i = 3; i < 100; ++i)
        expected[i] = in[i - 3];
    e.processDelayOnly(in.data(), nullptr, out.data(), nullptr, 100);
    EXPECT_EQ(out, expected);
}

TEST(DelayOnlyPath, TakesNonFiniteInputAsSilence)
{
    // The full path rebuilds from the inputs the delay-only path leaves behind, and a NaN that
    // reached the compressor would stay there.
    for (bool lookahead : {true, false})
    {
        SCOPED_TRACE(lookahead ? "Lookahead on" : "Lookahead off");
        Params p = defaultParams();
        p[pilkparams::lookahead] = lookahead ? 1.0f : 0.0f;
        PilkProcessor e(44100.0f);
        applyParams(e, p);
        e.resetRamps();
        auto sig = testsignal::makeMusicLike(44100, 0.2);
        const int n = static_cast<int>(sig.left.size());
        sig.left[n / 2 - 1] = std::numeric_limits<float>::quiet_NaN();
        sig.right[n / 2 - 2] = std::numeric_limits<float>::infinity();
        const int half = n / 2;
        e.processDelayOnly(sig.left.data(), sig.right.data(), sig.left.data(), sig.right.data(), half);
        applyParams(e, p);
        e.process(sig.left.data() + half, sig.right.data() + half, sig.left.data() + half,
                  sig.right.data() + half, n - half);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(std::isfinite(sig.left[i]) && std::isfinite(sig.right[i])) << i;
    }
}

TEST(DelayOnlyPath, SharesTheDryLinesWithTheFullPath)
{
    // A switch from the full path to the delay-only path continues the dry delay without a
    // gap: the full path's dry signal is the rebuilt input, so a step input comes out whole.
    Params p = defaultParams();
    p[pilkparams::mix] = 0.0f;
    PilkProcessor e(44100.0f);
    applyParams(e, p);
    e.resetRamps();
    std::vector<float> a(300, 0.5f), b(300, 0.5f);
    runBlocks(e, p, a, nullptr, 300);
    e.processDelayOnly(b.data(), nullptr, b.data(), nullptr, 300);
    // The line holds 297 rebuilt samples of 0.5 behind 144 zeros: the delay-only output turns
    // to 0.5 after 441 - 300 + 3 = 144 samples.
    EXPECT_NEAR(b[143], 0.0f, 1e-12f);
    EXPECT_NEAR(b[144], 0.5f, 1e-7f);
}

TEST(DelayOnlyPath, SwitchingPathsKeepsTheDrySignalWhole)
{
    // A host that switches its bypass on and off mid-stream hears the one delayed input,
    // neither a sample repeated nor one dropped at any switch.
    for (bool lookahead : {true, false})
    {
        SCOPED_TRACE(lookahead ? "Lookahead on" : "Lookahead off");
        Params p = defaultParams();
        p[pilkparams::mix] = 0.0f;
        p[pilkparams::lookahead] = lookahead ? 1.0f : 0.0f;
        PilkProcessor e(44100.0f);
        applyParams(e, p);
        e.resetRamps();
        const auto in = testsignal::makeMusicLike(44100, 0.5);
        std::vector<float> left = in.left, right = in.right;
        const int n = static_cast<int>(left.size());
        const int blockSize = 700;
        for (int start = 0, block = 0; start < n; start += blockSize, ++block)
        {
            const int len = std::min(blockSize, n - start);
            float* l = left.data() + start;
            float* r = right.data() + start;
            if (block % 3 == 1)
                e.processDelayOnly(l, r, l, r, len);
            else
            {
                applyParams(e, p);
                e.process(l, r, l, r, len);
            }
        }
        const int delay = e.latency();
        ASSERT_EQ(delay, lookahead ? 444 : 3);
        for (int i = delay; i < n; ++i)
        {
            ASSERT_NEAR(left[i], in.left[i - delay], 2e-7f) << "sample " << i;
            ASSERT_NEAR(right[i], in.right[i - delay], 2e-7f) << "sample " << i;
        }
    }
}
} // namespace
