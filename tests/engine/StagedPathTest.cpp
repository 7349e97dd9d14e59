// process() runs its stages over short runs of samples; the plain form runs every step for one
// sample before the next. These scenes hold the two against each other bit for bit: block sizes
// that are no multiple of the run, single samples, blocks larger than any scratch buffer, mono
// and left-only blocks, in-place and shared buffers, ramps and switches that change mid-run,
// sample-rate changes, the host's bypass in between, and inputs with NaN, infinity and spikes.
#include "EngineDriver.h"
#include "PilkProcessor.h"
#include "PlainSignalPath.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
using namespace enginetest;

// The same bits, or both NaN: a NaN's payload is not part of the result.
bool same(float a, float b)
{
    // Two NaNs count as equal whatever their bits. When only one value is NaN, the test falls
    // through to the bit comparison, which fails as it should.
    if (std::isnan(a) && std::isnan(b))
        return true;
    // Comparing the bits rather than using == also tells 0.0f from -0.0f: their patterns are
    // 0x00000000 and 0x80000000, so a lost sign counts as a difference.
    std::uint32_t ia, ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    return ia == ib;
}

// The same rule for double state. Without this overload a double would be narrowed to float on the
// way into same(), and differences in the low bits would vanish.
bool same(double a, double b)
{
    if (std::isnan(a) && std::isnan(b))
        return true;
    std::uint64_t ia, ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    return ia == ib;
}

// The last argument is pasted into a stream expression, so it may itself contain <<, as in "meter
// " << k. The first two are named again in the failure message, so pass expressions that can be
// evaluated twice without changing anything.
#define EXPECT_SAME(a, b, what) EXPECT_TRUE(same((a), (b))) << what << ": " << (a) << " vs " << (b)

// EXPECT rather than ASSERT, here and in the helpers below, so one run reports every field that
// differs. The caller decides when to stop.
void expectSameRamp(const LinearRamp& a, const LinearRamp& b, const char* name)
{
    EXPECT_SAME(a.current, b.current, name);
    EXPECT_SAME(a.target, b.target, name);
    EXPECT_SAME(a.step, b.step, name);
    EXPECT_EQ(a.countdown, b.countdown) << name;
}

void expectSameSplitter(const BandSplitter& a, const BandSplitter& b)
{
    const double* pa = &a.coefLow;
    const double* pb = &b.coefLow;
    // Walks thirteen doubles in a row starting at coefLow, so the count and the starting field
    // must follow the splitter's layout when its fields change.
    for (int k = 0; k < 13; ++k)
        EXPECT_SAME(pa[k], pb[k], "splitter field " << k);
}

// Settings are compared along with the running values, so a wrong coefficient shows up by name and
// not just as a drift in the signal.
void expectSameCompressor(const BandCompressor& a, const BandCompressor& b)
{
    const CompressorDetector& da = a.detector;
    const CompressorDetector& db = b.detector;
    EXPECT_SAME(da.makeUpDb, db.makeUpDb, "make-up");
    EXPECT_SAME(da.params.ratio, db.params.ratio, "ratio");
    EXPECT_SAME(da.params.thresholdDb, db.params.thresholdDb, "threshold");
    EXPECT_SAME(da.ballistics.state, db.ballistics.state, "ballistics");
    EXPECT_SAME(da.ballistics.attackCoef, db.ballistics.attackCoef, "attack");
    EXPECT_SAME(da.ballistics.releaseCoef, db.ballistics.releaseCoef, "release");
    EXPECT_SAME(da.filter.x1, db.filter.x1, "filter x1");
    EXPECT_SAME(da.filter.x2, db.filter.x2, "filter x2");
    EXPECT_SAME(da.filter.y1, db.filter.y1, "filter y1");
    EXPECT_SAME(da.filter.y2, db.filter.y2, "filter y2");
}

