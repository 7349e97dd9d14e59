// The renderer: rendering through the built plug-in, delay alignment, the meter read-out taken
// from the engine alongside, and the command line.
#include "Render.h"
#include "AudioFile.h"
#include "RunCommand.h"
#include "TestSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Any count but 2 gives the left channel alone. The signal must be the same for the same rate and
// length, since LoadsAPresetFileBeforeTheParameters compares its own copy with what the command
// rendered.
vsthost::Audio music(int rate, double seconds, int channels)
{
    const auto signal = testsignal::makeMusicLike(rate, seconds);
    vsthost::Audio audio;
    audio.sampleRate = rate;
    audio.channels = {signal.left};
    if (channels == 2)
        audio.channels.push_back(signal.right);
    return audio;
}

// Parameters are pairs of plug-in index and normalised value, so {6, 0.0f} turns Lookahead off.
vsthost::RenderSettings settingsWith(std::vector<std::pair<int, float>> parameters = {})
{
    vsthost::RenderSettings settings;
    settings.pluginPath = PILK_PLUGIN_PATH;
    settings.parameters = std::move(parameters);
    return settings;
}

// Under the host's bypass the plug-in only delays, and render takes that delay out again, so the
// output has to equal the input in length and in each sample.
TEST(Render, HostBypassGivesBackTheInputAlignedByTheLatency)
{
    for (float lookahead : {1.0f, 0.0f})
    {
        SCOPED_TRACE(lookahead);
        auto settings = settingsWith({{6, lookahead}});
        settings.hostBypass = true;
        settings.blockSize = 300;
        const auto input = music(48000, 0.5, 2);
        vsthost::Audio output;
        vsthost::RenderReport report;
        std::string error;
        ASSERT_TRUE(vsthost::render(settings, input, output, report, error)) << error;
        // The lookahead is one hundredth of the rate, 480 samples at 48000 Hz, and 3 more remain
        // with it off: 480 + 3 = 483.
        EXPECT_EQ(report.latency, lookahead > 0.0f ? 483 : 3);
        EXPECT_EQ(output.channels, input.channels);
        EXPECT_TRUE(report.metersValid);
        // The full path never ran, so the read-out is the floor.
        for (float m : report.meters)
            EXPECT_EQ(m, -100.0f);
    }
}

