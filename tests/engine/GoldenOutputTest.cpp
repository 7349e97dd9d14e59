// Golden outputs: fingerprints of the engine's exact output bits for a set of scenes. They
// were recorded from the plain, unoptimised form of the signal path; any change to the
// processing code, above all an optimisation, must reproduce every one of them bit for bit.
#include "EngineDriver.h"
#include "PilkProcessor.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace
{
using namespace enginetest;

// Folds floats into one 64-bit number byte by byte. Each byte is xored in and then multiplied
// through, so the order in which values are added counts as much as the values.
class Fingerprint
{
public:
    void add(float v)
    {
        std::uint32_t bits;
        // Working on the bits lets even a zero of the other sign change the print.
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i)
        {
            // Shifting takes the low byte first whatever the byte order of the machine.
            hash ^= (bits >> (8 * i)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
    void add(const std::vector<float>& v)
    {
        for (float x : v)
            add(x);
    }
    std::uint64_t value() const { return hash; }

private:
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

struct Scene
{
    const char* name;
    int rate;
    int blockSize;
    // When set, the right channel is passed as null and left out of the print.
    bool mono;
    Params first;  // for the first half
    Params second; // for the second half: ramps and switch changes mid-stream
    std::uint64_t expected;
};

// Works on a copy of p, so d stays as it is for the next scene.
Params with(Params p, std::initializer_list<std::pair<pilkparams::Index, float>> changes)
{
    for (auto& c : changes)
        p[c.first] = c.second;
    return p;
}

// Must stay above scenes: both are initialised in the order they are written, and the table reads
// d.
const Params d = defaultParams();

// Both halves of a scene start from d, not from each other. In the squeeze scene the input gain
// thus falls back from 0.6 to 0.35 at the change.
const Scene scenes[] = {
    {"defaults 44100", 44100, 512, false, d, d, 0x6381e00e9f015964ull},
    {"defaults 48000 mono", 48000, 480, true, d, d, 0xa6a9e092b0e7c585ull},
    {"hard squeeze, fast attack, lookahead on", 48000, 256, false,
     with(d, {{pilkparams::threshold, 0.1f},
              {pilkparams::attack, 0.0f},
              {pilkparams::release, 0.0f},
              {pilkparams::ratio, 1.0f},
              {pilkparams::inputGain, 0.6f}}),
     with(d, {{pilkparams::threshold, 0.3f},
              {pilkparams::attack, 2.0f / 3.0f},
              {pilkparams::release, 2.0f / 3.0f},
              {pilkparams::ratio, 0.0f}}),
     0x2b73419a0d575fc0ull},
    {"lookahead off, manual make-up, tone", 44100, 64, false,
     with(d, {{pilkparams::lookahead, 0.0f},
              {pilkparams::maximize, 0.0f},
              {pilkparams::makeUpGain, 0.4f},
              {pilkparams::eqLowGain, 0.8f},
              {pilkparams::eqHighGain, 0.2f},
              {pilkparams::threshold, 0.4f},
              {pilkparams::outputGain, 0.7f}}),
     with(d, {{pilkparams::lookahead, 0.0f},
              {pilkparams::maximize, 0.0f},
              {pilkparams::makeUpGain, 0.1f},
              {pilkparams::eqMidGain, 0.9f},
              {pilkparams::outputGain, 0.5f},
              {pilkparams::brickwall, 0.0f}}),
     0xea881986565b1466ull},
    {"lookahead toggled, mix and bypass", 96000, 1024, false,
     with(d, {{pilkparams::mix, 0.6f}, {pilkparams::threshold, 0.5f}}),
     with(d, {{pilkparams::lookahead, 0.0f},
              {pilkparams::mix, 0.3f},
              {pilkparams::bypass, 0.5f},
              {pilkparams::threshold, 0.2f}}),
     0xadce6c184a962822ull},
    {"odd lookahead delay at 44110", 44110, 333, false, with(d, {{pilkparams::threshold, 0.25f}}),
     with(d, {{pilkparams::maximize, 0.0f}, {pilkparams::makeUpGain, 0.2f}}), 0x9a384dd7e55e7256ull},
};

std::uint64_t render(const Scene& s)
{
    PilkProcessor e(static_cast<float>(s.rate));
    applyParams(e, s.first);
    // Must follow applyParams, so the scene begins at rest on its own values instead of gliding to
    // them.
    e.resetRamps();
    testsignal::Stereo sig = testsignal::makeMusicLike(s.rate, 1.5);
    const int n = static_cast<int>(sig.left.size());
    Fingerprint f;
    for (int start = 0; start < n; start += s.blockSize)
    {
        const int len = std::min(s.blockSize, n - start);
        // The change falls on a block border: the block that spans the middle still runs with
        // first. With 1000 samples in blocks of 333, the blocks at 0 and 333 use first and the one
        // at 666 uses second.
        applyParams(e, start < n / 2 ? s.first : s.second);
        float* l = sig.left.data() + start;
        float* r = s.mono ? nullptr : sig.right.data() + start;
        // Input and output are the same buffers, so after the loop sig holds the output that is
        // added to the print.
        e.process(l, r, l, r, len);
        // Reading the meters takes their peaks, so the spacing of the read-outs is part of the
        // print. With blocks of 512 they come after the blocks at 0, 4096, 8192 and so on. Another
        // spacing would change every recorded value.
        if ((start / s.blockSize) % 8 == 0)
        {
            for (int i = 0; i < DisplayHistory::size; ++i)
            {
                f.add(e.inputHistory.read(i));
                f.add(e.compressedHistory.read(i));
                f.add(e.outputHistory.read(i));
            }
            const Float4 m = e.readMeters();
            for (int k = 0; k < 4; ++k)
                f.add(m[k]);
        }
    }
    f.add(sig.left);
    // In a mono scene the right buffer still holds the untouched test signal, which says nothing
    // about the engine.
    if (!s.mono)
        f.add(sig.right);
    return f.value();
}

std::ostream& operator<<(std::ostream& os, const Scene& s)
{
    return os << s.name;
}

class GoldenOutput : public ::testing::TestWithParam<Scene>
{
};

TEST_P(GoldenOutput, ReproducesTheRecordedBits)
{
    const std::uint64_t got = render(GetParam());
    // On a mismatch the message gives the new value written as in the table.
    EXPECT_EQ(got, GetParam().expected) << GetParam().name << ": 0x" << std::hex << got << "ull";
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenOutput, ::testing::ValuesIn(scenes));
} // namespace