void expectSameState(PilkProcessor& a, PilkProcessor& b)
{
    expectSameRamp(a.eqLowGain, b.eqLowGain, "eqLowGain");
    expectSameRamp(a.eqMidGain, b.eqMidGain, "eqMidGain");
    expectSameRamp(a.eqHighGain, b.eqHighGain, "eqHighGain");
    expectSameRamp(a.inputGain, b.inputGain, "inputGain");
    expectSameRamp(a.outputGain, b.outputGain, "outputGain");
    expectSameRamp(a.inverseThreshold, b.inverseThreshold, "inverseThreshold");
    expectSameRamp(a.makeUpGain, b.makeUpGain, "makeUpGain");
    expectSameRamp(a.mix, b.mix, "mix");
    expectSameSplitter(a.splitterLeft, b.splitterLeft);
    expectSameSplitter(a.splitterRight, b.splitterRight);
    expectSameCompressor(a.lookaheadCompressor, b.lookaheadCompressor);
    expectSameCompressor(a.directCompressor, b.directCompressor);
    EXPECT_EQ(a.historyIndex, b.historyIndex);
    for (int i = 0; i < DisplayHistory::size; ++i)
    {
        EXPECT_SAME(a.inputHistory.read(i), b.inputHistory.read(i), "input history " << i);
        EXPECT_SAME(a.compressedHistory.read(i), b.compressedHistory.read(i), "compressed history " << i);
        EXPECT_SAME(a.outputHistory.read(i), b.outputHistory.read(i), "output history " << i);
    }
    // Each engine's meters are read once into a local, so both get the same number of readMeters()
    // calls and a failure message prints the values that were compared.
    const Float4 ma = a.readMeters();
    const Float4 mb = b.readMeters();
    for (int k = 0; k < 4; ++k)
        EXPECT_SAME(ma[k], mb[k], "meter " << k);
}

// EngineRun::block turns each layout into the four pointers of the call. A new layout needs a case
// there.
enum class Buffers
{
    StereoInPlace,  // inL == outL, inR == outR
    StereoSeparate, // outputs apart from the inputs
    Mono,           // inR null, outR given
    LeftOnly,       // inR given, outR null
    OneOutput       // outL == outR, as hosts may pass
};

enum class Input
{
    Music,
    Silence,
    Hostile // NaN, infinities, full-scale spikes and denormals among the music
};

// Parameters for a block, by its number.
using Script = std::function<Params(int block)>;

// The table of scenes fills this by position, so a new member belongs at the end with a default
// value, or the existing rows shift.
struct Scene
{
    const char* name;
    int rate;
    // Zero is a valid entry and gives an empty block, but at least one entry must be positive: the
    // test's loop moves forward only by these sizes.
    std::vector<int> blockSizes; // cycled
    Buffers buffers;
    Input input;
    Script script;
    double seconds;
    int delayOnlyEvery = 0;     // every so many blocks the host bypasses instead
    int rateChangeAtBlock = -1; // there, both engines take 96 kHz (and later the rate back)
};

// GoogleTest prints a failing test's parameter through this operator, so the scene shows up by
// name.
std::ostream& operator<<(std::ostream& os, const Scene& s)
{
    return os << s.name;
}

Params steady(int)
{
    return defaultParams();
}

