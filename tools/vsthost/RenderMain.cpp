// pilkator-render [IN.wav] OUT.wav [--preset FILE] [--param "Name=value"]... [--rate R] [--block N]
//                 [--host-bypass]
//
// Renders a sound file, or without one a ten-second test signal, through the built plug-in and
// writes the result as a 32-bit float WAV file aligned with the input by the reported latency.
// Prints the latency, the engine's meter read-out and the peak and RMS levels in and out.
#include "AudioFile.h"
#include "PresetStore.h"
#include "Render.h"
#include "StateBlock.h"
#include "TestSignal.h"
#include "VstHost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const char* const usage =
    "usage: pilkator-render [IN.wav] OUT.wav [--param \"Name=value\"]... [--rate R] [--block N] "
    "[--host-bypass]\n"
    "  Without IN.wav a ten-second test signal at R Hz (default 44100) is rendered.\n"
    "  --param sets a parameter by name to a normalised value from 0 to 1; the names are the\n"
    "          plug-in's (\"Threshold\", \"Lookahead\", ...). Later settings win.\n"
    "  --block processes in blocks of N frames (default 512).\n"
    "  --host-bypass bypasses the plug-in as a host does: the signal is only delayed.\n";

// Succeeds only when strtod consumed the whole text: "48000Hz" stops at the H and is refused.
// Empty text needs its own test, because there the end pointer equals the start and would look
// fully consumed. An overflow such as "1e999" becomes infinity and fails isfinite. The value is
// written even when the result is false.
bool parseNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

// Linear amplitudes, not decibels; toDb converts them for printing. Both stay 0 for audio without
// samples.
struct Levels
{
    double peak = 0.0;
    double rms = 0.0;
};

// Pools the samples of all channels into one peak and one RMS. A channel held at 1.0 beside a
// silent one gives a peak of 1.0 and an RMS of sqrt(0.5), about 0.707 or -3.01 dB.
Levels measure(const vsthost::Audio& audio)
{
    Levels levels;
    double sumOfSquares = 0.0;
    std::size_t count = 0;
    for (const auto& channel : audio.channels)
        for (float v : channel)
        {
            levels.peak = std::max(levels.peak, static_cast<double>(std::fabs(v)));
            // The cast makes the product a double, so squares of quiet samples are not rounded to
            // float before they are summed.
            sumOfSquares += static_cast<double>(v) * v;
            ++count;
        }
    levels.rms = count > 0 ? std::sqrt(sumOfSquares / static_cast<double>(count)) : 0.0;
    return levels;
}

// The values of a preset file, read as the plug-in reads a preset: only a regular file of at
// most 64 KiB, opened without waiting, then as many values as the payload holds, a short last
// one as 0, a NaN or infinity skipped.
bool readPreset(const std::string& path, std::vector<std::pair<int, float>>& values, std::string& error)
{
    // A relative path is resolved against the working directory, while an absolute one passes
    // through getChildFile unchanged.
    const auto file =
        PresetFolders("Pilkator")
            .loadFile(juce::File::getCurrentWorkingDirectory().getChildFile(path).getFullPathName());
    if (file == nullptr)
    {
        error = "cannot read " + path;
        return false;
    }
    const auto payload = PresetStore::parsePresetData(file->getData(), static_cast<int>(file->getSize()));
    if (payload == nullptr)
    {
        error = path + " is not a preset file";
        return false;
    }
    const auto state = stateblock::read(payload->getData(), payload->getSize());
    // Each value keeps its index, so a skipped one does not shift those after it: with value 1
    // missing, the pairs are for 0, 2, 3 and so on.
    for (int index = 0; index < state.numValues; ++index)
        if (state.hasValue(index))
            values.emplace_back(index, state.values[static_cast<std::size_t>(index)]);
    return true;
}

// Converts an amplitude, hence the factor 20: 0.5 gives about -6.02 dB. Zero gives minus infinity,
// which printf can print.
double toDb(double v)
{
    return v > 0.0 ? 20.0 * std::log10(v) : -INFINITY;
}
} // namespace

