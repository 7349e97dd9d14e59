// The built plug-in end to end: loaded from Pilkator.so by our own host and driven through the
// VST 2.4 interface only, as a host drives it.
#include "PluginUnderTest.h"
#include "StateBytes.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace
{
using vsttest::loadPlugin;
using vsttest::processAll;
using vsttest::startPlugin;
using vsttest::Stereo;

// The placeholder numbers of the stock fst header would make these tests pass against nothing.
static_assert(effSetBypass == 44 && effGetTailSize == 52 && effKeysRequired == 57);
static_assert(effGetNumMidiInputChannels == 78 && effGetNumMidiOutputChannels == 79);
static_assert(audioMasterIOChanged == 13 && audioMasterVendorSpecific == 35 &&
              audioMasterUpdateDisplay == 42);

constexpr int lookaheadIndex = 6;
constexpr int bypassIndex = 7;

std::int32_t fourCharacters(const char* code)
{
    return static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(code[0]) << 24) | (static_cast<std::uint32_t>(code[1]) << 16) |
        (static_cast<std::uint32_t>(code[2]) << 8) | static_cast<std::uint32_t>(code[3]));
}

TEST(VstPlugin, ReportsItsIdentity)
{
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    const AEffect& e = plugin->effect();
    EXPECT_EQ(plugin->effectName(), "Pilkator");
    EXPECT_EQ(plugin->vendorString(), "Ostermyle");
    EXPECT_EQ(plugin->productString(), "Pilkator");
    EXPECT_EQ(e.uniqueID, fourCharacters("pilk"));
    EXPECT_EQ(e.version, 0x020003);
    EXPECT_EQ(plugin->vendorVersion(), 0x020003);
    EXPECT_EQ(plugin->dispatch(effGetPlugCategory), kPlugCategEffect);
    EXPECT_EQ(plugin->dispatch(effGetVstVersion), 2400);
    EXPECT_EQ(e.numInputs, 2);
    EXPECT_EQ(e.numOutputs, 2);
    EXPECT_EQ(e.numPrograms, 1);
    EXPECT_EQ(e.numParams, 15);

    EXPECT_NE(e.flags & effFlagsHasEditor, 0);
    EXPECT_NE(e.flags & effFlagsProgramChunks, 0);
    EXPECT_NE(e.flags & effFlagsCanReplacing, 0);
    EXPECT_EQ(e.flags & effFlagsIsSynth, 0);
    EXPECT_NE(e.processReplacing, nullptr);

    // No MIDI and no tail.
    EXPECT_EQ(plugin->dispatch(effGetNumMidiInputChannels), 0);
    EXPECT_EQ(plugin->dispatch(effGetNumMidiOutputChannels), 0);
    char receive[] = "receiveVstMidiEvent";
    char send[] = "sendVstMidiEvent";
    EXPECT_LE(plugin->dispatch(effCanDo, 0, 0, receive), 0);
    EXPECT_LE(plugin->dispatch(effCanDo, 0, 0, send), 0);
    char bypass[] = "bypass";
    EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, bypass), 1);
    EXPECT_EQ(plugin->dispatch(effGetTailSize), 0);
    EXPECT_EQ(plugin->dispatch(effKeysRequired), 0);
}

TEST(VstPlugin, NamesItsFifteenParameters)
{
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    const char* names[] = {"Input Gain",   "Threshold", "Output Gain", "EQ Low Gain", "EQ Mid Gain",
                           "EQ High Gain", "Lookahead", "Bypass",      "Mix",         "Attack",
                           "Release",      "Ratio",     "Maximize",    "MakeUp Gain", "Brickwall"};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(plugin->parameterName(i), names[i]);
    // The host shows the raw normalised value.
    plugin->setParameter(1, 0.25f);
    EXPECT_EQ(plugin->getParameter(1), 0.25f);
}

TEST(VstPlugin, TakesMonoOrStereoOnly)
{
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_TRUE(plugin->setChannels(1));
    EXPECT_TRUE(plugin->setChannels(2));
    EXPECT_FALSE(plugin->setChannels(3));
}