// Every control moving, with the switches on all their positions and the edges between them;
// a new Threshold at most blocks keeps its ramp (and the threshold law) running mid-run.
Params automation(int block)
{
    // Seeded from the block number alone, so the same block gives the same parameters however
    // often it is asked for. The multiplier is odd, so the seed is not zero for these block
    // numbers; the shifts and XORs below would never leave zero.
    std::uint32_t state = 0x9e3779b9u * static_cast<std::uint32_t>(block + 1);
    auto next = [&]
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The upper 24 bits divided by 2^24 fit a float exactly, giving values from 0 up to but
        // not including 1.
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    const float switches[] = {0.0f, 0.33f, 1.0f / 3.0f, 0.5f, 0.66f, 2.0f / 3.0f, 1.0f};
    // The product is cut down to an index from 0 to 6, and the remainder keeps it inside the array
    // whatever the rounding.
    auto pick = [&] { return switches[static_cast<int>(next() * 7.0f) % 7]; };
    Params p = defaultParams();
    // Blocks 0 to 6 give slow = 0 and keep the default gains, blocks 7 to 20 draw new ones each
    // time, and blocks 21 to 27 (slow = 3) return to the defaults.
    const int slow = block / 7; // some values hold for a few blocks, so ramps also come to rest
    if (slow % 3 != 0)
    {
        p[pilkparams::inputGain] = next();
        p[pilkparams::outputGain] = next();
        p[pilkparams::eqLowGain] = next();
        p[pilkparams::eqMidGain] = next();
        p[pilkparams::eqHighGain] = next();
        p[pilkparams::mix] = next();
        p[pilkparams::makeUpGain] = next();
    }
    // Blocks 0, 5, 10 and so on go to the top of the range; the others take a fresh draw.
    p[pilkparams::threshold] = block % 5 == 0 ? 1.0f : next();
    // Lookahead is off for seven blocks in every 28: blocks 21 to 27, then 49 to 55.
    p[pilkparams::lookahead] = (slow % 4 == 3) ? 0.0f : 1.0f;
    p[pilkparams::bypass] = (block % 11 == 5) ? 1.0f : 0.0f;
    p[pilkparams::attack] = pick();
    p[pilkparams::release] = pick();
    p[pilkparams::ratio] = pick();
    p[pilkparams::maximize] = (slow % 2 == 0) ? 1.0f : 0.0f;
    // Off at blocks 0, 13, 26, NaN at the block after each of those, and on otherwise, so both
    // forms must also treat a NaN switch value alike.
    p[pilkparams::brickwall] =
        (block % 13 == 0) ? 0.0f : ((block % 13 == 1) ? std::numeric_limits<float>::quiet_NaN() : 1.0f);
    return p;
}

// Loud: input and tone gains up, threshold down, so the limiter and the clip work too.
Params loud(int block)
{
    Params p = defaultParams();
    p[pilkparams::inputGain] = 1.0f;
    p[pilkparams::eqLowGain] = 1.0f;
    p[pilkparams::eqHighGain] = 1.0f;
    // The jump from 0 to 0.3 at block 20 changes the threshold while the signal is still loud.
    p[pilkparams::threshold] = block < 20 ? 0.0f : 0.3f;
    p[pilkparams::ratio] = 1.0f;
    p[pilkparams::attack] = 0.0f;
    // Lookahead goes off for blocks 30 to 39 of every 40.
    p[pilkparams::lookahead] = block % 40 < 30 ? 1.0f : 0.0f;
    p[pilkparams::outputGain] = block % 3 == 0 ? 0.6f : 1.0f;
    return p;
}

testsignal::Stereo makeInput(const Scene& s)
{
    const int n = static_cast<int>(s.seconds * s.rate);
    if (s.input == Input::Silence)
        return {std::vector<float>(n, 0.0f), std::vector<float>(n, 0.0f)};
    testsignal::Stereo sig = testsignal::makeMusicLike(s.rate, s.seconds);
    if (s.input == Input::Hostile)
    {
        const float inf = std::numeric_limits<float>::infinity();
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float specials[] = {nan, inf, -inf, 1.0f, -1.0f, 8.0f, 1e-40f, -0.0f};
        // i / 389 counts 0, 1, 2 and so on, so the left channel takes the eight specials in turn.
        // At i = 97 the left gets NaN and the right, one sample later, gets 1.0f; the offset of 3
        // keeps the channels on different values.
        for (int i = 97; i < n; i += 389)
        {
            sig.left[i] = specials[(i / 389) % 8];
            // The right channel's value lands one sample later, except where that would run past
            // the end.
            sig.right[i + 1 < n ? i + 1 : i] = specials[(i / 389 + 3) % 8];
        }
    }
    return sig;
}