TEST(Render, MetersComeFromAnEngineMatchingThePluginsOutput)
{
    struct Case
    {
        const char* what;
        int channels;
        int blockSize;
        std::vector<std::pair<int, float>> parameters;
    };
    // Indices 1, 9 and 11 are Threshold, Attack and Ratio; 6, 12 and 13 are Lookahead, Maximize
    // and MakeUp Gain. Blocks of 77 do not divide the 44100 input frames: 572 of them leave 56
    // over.
    const Case cases[] = {
        {"defaults, stereo", 2, 512, {}},
        {"squeezed, odd blocks", 2, 77, {{1, 0.2f}, {9, 0.0f}, {11, 2.0f / 3.0f}}},
        {"mono without lookahead", 1, 1024, {{6, 0.0f}, {12, 0.0f}, {13, 0.2f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto settings = settingsWith(c.parameters);
        settings.blockSize = c.blockSize;
        const auto input = music(44100, 1.0, c.channels);
        vsthost::Audio output;
        vsthost::RenderReport report;
        std::string error;
        ASSERT_TRUE(vsthost::render(settings, input, output, report, error)) << error;
        EXPECT_TRUE(report.metersValid);
        ASSERT_EQ(output.numChannels(), c.channels);
        EXPECT_EQ(output.numFrames(), input.numFrames());
        for (int i = 0; i < 4; ++i)
        {
            // Meters 1 and 3 belong to the right channel. Mono leaves it without signal, so these
            // two must stay near the floor of -100, while the others must rise above -30.
            const bool silentRight = c.channels == 1 && (i == 1 || i == 3);
            if (silentRight)
                EXPECT_LE(report.meters[static_cast<std::size_t>(i)], -90.0f) << i;
            else
                EXPECT_GT(report.meters[static_cast<std::size_t>(i)], -30.0f) << i;
        }
        // The report is indexed by parameter number, not by place in the list: {9, 0.0f} is looked
        // up at 9.
        for (const auto& [index, value] : c.parameters)
            EXPECT_EQ(report.parameterValues[static_cast<std::size_t>(index)], value);
    }
}

TEST(Render, LatencyAfterResumeIsTheOneReportedWhileProcessing)
{
    // Lookahead off before playback is already in force when the plug-in resumes, so the
    // latency read then is the one the output is aligned by.
    auto settings = settingsWith({{6, 0.0f}});
    const auto input = music(44100, 0.2, 2);
    vsthost::Audio output;
    vsthost::RenderReport report;
    std::string error;
    ASSERT_TRUE(vsthost::render(settings, input, output, report, error)) << error;
    // Lookahead is on by default, which would read 444 at this rate, so 3 shows that the parameter
    // was in force at resume.
    EXPECT_EQ(report.latencyAfterResume, 3);
    EXPECT_EQ(report.latency, 3);
    EXPECT_EQ(output.numFrames(), input.numFrames());
}

TEST(Render, RefusesWhatThePluginCannotTake)
{
    vsthost::Audio output;
    vsthost::RenderReport report;
    std::string error;
    auto input = music(44100, 0.1, 2);
    // The copied channel is as long as the others, so the count of three is all that render can
    // object to.
    input.channels.push_back(input.channels[0]);
    EXPECT_FALSE(vsthost::render(settingsWith(), input, output, report, error));
    EXPECT_FALSE(error.empty());

    auto missing = settingsWith();
    missing.pluginPath = "/nonexistent/Pilkator.so";
    EXPECT_FALSE(vsthost::render(missing, music(44100, 0.1, 2), output, report, error));
}

// The arguments reach the shell unchanged, so a path with spaces has to go through vsttest::quoted
// first. One path names the output of the built-in signal; two are input, then output.
vsttest::CommandResult run(const std::string& arguments)
{
    return vsttest::runCommand(std::string(PILK_RENDER_PATH) + " " + arguments);
}

// Only makes up a name and creates no file. The destructor removes what was written there even
// when an ASSERT leaves the test early, and a file that was never written is no error.
struct TempWav
{
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("pilk-render-test-" + std::to_string(::getpid()) + "-" + std::to_string(next()) + ".wav");
    static int next()
    {
        // Tells apart the files of one process, as the process id does for test programs running
        // side by side.
        static int count = 0;
        return ++count;
    }
    ~TempWav() { std::filesystem::remove(path); }
};

TEST(RenderCommand, RendersTheTestSignalAndPrintsTheFigures)
{
    TempWav out;
    const auto result = run(out.path.string() + " --param \"Threshold=0.3\" --block 100");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("latency: 444 samples"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("meters: input "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("levels: in peak "), std::string::npos) << result.output;

    vsthost::Audio written;
    std::string error;
    ASSERT_TRUE(vsthost::readAudioFile(out.path.string(), written, error)) << error;
    EXPECT_EQ(written.sampleRate, 44100);
    EXPECT_EQ(written.numChannels(), 2);
    EXPECT_EQ(written.numFrames(), 441000);
}

TEST(RenderCommand, RendersAFileAtItsOwnRate)
{
    TempWav in, out;
    std::string error;
    ASSERT_TRUE(vsthost::writeWavFile(in.path.string(), music(48000, 0.5, 1), error)) << error;
    const auto result = run(in.path.string() + " " + out.path.string() + " --host-bypass");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("latency: 483 samples"), std::string::npos) << result.output;

    // The reference is read back from the input file, not taken from music(), so that any rounding
    // done in writing it cannot upset the exact comparison.
    vsthost::Audio original, written;
    ASSERT_TRUE(vsthost::readAudioFile(in.path.string(), original, error)) << error;
    ASSERT_TRUE(vsthost::readAudioFile(out.path.string(), written, error)) << error;
    EXPECT_EQ(written.sampleRate, 48000);
    EXPECT_EQ(written.channels, original.channels);
}

TEST(RenderCommand, LoadsAPresetFileBeforeTheParameters)
{
    TempWav plain, withPreset, overridden;
    const std::string preset = vsttest::quoted(std::string(PILK_FACTORY_PRESET_ROOT) +
                                               "/Factory Presets/01_Master/01_Default.pilkpreset");
    // The factory default holds the parameter defaults, so it renders as a fresh instance does.
    ASSERT_EQ(run(plain.path.string()).status, 0);
    const auto result = run(withPreset.path.string() + " --preset " + preset);
    ASSERT_EQ(result.status, 0) << result.output;
    const auto later = run(overridden.path.string() + " --preset " + preset + " --param Mix=0");
    ASSERT_EQ(later.status, 0) << later.output;

    vsthost::Audio a, b, c, input = music(44100, 10.0, 2);
    std::string error;
    ASSERT_TRUE(vsthost::readAudioFile(plain.path.string(), a, error)) << error;
    ASSERT_TRUE(vsthost::readAudioFile(withPreset.path.string(), b, error)) << error;
    ASSERT_TRUE(vsthost::readAudioFile(overridden.path.string(), c, error)) << error;
    EXPECT_EQ(a.channels, b.channels);
    // Mix=0 has to win over the preset's own Mix; with the preset applied last, both files would
    // be equal.
    EXPECT_NE(c.channels, b.channels);
    // All dry: aligned by the latency the plug-in reports, the input comes back in place.
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR(c.channels[0][static_cast<std::size_t>(i)],
                    input.channels[0][static_cast<std::size_t>(i)], 1e-6f);
}

TEST(RenderCommand, RejectsWhatIsNoPresetFile)
{
    TempWav notAPreset, out;
    std::string error;
    // A readable file of 441 frames, so it is its content that gets refused: the message differs
    // from the one for files that cannot be read.
    ASSERT_TRUE(vsthost::writeWavFile(notAPreset.path.string(), music(44100, 0.01, 1), error)) << error;
    const auto result = run(out.path.string() + " --preset " + notAPreset.path.string());
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("not a preset file"), std::string::npos) << result.output;
    EXPECT_FALSE(std::filesystem::exists(out.path));
    EXPECT_EQ(run(out.path.string() + " --preset /nonexistent.pilkpreset").status, 1);

    // What is not a regular file of a preset's size is refused before it is read: a device
    // would never end, a FIFO never answer.
    const auto fifo =
        std::filesystem::temp_directory_path() / ("pilk-render-fifo-" + std::to_string(getpid()));
    // runCommand waits without a time limit, and nobody writes to this FIFO, so a renderer that
    // opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo.string()})
    {
        const auto refused = run(out.path.string() + " --preset " + path);
        EXPECT_EQ(refused.status, 1) << path << ": " << refused.output;
        EXPECT_NE(refused.output.find("cannot read"), std::string::npos) << refused.output;
    }
    std::filesystem::remove(fifo);
}

TEST(RenderCommand, RejectsBadArguments)
{
    TempWav out;
    const std::string file = out.path.string();
    // Bad usage exits with 2, an unusable preset with 1. Entries begin with a space because they
    // are appended to the output path.
    const char* bad[] = {
        "",
        " --param \"Nothing=0.5\"",
        " --param \"Threshold=1.5\"",
        " --param Threshold",
        " --block 0",
        " --rate fast",
        " --frobnicate",
    };
    for (const char* arguments : bad)
    {
        SCOPED_TRACE(arguments);
        // The empty entry means no arguments at all, so the output path is left off too.
        const auto result = run(std::string(*arguments == '\0' ? "" : file) + arguments);
        EXPECT_EQ(result.status, 2) << result.output;
        EXPECT_FALSE(std::filesystem::exists(out.path));
    }
}
} // namespace