// What hosts pair and label channels by: the speaker arrangement of each side and each pin's
// flags, arrangement and label. The numbers are VST 2.4's, written out, so that a header with
// other values fails here: pin flags active 1, stereo 2 (on the first pin of a pair), speaker 4;
// arrangements mono 0, stereo 1, Ls Rs 2, 5.0 14; speakers M 0, L 1, R 2, C 3, Ls 5, Rs 6.
TEST(VstPlugin, DescribesItsPinsAndSpeakersInVst24Numbers)
{
    struct Pin
    {
        int flags;
        std::string input, output; // the labels
    };
    struct Case
    {
        const char* what;
        int requestedType; // both sides; -99: none, as loaded
        std::vector<int> requestedSpeakers;
        bool accepted;
        int type;
        std::vector<int> speakers;
        std::vector<Pin> pins;
    };
    const std::vector<Pin> stereoPins = {{7, "Input L", "Output L"}, {5, "Input R", "Output R"}};
    const Case cases[] = {
        {"as loaded", -99, {}, true, 1, {1, 2}, stereoPins},
        {"stereo", 1, {1, 2}, true, 1, {1, 2}, stereoPins},
        {"mono", 0, {0}, true, 0, {3}, {{5, "Input", "Output"}}},
        {"a surround pair",
         2,
         {5, 6},
         true,
         2,
         {5, 6},
         {{7, "Input Ls", "Output Ls"}, {5, "Input Rs", "Output Rs"}}},
        // Five speakers' arrangement on two channels does not add up: refused, stereo stays.
        {"5.0 on two channels", 14, {1, 2}, false, 1, {1, 2}, stereoPins},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto plugin = loadPlugin();
        ASSERT_NE(plugin, nullptr);
        if (c.requestedType != -99)
        {
            ASSERT_EQ(plugin->setSpeakerArrangement(c.requestedType, c.requestedSpeakers), c.accepted);
        }

        vsthost::Arrangement in, out;
        ASSERT_TRUE(plugin->getSpeakerArrangement(in, out));
        for (const auto* side : {&in, &out})
        {
            EXPECT_EQ(side->type, c.type);
            EXPECT_EQ(side->speakers, c.speakers);
        }

        for (bool input : {true, false})
        {
            SCOPED_TRACE(input ? "input" : "output");
            for (std::size_t i = 0; i <= c.pins.size(); ++i)
            {
                SCOPED_TRACE(i);
                // The host's 128 bytes, and more behind them that the plug-in must not touch.
                struct
                {
                    vsthost::PinProperties pin;
                    unsigned char after[64];
                } memory;
                std::memset(&memory, 0x55, sizeof memory);
                const bool answered = plugin->pinProperties(input, static_cast<int>(i), memory.pin);
                for (unsigned char b : memory.after)
                    ASSERT_EQ(b, 0x55);
                if (i == c.pins.size())
                {
                    EXPECT_FALSE(answered); // one past the last pin
                    continue;
                }
                ASSERT_TRUE(answered);
                const Pin& pin = c.pins[i];
                const std::string& label = input ? pin.input : pin.output;
                EXPECT_EQ(memory.pin.flags, pin.flags);
                EXPECT_EQ(memory.pin.arrangementType, c.type);
                EXPECT_EQ(std::string(memory.pin.label, strnlen(memory.pin.label, sizeof memory.pin.label)),
                          label);
                EXPECT_EQ(std::string(memory.pin.shortLabel,
                                      strnlen(memory.pin.shortLabel, sizeof memory.pin.shortLabel)),
                          label.substr(0, sizeof memory.pin.shortLabel));
            }
        }
    }
}

