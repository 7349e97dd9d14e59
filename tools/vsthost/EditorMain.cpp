// pilkator-editor [--seconds S] [--closed | --preset-manager] [--screenshot FILE]
//                 [--param "Name=value"]...
//
// Runs the built plug-in in real time on the ten-second test signal (looped) on an audio
// thread of its own, the way a host plays a track, with the editor open in an X window on
// DISPLAY (or closed, with --closed). Prints the process's CPU time over the run as a share of
// one core, and the audio thread's part of it. --preset-manager opens the preset manager's
// overlay with a click on the preset bar (xdotool) before the run. --screenshot saves a PNG
// of the open editor after one second of audio.
#include "EditorWindow.h"
#include "TestSignal.h"
#include "VstHost.h"

#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
const char* const usage =
    "usage: pilkator-editor [--seconds S] [--closed | --preset-manager] [--screenshot FILE]\n"
    "                       [--param \"Name=value\"]...\n"
    "  Plays the test signal through the plug-in in real time for S seconds (default 10) with\n"
    "  its editor open on DISPLAY, or closed with --closed, and prints the CPU time used.\n"
    "  --preset-manager opens the preset manager over the editor first (a click on the preset\n"
    "  bar through xdotool). --screenshot saves a PNG of the editor after one second of audio.\n";

constexpr int sampleRate = 44100;
constexpr int blockSize = 512;

double seconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Plays the signal in blocks at the pace of real time until stopped.
class AudioThread
{
public:
    AudioThread(vsthost::Plugin& plugin, const testsignal::Stereo& signal) : plugin(plugin), signal(signal)
    {
        thread = std::thread([this] { run(); });
        while (!started.load())
            std::this_thread::yield();
    }

    ~AudioThread()
    {
        stop.store(true);
        thread.join();
    }

    double cpuSeconds() const { return seconds(clock); }

private:
    void run()
    {
        pthread_getcpuclockid(pthread_self(), &clock);
        started.store(true);

        std::vector<float> inL(blockSize), inR(blockSize), outL(blockSize), outR(blockSize);
        const std::size_t length = signal.left.size();
        std::size_t position = 0;
        auto next = std::chrono::steady_clock::now();
        const auto period = std::chrono::microseconds(blockSize * 1000000LL / sampleRate);
        while (!stop.load())
        {
            for (int i = 0; i < blockSize; ++i)
            {
                inL[static_cast<std::size_t>(i)] = signal.left[position];
                inR[static_cast<std::size_t>(i)] = signal.right[position];
                position = (position + 1) % length;
            }
            float* in[2] = {inL.data(), inR.data()};
            float* out[2] = {outL.data(), outR.data()};
            plugin.process(in, out, blockSize);
            next += period;
            std::this_thread::sleep_until(next);
        }
    }

    vsthost::Plugin& plugin;
    const testsignal::Stereo& signal;
    std::atomic<bool> started{false};
    std::atomic<bool> stop{false};
    clockid_t clock{};
    std::thread thread;
};

// A click on the middle of the preset bar (387, 13, 247 x 23) opens the overlay, whose
// backdrop darkens the whole editor: a corner far from the panel turns darker.
bool openPresetManager(vsthost::EditorWindow& window)
{
    constexpr int probeX = 60, probeY = 320;
    const auto brightness = [&](const vsthost::Screenshot& shot)
    {
        const std::uint32_t p = shot.pixel(probeX, probeY);
        return static_cast<int>((p >> 16) & 0xff) + static_cast<int>((p >> 8) & 0xff) +
               static_cast<int>(p & 0xff);
    };
    const int before = brightness(window.capture());
    if (!window.click(387 + 247 / 2, 13 + 23 / 2, 300))
        return false;
    return brightness(window.capture()) < before * 3 / 4;
}