// One engine with buffers of its own. In-place scenes overwrite their input, so the two runs can't
// share the signal.
struct EngineRun
{
    PilkProcessor engine;
    std::vector<float> inL, inR, outL, outR;

    EngineRun(int rate, const testsignal::Stereo& sig)
        : engine(static_cast<float>(rate)), inL(sig.left), inR(sig.right)
    {
        // Zeroed so that samples a layout does not write hold the same value in both runs, which
        // lets the test compare all four buffers in every scene.
        outL.assign(inL.size(), 0.0f);
        outR.assign(inL.size(), 0.0f);
    }

    // One block at start: the buffers as the scene asks, through process() or the plain form.
    void block(const Scene& s, int start, int len, bool plain, bool delayOnly)
    {
        float* l = inL.data() + start;
        float* r = inR.data() + start;
        const float* iL = l;
        const float* iR = r;
        float* oL = l;
        float* oR = r;
        switch (s.buffers)
        {
        case Buffers::StereoInPlace:
            break;
        case Buffers::StereoSeparate:
            oL = outL.data() + start;
            oR = outR.data() + start;
            break;
        case Buffers::Mono:
            iR = nullptr;
            oR = outR.data() + start;
            break;
        case Buffers::LeftOnly:
            oR = nullptr;
            break;
        // Both channels write to the same memory, so what is left there depends on the order of
        // the writes; the two forms must agree on that too.
        case Buffers::OneOutput:
            oL = outL.data() + start;
            oR = outL.data() + start;
            break;
        }
        // Takes precedence over plain: both runs make the same call here, and the later blocks
        // show whether the two forms continue alike from it.
        if (delayOnly)
            engine.processDelayOnly(iL, iR, oL, oR, len);
        else if (plain)
            processPlain(engine, iL, iR, oL, oR, len);
        else
            engine.process(iL, iR, oL, oR, len);
    }
};

// Empty because each test builds its own pair of engines; the class only carries the parameter
// type.
class StagedPath : public ::testing::TestWithParam<Scene>
{
};

TEST_P(StagedPath, EqualsThePlainFormBitForBit)
{
    const Scene& s = GetParam();
    const testsignal::Stereo sig = makeInput(s);
    EngineRun staged(s.rate, sig), plain(s.rate, sig);
    for (EngineRun* r : {&staged, &plain})
    {
        applyParams(r->engine, s.script(0));
        r->engine.resetRamps();
    }

    const int n = static_cast<int>(sig.left.size());
    int block = 0;
    for (int start = 0; start < n; ++block)
    {
        // The last block is cut to the samples that remain. A length of 0 moves on to the next
        // block number without moving start.
        const int len =
            std::min(s.blockSizes[static_cast<std::size_t>(block) % s.blockSizes.size()], n - start);
        if (block == s.rateChangeAtBlock || block == s.rateChangeAtBlock + 25)
            for (EngineRun* r : {&staged, &plain})
            {
                r->engine.setSampleRate(block == s.rateChangeAtBlock ? 96000.0f : static_cast<float>(s.rate));
                r->engine.resetRamps();
            }
        // With a value of 4 this picks blocks 3, 7, 11 and so on. The test for > 0 comes first
        // because 0 would otherwise be a divisor.
        const bool delayOnly = s.delayOnlyEvery > 0 && block % s.delayOnlyEvery == s.delayOnlyEvery - 1;
        // The script runs once for each engine, so it must depend on nothing but the block number,
        // or the two would get different settings.
        for (EngineRun* r : {&staged, &plain})
            applyParams(r->engine, s.script(block));
        staged.block(s, start, len, false, delayOnly);
        plain.block(s, start, len, true, delayOnly);

        for (int i = start; i < start + len; ++i)
        {
            // ASSERT ends the test at the first differing sample: with state carried forward,
            // later samples would mostly repeat the same failure.
            ASSERT_TRUE(same(staged.inL[i], plain.inL[i]) && same(staged.inR[i], plain.inR[i]) &&
                        same(staged.outL[i], plain.outL[i]) && same(staged.outR[i], plain.outR[i]))
                << "block " << block << " (" << len << " samples), sample " << i << ": " << staged.inL[i]
                << " vs " << plain.inL[i] << ", " << staged.inR[i] << " vs " << plain.inR[i] << ", "
                << staged.outL[i] << " vs " << plain.outL[i] << ", " << staged.outR[i] << " vs "
                << plain.outR[i];
        }
        // Checked at block 0 and every 37th after it, which places a state difference near its
        // origin without comparing the whole display history at every block.
        if (block % 37 == 0)
        {
            expectSameState(staged.engine, plain.engine);
            // The EXPECTs inside expectSameState do not end the test by themselves, so this does,
            // and adds the block number.
            if (::testing::Test::HasFailure())
                FAIL() << "after block " << block;
        }
        start += len;
    }
    expectSameState(staged.engine, plain.engine);

    // What the state holds beyond its visible fields (the delay lines' contents) comes out in
    // what follows.
    const testsignal::Stereo probe = testsignal::makeMusicLike(s.rate, 0.1);
    // Each engine gets its own copy of the probe, since both calls below work in place.
    std::vector<float> aL = probe.left, aR = probe.right, bL = probe.left, bR = probe.right;
    const int m = static_cast<int>(aL.size());
    applyParams(staged.engine, defaultParams());
    applyParams(plain.engine, defaultParams());
    staged.engine.process(aL.data(), aR.data(), aL.data(), aR.data(), m);
    processPlain(plain.engine, bL.data(), bR.data(), bL.data(), bR.data(), m);
    for (int i = 0; i < m; ++i)
        ASSERT_TRUE(same(aL[i], bL[i]) && same(aR[i], bR[i])) << "probe sample " << i;
}