// Before every block the plug-in asks the host for its time info, SMPTE included. A VST 2.4
// host's is 88 bytes; put at the very end of a readable page, anything read past it faults.
TEST(VstPlugin, ReadsNothingPastTheHostsTimeInfo)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
    auto* info = new (static_cast<char*>(pages) + page - sizeof(vsthost::TimeInfo)) vsthost::TimeInfo{};
    info->sampleRate = 44100.0;
    info->tempo = 120.0;
    info->timeSigNumerator = 4;
    info->timeSigDenominator = 4;
    info->smpteFrameRate = 1; // 25 frames per second
    // Playing, with nanoseconds, position, tempo, bars, cycle, time signature, SMPTE and clock.
    info->flags = (1 << 1) | (0xff << 8);

    {
        auto plugin = startPlugin(44100.0f, 256);
        ASSERT_NE(plugin, nullptr);
        plugin->setTimeInfo(info);
        const auto music = testsignal::makeMusicLike(44100, 0.1);
        Stereo in;
        in.left = music.left;
        in.right = music.right;
        processAll(*plugin, in, 256);
        EXPECT_FALSE(plugin->hostCalls(audioMasterGetTime).empty());
    }
    munmap(pages, 2 * page);
}

TEST(VstPlugin, ReportsTheDelayOfTheOutputAfterResume)
{
    struct Case
    {
        float rate;
        int latency;
    };
    for (const Case c : {Case{44100.0f, 444}, Case{48000.0f, 483}, Case{96000.0f, 963}})
    {
        SCOPED_TRACE(c.rate);
        auto plugin = startPlugin(c.rate, 512);
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->latency(), c.latency);
    }
}

// Whatever rate a host sends, the plug-in works: one its delay lines cannot serve, or no rate at
// all, runs as 44100 Hz does, with the same latency and the same output.
TEST(VstPlugin, RatesItCannotServeRunAsAt44100)
{
    const auto music = testsignal::makeMusicLike(44100, 0.5);
    Stereo in;
    in.left = music.left;
    in.right = music.right;
    auto reference = startPlugin(44100.0f, 512);
    ASSERT_NE(reference, nullptr);
    const Stereo expected = processAll(*reference, in, 512);

    const float inf = std::numeric_limits<float>::infinity();
    for (float rate : {5.0e6f, 1.0e6f, 2.15e9f, 1.0e30f, inf, -inf, std::nanf(""), -1.0f})
    {
        SCOPED_TRACE(rate);
        auto plugin = startPlugin(rate, 512);
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->latency(), reference->latency());
        const Stereo out = processAll(*plugin, in, 512);
        EXPECT_EQ(plugin->latency(), reference->latency());
        EXPECT_EQ(std::memcmp(out.left.data(), expected.left.data(), out.left.size() * sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(out.right.data(), expected.right.data(), out.right.size() * sizeof(float)), 0);
    }
}

// Settings under which the processed path passes an impulse as one clean spike: the tone
// control flattened against its band weights, no Maximize, no make-up, no clip, all wet.
void setTransparent(vsthost::Plugin& plugin, bool lookahead)
{
    const float values[15] = {0.35f, 1.0f, 1.0f, 0.5f, 0.5f / 0.9f, 0.5f / 1.2f, lookahead ? 1.0f : 0.0f,
                              0.0f,  1.0f, 0.5f, 0.5f, 0.5f,        0.0f,        0.0f,
                              0.0f};
    for (int i = 0; i < 15; ++i)
        plugin.setParameter(i, values[i]);
}

int indexOfLargest(const std::vector<float>& v)
{
    int best = 0;
    for (int i = 1; i < static_cast<int>(v.size()); ++i)
        if (std::fabs(v[static_cast<std::size_t>(i)]) > std::fabs(v[static_cast<std::size_t>(best)]))
            best = i;
    return best;
}