// Exit codes: 2 for a command line that cannot be used, 1 when a file, the plug-in or the render
// fails or the meters are not valid, 0 otherwise.
int main(int argc, char** argv)
{
    std::vector<std::string> files;
    std::vector<std::string> parameterSettings;
    std::string presetPath;
    double rate = 44100.0;
    bool rateGiven = false;
    vsthost::RenderSettings settings;
    settings.pluginPath = PILK_PLUGIN_PATH;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Takes the following argument as an option's value and moves i past it, so the loop never
        // examines that argument as an option or file. At the end of the command line it returns
        // false and leaves i alone.
        auto next = [&](std::string& value)
        {
            if (i + 1 >= argc)
                return false;
            value = argv[++i];
            return true;
        };
        std::string value;
        double number = 0.0;
        if (arg == "--help" || arg == "-h")
        {
            std::fputs(usage, stdout);
            return 0;
        }
        else if (arg == "--preset")
        {
            // The comma operator prints the message and then makes 2 the return value; the error
            // returns below use the same form.
            if (!next(presetPath))
                return std::fputs(usage, stderr), 2;
        }
        else if (arg == "--param")
        {
            if (!next(value))
                return std::fputs(usage, stderr), 2;
            // Kept as text, in order, until the plug-in is loaded and its names can be looked up.
            parameterSettings.push_back(value);
        }
        else if (arg == "--rate")
        {
            // The upper limit also keeps the later cast to int in range. A fraction is accepted
            // but cut off there: 44100.7 becomes 44100.
            if (!next(value) || !parseNumber(value, number) || number < 1.0 || number > 1000000.0)
                return std::fprintf(stderr, "--rate needs a sample rate in Hz\n"), 2;
            rate = number;
            rateGiven = true;
        }
        else if (arg == "--block")
        {
            // The comparison with floor refuses 512.5, so the cast below is exact.
            if (!next(value) || !parseNumber(value, number) || number < 1.0 || number > 65536.0 ||
                number != std::floor(number))
                return std::fprintf(stderr, "--block needs a whole number of frames from 1 to 65536\n"), 2;
            settings.blockSize = static_cast<int>(number);
        }
        else if (arg == "--host-bypass")
            settings.hostBypass = true;
        else if (arg.size() > 1 && arg[0] == '-')
            return std::fprintf(stderr, "unknown option %s\n%s", arg.c_str(), usage), 2;
        else
            files.push_back(arg);
    }
    // One name is the output alone, two are input and then output. A lone "-" has also been
    // counted as a file name.
    if (files.empty() || files.size() > 2)
        return std::fputs(usage, stderr), 2;

    std::string error;
    vsthost::Audio input;
    if (files.size() == 2)
    {
        if (!vsthost::readAudioFile(files[0], input, error))
            return std::fprintf(stderr, "%s\n", error.c_str()), 1;
        // A --rate that agrees with the file is accepted: 44100.4 passes for a file at 44100 Hz,
        // 44101 does not.
        if (rateGiven && std::fabs(rate - input.sampleRate) > 0.5)
            return std::fprintf(stderr, "--rate does not apply to an input file (%s is at %d Hz)\n",
                                files[0].c_str(), input.sampleRate),
                   2;
    }
    else
    {
        const auto signal = testsignal::makeMusicLike(static_cast<int>(rate), 10.0);
        input.sampleRate = static_cast<int>(rate);
        input.channels = {signal.left, signal.right};
    }

    // The preset's values go in before those from --param, so a --param wins over the preset
    // wherever the two stand on the command line.
    if (!presetPath.empty() && !readPreset(presetPath, settings.parameters, error))
        return std::fprintf(stderr, "%s\n", error.c_str()), 1;

    // Parameter names come from the plug-in itself.
    if (!parameterSettings.empty())
    {
        // This instance serves only to look up names and is destroyed at the end of the block.
        // render is given the path, not this instance.
        auto plugin = vsthost::Plugin::load(settings.pluginPath, error);
        if (plugin == nullptr)
            return std::fprintf(stderr, "%s\n", error.c_str()), 1;
        for (const auto& setting : parameterSettings)
        {
            std::string name;
            float number = 0.0f;
            if (!vsthost::parseParameterAssignment(setting, name, number))
                return std::fprintf(stderr,
                                    "--param needs \"Name=value\" with a value from 0 to 1, not \"%s\"\n",
                                    setting.c_str()),
                       2;
            // The name must match exactly, including case and spaces.
            const int index = plugin->parameterIndex(name);
            if (index < 0)
                return std::fprintf(stderr, "the plug-in has no parameter \"%s\"\n", name.c_str()), 2;
            settings.parameters.emplace_back(index, number);
        }
    }

    vsthost::Audio output;
    vsthost::RenderReport report;
    if (!vsthost::render(settings, input, output, report, error))
        return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    // The output is the last name in both forms of the command line.
    const std::string& outPath = files.back();
    if (!vsthost::writeWavFile(outPath, output, error))
        return std::fprintf(stderr, "%s\n", error.c_str()), 1;

    std::printf("rendered %s: %d frames, %d channel(s) at %d Hz, blocks of %d%s\n", outPath.c_str(),
                output.numFrames(), output.numChannels(), output.sampleRate, settings.blockSize,
                settings.hostBypass ? ", host bypass" : "");
    // The two readings can differ when the plug-in changes its latency once it processes; the
    // output is aligned by the second.
    if (report.latency == report.latencyAfterResume)
        std::printf("latency: %d samples\n", report.latency);
    else
        std::printf("latency: %d samples after resume, %d while processing\n", report.latencyAfterResume,
                    report.latency);
    if (report.metersValid)
        std::printf("meters: input %.2f dB %.2f dB, output %.2f dB %.2f dB\n", report.meters[0],
                    report.meters[1], report.meters[2], report.meters[3]);
    else
        std::printf("meters: not available (the engine alongside did not match the plug-in's output)\n");

    const Levels in = measure(input), out = measure(output);
    std::printf("levels: in peak %.2f dBFS, RMS %.2f dBFS; out peak %.2f dBFS, RMS %.2f dBFS\n",
                toDb(in.peak), toDb(in.rms), toDb(out.peak), toDb(out.rms));
    // Without valid meters the exit code is 1 even though the output file has been written.
    return report.metersValid ? 0 : 1;
}