const Scene scenes[] = {
    {"steady, blocks of 512", 48000, {512}, Buffers::StereoInPlace, Input::Music, steady, 1.0},
    {"one sample at a time", 44100, {1}, Buffers::StereoInPlace, Input::Music, automation, 0.15},
    {"ragged blocks",
     44100,
     {7, 64, 65, 1, 300, 63, 0, 129},
     Buffers::StereoInPlace,
     Input::Music,
     automation,
     1.5},
    {"blocks larger than any scratch",
     48000,
     {4096, 3000, 8192},
     Buffers::StereoInPlace,
     Input::Music,
     automation,
     1.5},
    {"separate buffers", 48000, {100, 33}, Buffers::StereoSeparate, Input::Music, automation, 0.8},
    {"mono", 44100, {512, 37}, Buffers::Mono, Input::Music, automation, 0.8},
    {"left output only", 44100, {256, 31}, Buffers::LeftOnly, Input::Music, automation, 0.5},
    {"one output buffer for both channels",
     48000,
     {480, 17},
     Buffers::OneOutput,
     Input::Music,
     automation,
     0.5},
    {"silence", 48000, {512}, Buffers::StereoInPlace, Input::Silence, automation, 1.0},
    {"hostile input", 44100, {64, 200, 5}, Buffers::StereoInPlace, Input::Hostile, automation, 1.0},
    {"loud, limiter and clip", 44100, {128, 77}, Buffers::StereoInPlace, Input::Music, loud, 1.2},
    {"odd lookahead delay at 44110", 44110, {333, 64}, Buffers::StereoInPlace, Input::Music, automation, 1.0},
    {"host bypass in between", 48000, {256, 100}, Buffers::StereoInPlace, Input::Music, automation, 1.0, 4},
    {"sample-rate change mid-stream",
     44100,
     {512, 45},
     Buffers::StereoInPlace,
     Input::Music,
     automation,
     1.5,
     0,
     30},
};

// Tests are numbered by their place in the table, so a scene inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Scenes, StagedPath, ::testing::ValuesIn(scenes));
} // namespace