// A host compensates exactly the latency the plug-in reports; anything else shifts the track
// against the others and combs a parallel copy. Every way through the plug-in must delay by it.
TEST(VstPlugin, ImpulseLeavesAtExactlyTheReportedLatency)
{
    struct Rate
    {
        float rate;
        int lookaheadOn, lookaheadOff; // the latency the plug-in must report
    };
    const Rate rates[] = {
        {44100.0f, 444, 3},
        {48000.0f, 483, 3},
        {96000.0f, 963, 3},
        {192000.0f, 1923, 3},
        {384000.0f, 3843, 3},
        // The video pull-down rate: one hundredth of it has a fraction above one half.
        {47952.0f, 482, 3},
    };
    const int at = 100, blockSize = 256, length = 4096;
    for (const auto& r : rates)
        for (bool lookahead : {true, false})
            for (float mix : {0.0f, 1.0f})
                for (bool bypass : {false, true})
                    for (bool hostBypass : {false, true})
                    {
                        SCOPED_TRACE(testing::Message()
                                     << r.rate << " Hz, Lookahead " << lookahead << ", Mix " << mix
                                     << ", Bypass " << bypass << ", host bypass " << hostBypass);
                        auto plugin = loadPlugin();
                        ASSERT_NE(plugin, nullptr);
                        setTransparent(*plugin, lookahead);
                        plugin->setParameter(8, mix);
                        plugin->setParameter(bypassIndex, bypass ? 1.0f : 0.0f);
                        plugin->setSampleRate(r.rate);
                        plugin->setBlockSize(blockSize);
                        plugin->resume();
                        if (hostBypass)
                        {
                            ASSERT_TRUE(plugin->setHostBypass(true));
                        }
                        const int latency = plugin->latency();
                        EXPECT_EQ(latency, lookahead ? r.lookaheadOn : r.lookaheadOff);

                        // No pre-roll: the settings are in force from the first sample.
                        Stereo impulse(length);
                        impulse.left[at] = 0.5f;
                        impulse.right[at] = -0.5f;
                        const Stereo out = processAll(*plugin, impulse, blockSize);
                        EXPECT_EQ(plugin->latency(), latency);
                        EXPECT_EQ(indexOfLargest(out.left), at + latency);
                        EXPECT_EQ(indexOfLargest(out.right), at + latency);
                        const auto peak = static_cast<std::size_t>(at + latency);
                        if (mix == 1.0f && !bypass && !hostBypass)
                        {
                            // Processed: input gain and a touch of compression.
                            EXPECT_GT(out.left[peak], 0.2f);
                            EXPECT_LT(out.right[peak], -0.2f);
                        }
                        else
                        {
                            // The dry path gives the impulse back as it came.
                            EXPECT_NEAR(out.left[peak], 0.5f, 1e-6f);
                            EXPECT_NEAR(out.right[peak], -0.5f, 1e-6f);
                        }
                    }
}

TEST(VstPlugin, OutputStaysFiniteAndBoundedForRandomSettings)
{
    std::mt19937 random(20030);
    std::uniform_real_distribution<float> anywhere(0.0f, 1.0f);
    const float threePositions[] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f};
    std::uniform_int_distribution<int> position(0, 2);

    for (float rate : {44100.0f, 48000.0f, 96000.0f})
        for (int blockSize : {1, 64, 512, 4096})
        {
            const auto music = testsignal::makeMusicLike(static_cast<int>(rate), 0.25);
            Stereo in;
            in.left = music.left;
            in.right = music.right;
            for (int set = 0; set < 2; ++set)
            {
                float values[15];
                for (float& v : values)
                    v = anywhere(random);
                for (int i : {9, 10, 11})
                    values[i] = threePositions[position(random)];
                values[14] = set == 0 ? 0.0f : values[14]; // Brickwall off in every other set

                SCOPED_TRACE(testing::Message() << rate << " Hz, blocks of " << blockSize << ", set " << set);
                auto plugin = loadPlugin();
                ASSERT_NE(plugin, nullptr);
                for (int i = 0; i < 15; ++i)
                    plugin->setParameter(i, values[i]);
                plugin->setSampleRate(rate);
                plugin->setBlockSize(blockSize);
                plugin->resume();
                const Stereo out = processAll(*plugin, in, blockSize);

                // At most 11 times of make-up on a limited compressor output, plus the dry
                // signal: far below 16 whatever the settings. With the clip on, all wet and
                // no Bypass, nothing passes full scale.
                const bool clipped = values[14] > 0.0f && values[8] == 1.0f && values[7] < 0.5f;
                for (const auto* channel : {&out.left, &out.right})
                    for (float v : *channel)
                    {
                        ASSERT_TRUE(std::isfinite(v));
                        ASSERT_LE(std::fabs(v), clipped ? 1.0f : 16.0f);
                    }
            }
        }
}