bool setParameter(vsthost::Plugin& plugin, const std::string& assignment)
{
    std::string name;
    float value = 0.0f;
    if (!vsthost::parseParameterAssignment(assignment, name, value))
        return false;
    const int index = plugin.parameterIndex(name);
    if (index < 0)
        return false;
    plugin.setParameter(index, value);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    double runSeconds = 10.0;
    bool closed = false;
    bool presetManager = false;
    std::string screenshotPath;
    std::vector<std::string> assignments;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seconds" && hasValue)
        {
            char* end = nullptr;
            runSeconds = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(runSeconds > 0.0 && runSeconds <= 3600.0))
            {
                std::fputs(usage, stderr);
                return 2;
            }
        }
        else if (arg == "--closed")
            closed = true;
        else if (arg == "--preset-manager")
            presetManager = true;
        else if (arg == "--screenshot" && hasValue)
            screenshotPath = argv[++i];
        else if (arg == "--param" && hasValue)
            assignments.push_back(argv[++i]);
        else
        {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (closed && (!screenshotPath.empty() || presetManager))
    {
        std::fputs("pilkator-editor: --screenshot and --preset-manager need the editor open\n", stderr);
        return 2;
    }

    std::string error;
    auto plugin = vsthost::Plugin::load(PILK_PLUGIN_PATH, error);
    if (plugin == nullptr)
    {
        std::fprintf(stderr, "pilkator-editor: %s\n", error.c_str());
        return 1;
    }
    for (const auto& a : assignments)
        if (!setParameter(*plugin, a))
        {
            std::fprintf(stderr, "pilkator-editor: cannot set %s\n", a.c_str());
            return 2;
        }
    plugin->setSampleRate(static_cast<float>(sampleRate));
    plugin->setBlockSize(blockSize);
    plugin->setChannels(2);
    plugin->resume();

    const auto signal = testsignal::makeMusicLike(sampleRate, 10.0);

    std::unique_ptr<vsthost::EditorWindow> window;
    if (!closed)
    {
        window = vsthost::EditorWindow::open(*plugin, error);
        if (window == nullptr)
        {
            std::fprintf(stderr, "pilkator-editor: %s\n", error.c_str());
            return 1;
        }
    }

    // The host's side while audio plays: with the editor open its idle calls run the plug-in's
    // messages on this thread; with it closed the plug-in's own message thread does.
    const auto wait = [&](double duration)
    {
        if (window != nullptr)
            window->idleFor(std::chrono::milliseconds(static_cast<long long>(duration * 1000.0)));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(duration * 1000.0)));
    };

    AudioThread audio(*plugin, signal);
    wait(1.0); // settle: the first paintings, the meters filling

    if (presetManager && !openPresetManager(*window))
    {
        std::fputs("pilkator-editor: the preset manager did not open\n", stderr);
        return 1;
    }

    if (!screenshotPath.empty())
    {
        if (!window->capture().savePng(screenshotPath))
        {
            std::fprintf(stderr, "pilkator-editor: cannot write %s\n", screenshotPath.c_str());
            return 1;
        }
        std::printf("screenshot: %s (%d x %d)\n", screenshotPath.c_str(), window->width(), window->height());
    }

    const double wall0 = seconds(CLOCK_MONOTONIC);
    const double process0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double audio0 = audio.cpuSeconds();
    wait(runSeconds);
    const double wall = seconds(CLOCK_MONOTONIC) - wall0;
    const double process = seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    const double audioCpu = audio.cpuSeconds() - audio0;

    std::printf("editor: %s\n", closed ? "closed" : presetManager ? "open, preset manager open" : "open");
    std::printf("wall time: %.2f s\n", wall);
    std::printf("process CPU: %.2f%% of one core\n", 100.0 * process / wall);
    std::printf("audio thread CPU: %.2f%% of one core\n", 100.0 * audioCpu / wall);
    std::printf("everything else: %.2f%% of one core\n", 100.0 * (process - audioCpu) / wall);
    return 0;
}