TEST(VstPlugin, HostBypassOnlyDelaysAndKeepsTheLatency)
{
    for (bool lookahead : {true, false})
    {
        SCOPED_TRACE(lookahead ? "Lookahead on" : "Lookahead off");
        auto plugin = loadPlugin();
        ASSERT_NE(plugin, nullptr);
        plugin->setParameter(lookaheadIndex, lookahead ? 1.0f : 0.0f);
        plugin->setParameter(1, 0.1f); // hard compression, which the bypass must not apply
        plugin->setSampleRate(44100.0f);
        plugin->setBlockSize(512);
        plugin->resume();
        processAll(*plugin, Stereo(512), 512);
        const int latency = lookahead ? 444 : 3;
        ASSERT_EQ(plugin->latency(), latency);

        EXPECT_TRUE(plugin->setHostBypass(true));
        const auto music = testsignal::makeMusicLike(44100, 0.2);
        Stereo in;
        in.left = music.left;
        in.right = music.right;
        const Stereo out = processAll(*plugin, in, 512);
        EXPECT_EQ(plugin->latency(), latency);
        for (std::size_t i = 0; i < in.left.size(); ++i)
        {
            const float expectedLeft = i >= static_cast<std::size_t>(latency) ? in.left[i - latency] : 0.0f;
            const float expectedRight = i >= static_cast<std::size_t>(latency) ? in.right[i - latency] : 0.0f;
            ASSERT_EQ(out.left[i], expectedLeft) << "sample " << i;
            ASSERT_EQ(out.right[i], expectedRight) << "sample " << i;
        }

        // Back from the host's bypass, the full path runs again.
        EXPECT_TRUE(plugin->setHostBypass(false));
        const Stereo processed = processAll(*plugin, in, 512);
        EXPECT_NE(std::memcmp(processed.left.data(), out.left.data(), out.left.size() * sizeof(float)), 0);
    }
}

TEST(VstPlugin, AnnouncesALookaheadChangeToTheHost)
{
    struct Case
    {
        float rate;
        int lookaheadLatency;
    };
    for (const Case c : {Case{44100.0f, 444}, Case{48000.0f, 483}})
    {
        SCOPED_TRACE(c.rate);
        auto plugin = startPlugin(c.rate, 256);
        ASSERT_NE(plugin, nullptr);
        processAll(*plugin, Stereo(256), 256);
        ASSERT_EQ(plugin->latency(), c.lookaheadLatency);

        for (float lookahead : {0.0f, 1.0f})
        {
            plugin->clearHostCalls();
            plugin->setParameter(lookaheadIndex, lookahead);
            processAll(*plugin, Stereo(256), 256);
            EXPECT_TRUE(plugin->waitForHostCall(audioMasterIOChanged, std::chrono::seconds(5)));
            EXPECT_EQ(plugin->latency(), lookahead > 0.0f ? c.lookaheadLatency : 3);
            // The host hears of the new latency with the call that announces it.
            const auto announcements = plugin->hostCalls(audioMasterIOChanged);
            ASSERT_FALSE(announcements.empty());
            EXPECT_EQ(announcements.back().latency, plugin->latency());
        }

        // The plug-in's own Bypass keeps the delay, and so the latency: nothing to announce.
        plugin->clearHostCalls();
        for (float bypass : {0.5f, 0.0f, 1.0f})
        {
            plugin->setParameter(bypassIndex, bypass);
            processAll(*plugin, Stereo(256), 256);
            EXPECT_EQ(plugin->latency(), c.lookaheadLatency);
        }
        EXPECT_FALSE(plugin->waitForHostCall(audioMasterIOChanged, std::chrono::milliseconds(200)));
    }
}

// How a host hands over its output buffers: one per channel, one for both (the plug-in's right
// channel then lands on top of its left), the right one missing, none at all, or the input
// buffers themselves.
enum class Outputs
{
    separate,
    shared,
    rightMissing,
    noneAtAll,
    inPlace
};

const char* nameOf(Outputs outputs)
{
    switch (outputs)
    {
    case Outputs::separate:
        return "separate outputs";
    case Outputs::shared:
        return "one output for both";
    case Outputs::rightMissing:
        return "no right output";
    case Outputs::noneAtAll:
        return "no outputs";
    case Outputs::inPlace:
        return "in place";
    }
    return "";
}

// Runs in through the plug-in in blocks of blockSize, whatever size the host declared.
Stereo processWith(vsthost::Plugin& plugin, const Stereo& in, int blockSize, Outputs outputs)
{
    const int n = static_cast<int>(in.left.size());
    Stereo out(in.left.size());
    Stereo scratch = in;
    for (int start = 0; start < n; start += blockSize)
    {
        const int len = std::min(blockSize, n - start);
        float* left = scratch.left.data() + start;
        float* right = scratch.right.data() + start;
        float* inputs[2] = {left, right};
        float* outLeft = out.left.data() + start;
        float* outRight = out.right.data() + start;
        float* outputArrays[5][2] = {
            {outLeft, outRight}, {outLeft, outLeft}, {outLeft, nullptr}, {nullptr, nullptr}, {left, right}};
        plugin.process(inputs, outputArrays[static_cast<int>(outputs)], len);
        if (outputs == Outputs::inPlace)
        {
            std::copy(left, left + len, outLeft);
            std::copy(right, right + len, outRight);
        }
    }
    return out;
}

// Hosts send larger blocks than they declared. The framework's client copies such a block into
// buffers of twice the declared size when the outputs are shared or missing; the plug-in takes
// it in pieces of the declared size and gives exactly what those blocks give.
TEST(VstPlugin, BlocksLargerThanDeclaredGiveWhatDeclaredSizeBlocksGive)
{
    constexpr int declared = 256;
    const auto music = testsignal::makeMusicLike(44100, 0.5);
    Stereo in;
    in.left = music.left;
    in.right = music.right;
    const int whole = static_cast<int>(in.left.size());

    for (Outputs outputs :
         {Outputs::separate, Outputs::shared, Outputs::rightMissing, Outputs::noneAtAll, Outputs::inPlace})
    {
        auto reference = startPlugin(44100.0f, declared);
        ASSERT_NE(reference, nullptr);
        const Stereo expected = processWith(*reference, in, declared, outputs);
        for (int blockSize : {2 * declared + 1, 1000, 4096, whole})
        {
            SCOPED_TRACE(testing::Message() << nameOf(outputs) << ", blocks of " << blockSize);
            auto plugin = startPlugin(44100.0f, declared);
            ASSERT_NE(plugin, nullptr);
            const Stereo out = processWith(*plugin, in, blockSize, outputs);
            EXPECT_EQ(std::memcmp(out.left.data(), expected.left.data(), out.left.size() * sizeof(float)), 0);
            EXPECT_EQ(std::memcmp(out.right.data(), expected.right.data(), out.right.size() * sizeof(float)),
                      0);
        }
    }
}

// A host's bypass may come from its own thread while the audio thread processes; the change
// reaches the audio side at the next block.
TEST(VstPlugin, HostBypassFromAnotherThreadTakesHoldAtTheNextBlock)
{
    auto plugin = startPlugin(44100.0f, 256);
    ASSERT_NE(plugin, nullptr);
    const int latency = plugin->latency();
    std::atomic<bool> done{false};
    std::thread host(
        [&]
        {
            for (int i = 0; i < 200; ++i)
                plugin->setHostBypass(i % 2 == 0);
            plugin->setHostBypass(true);
            done = true;
        });
    Stereo silence(256);
    while (!done)
        processAll(*plugin, silence, 256);
    host.join();

    // Bypassed: only the delay, sample for sample.
    const auto music = testsignal::makeMusicLike(44100, 0.1);
    Stereo in;
    in.left = music.left;
    in.right = music.right;
    const Stereo out = processAll(*plugin, in, 256);
    for (std::size_t i = static_cast<std::size_t>(latency); i < in.left.size(); ++i)
    {
        ASSERT_EQ(out.left[i], in.left[i - static_cast<std::size_t>(latency)]) << i;
        ASSERT_EQ(out.right[i], in.right[i - static_cast<std::size_t>(latency)]) << i;
    }
}

std::string displayOf(vsthost::Plugin& plugin, int index)
{
    char text[256] = {};
    plugin.dispatch(effGetParamDisplay, index, 0, text);
    return text;
}

// A NaN from the host is no value: the parameter keeps the one it has, for the display, the
// saved state and the audio alike. Both entry points give the plug-in that behaviour.
TEST(VstPlugin, IgnoresANaNParameterValue)
{
    for (const char* entryPoint : {"VSTPluginMain", "main"})
    {
        SCOPED_TRACE(entryPoint);
        auto plugin = loadPlugin(entryPoint);
        ASSERT_NE(plugin, nullptr);
        plugin->setParameter(1, 0.25f);
        const auto chunk = plugin->getChunk();
        const std::string display = displayOf(*plugin, 1);

        plugin->setParameter(1, std::numeric_limits<float>::quiet_NaN());
        char nanText[] = "nan";
        plugin->dispatch(effString2Parameter, 1, 0, nanText);
        EXPECT_EQ(plugin->getParameter(1), 0.25f);
        EXPECT_EQ(displayOf(*plugin, 1), display);
        EXPECT_EQ(plugin->getChunk(), chunk);
        EXPECT_TRUE(plugin->hostCalls(audioMasterAutomate).empty());

        // Text that is a value still sets it.
        char valueText[] = "0.75";
        plugin->dispatch(effString2Parameter, 1, 0, valueText);
        EXPECT_EQ(plugin->getParameter(1), 0.75f);
        plugin->setParameter(1, 0.25f);

        // The state saved afterwards comes back whole.
        auto restored = loadPlugin(entryPoint);
        ASSERT_NE(restored, nullptr);
        restored->setChunk(plugin->getChunk());
        EXPECT_EQ(restored->getParameter(1), 0.25f);
    }
}

// Hosts interpolate automation: a continuous Lookahead gets a new value nearly every block.
// Only a real switch may clear the dry path, and then once.
TEST(VstPlugin, LookaheadAutomationLeavesTheDrySignalWhole)
{
    const int blockSize = 512;
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    plugin->setParameter(8, 0.0f); // all dry
    plugin->setSampleRate(44100.0f);
    plugin->setBlockSize(blockSize);
    plugin->resume();
    const int latency = plugin->latency();
    ASSERT_EQ(latency, 444);

    // A steady tone that is nowhere exactly zero on the sample grid.
    const float steps[] = {1.0f, 0.9f, 0.8f, 0.6f, 0.8f, 0.9f, 0.6f, 0.8f};
    const int blocks = static_cast<int>(std::size(steps));
    Stereo tone(static_cast<std::size_t>(blocks * blockSize));
    for (std::size_t i = 0; i < tone.left.size(); ++i)
    {
        tone.left[i] = 0.5f * std::sin(0.0625f * static_cast<float>(i) + 0.3f);
        tone.right[i] = -tone.left[i];
    }
    auto countSilence = [](const Stereo& out, std::size_t from)
    {
        int silent = 0;
        for (std::size_t i = from; i < out.left.size(); ++i)
            silent += (out.left[i] == 0.0f) + (out.right[i] == 0.0f);
        return silent;
    };
    auto playStepping = [&](const float* values, int count, std::size_t offset)
    {
        Stereo out(static_cast<std::size_t>(count * blockSize));
        for (int b = 0; b < count; ++b)
        {
            plugin->setParameter(lookaheadIndex, values[b]);
            const auto start = static_cast<std::size_t>(b * blockSize);
            float* inputs[2] = {tone.left.data() + offset + start, tone.right.data() + offset + start};
            float* outputs[2] = {out.left.data() + start, out.right.data() + start};
            plugin->process(inputs, outputs, blockSize);
        }
        return out;
    };

    // Past the first latency's worth, which the empty delay line fills with silence.
    const Stereo stepped = playStepping(steps, blocks, 0);
    EXPECT_EQ(countSilence(stepped, static_cast<std::size_t>(latency)), 0);
    for (std::size_t i = static_cast<std::size_t>(latency); i < stepped.left.size(); ++i)
        ASSERT_NEAR(stepped.left[i], tone.left[i - static_cast<std::size_t>(latency)], 1e-6f) << i;

    // Off for two blocks and on again: the line comes back cleared, one lookahead delay of
    // silence on each channel, and nothing else.
    const float toggle[] = {0.2f, 0.3f, 1.0f, 0.8f, 0.9f, 0.7f};
    const Stereo toggled = playStepping(toggle, static_cast<int>(std::size(toggle)), 0);
    EXPECT_EQ(countSilence(toggled, 0), 2 * (latency - 3));
    EXPECT_EQ(plugin->latency(), latency);
}

// A host that restores a session and renders at once: what it set before the first block holds
// from the first sample, and the latency it reads after resume is the one that stays.
TEST(VstPlugin, SettingsFromBeforeTheFirstBlockHoldFromSampleZero)
{
    const auto music = testsignal::makeMusicLike(44100, 0.25);
    Stereo in;
    in.left = music.left;
    in.right = music.right;

    for (bool fromChunk : {true, false})
        for (bool lookahead : {false, true})
        {
            SCOPED_TRACE(testing::Message()
                         << (fromChunk ? "state chunk" : "parameters") << ", Lookahead " << lookahead);
            // Output Gain 0 and Brickwall off: the processed path is silent once they hold.
            float values[15] = {0.35f, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f,
                                1.0f,  0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f};
            values[lookaheadIndex] = lookahead ? 1.0f : 0.0f;
            const auto chunk = statebytes::blockOf({std::begin(values), std::end(values)});

            auto plugin = loadPlugin();
            ASSERT_NE(plugin, nullptr);
            if (fromChunk)
                plugin->setChunk(chunk);
            else
                for (int i = 0; i < 15; ++i)
                    plugin->setParameter(i, values[i]);
            plugin->setSampleRate(44100.0f);
            plugin->setBlockSize(512);
            plugin->resume();
            const int latency = plugin->latency();
            EXPECT_EQ(latency, lookahead ? 444 : 3);

            const Stereo out = processAll(*plugin, in, 512);
            int nonZero = 0;
            for (std::size_t i = 0; i < out.left.size(); ++i)
                nonZero += (out.left[i] != 0.0f) + (out.right[i] != 0.0f);
            EXPECT_EQ(nonZero, 0);
            EXPECT_EQ(plugin->latency(), latency);
        }
}

std::vector<float> valuesOf(vsthost::Plugin& plugin)
{
    std::vector<float> v;
    for (int i = 0; i < plugin.numParameters(); ++i)
        v.push_back(plugin.getParameter(i));
    return v;
}

TEST(VstPlugin, ChunkRoundTripsByteForByte)
{
    auto source = loadPlugin();
    ASSERT_NE(source, nullptr);
    for (int i = 0; i < 15; ++i)
        source->setParameter(i, static_cast<float>(i + 1) / 16.0f);
    const auto chunk = source->getChunk();
    // 68 bytes when the installed factory default is the current preset, 60 otherwise.
    ASSERT_TRUE(chunk.size() == 60 || chunk.size() == 68) << chunk.size();

    auto target = loadPlugin();
    ASSERT_NE(target, nullptr);
    target->setChunk(chunk);
    EXPECT_EQ(target->getChunk(), chunk);
    EXPECT_EQ(valuesOf(*target), valuesOf(*source));

    // The host may ask for the current program only: the same block.
    void* data = nullptr;
    const auto size = target->dispatch(effGetChunk, 1, 0, &data);
    ASSERT_EQ(static_cast<std::size_t>(size), chunk.size());
    EXPECT_EQ(std::memcmp(data, chunk.data(), chunk.size()), 0);
}

TEST(VstPlugin, ChunkNamingNoInstalledPresetComesBackWithoutHashes)
{
    auto plugin = loadPlugin();
    ASSERT_NE(plugin, nullptr);
    std::vector<float> fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen.push_back(static_cast<float>(i) / 15.0f);
    auto chunk = statebytes::blockOf(fifteen);
    const auto values = chunk;
    // Two hashes no display name is likely to have.
    for (unsigned char b : {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00})
        chunk.push_back(b);

    plugin->setChunk(chunk);
    EXPECT_EQ(plugin->getChunk(), values);
}
} // namespace
