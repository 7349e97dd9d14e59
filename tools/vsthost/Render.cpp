/*
 * Renders audio through the built plug-in offline and runs the same input through an engine of its
 * own beside it. The plug-in is set up and resumed first, and the parameter values it then reports
 * configure the second engine. Both process the same blocks, and their outputs are compared bit by
 * bit. The meters come from the second engine, so they count as valid only if no block differed.
 * The output is cut by the latency at its start, so that it lines up with the input and has its
 * length.
 */
#include "Render.h"

#include "DenormalGuard.h"
#include "ParameterDispatch.h"
#include "PilkProcessor.h"
#include "VstHost.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace vsthost
{
namespace
{
// The plug-in's engine and dispatcher, built and prepared as the plug-in builds and prepares
// its own.
class EngineAlongside
{
public:
    // The plug-in's prepareToPlay hands the values over before it settles the ramps.
    EngineAlongside(double hostRate, std::vector<float> values)
        : engine(ParameterDispatch::engineRate(0.0)), parameters(std::move(values))
    {
        // The host's rate replaces the one the engine was built with before the values are
        // applied, so resetRamps meets both the final rate and the final values.
        dispatch.applyDefaults(engine);
        engine.setSampleRate(ParameterDispatch::engineRate(hostRate));
        applyParameters();
        engine.resetRamps();
    }

    // Works in place: left and right are input and output at once, and right is null for mono. The
    // guard is created first and lives to the end of the call, so it spans the parameter updates
    // as well as the processing.
    void process(float* left, float* right, int n, bool delayOnly)
    {
        const DenormalGuard noDenormals;
        applyParameters();
        if (delayOnly)
            engine.processDelayOnly(left, right, left, right, n);
        else
            engine.process(left, right, left, right, n);
    }

    Float4 readMeters() { return engine.readMeters(); }

private:
    void applyParameters()
    {
        for (int i = 0; i < static_cast<int>(parameters.size()); ++i)
            dispatch.apply(engine, i, parameters[static_cast<std::size_t>(i)]);
    }

    PilkProcessor engine;
    ParameterDispatch dispatch;
    // A value's position is its parameter index, in the order the plug-in reported them.
    std::vector<float> parameters;
};
} // namespace

// Each failure returns false with a reason in error and leaves output untouched, though report may
// already be partly filled.
bool render(const RenderSettings& settings, const Audio& input, Audio& output, RenderReport& report,
            std::string& error)
{
    const int numChannels = input.numChannels();
    if (numChannels < 1 || numChannels > 2)
    {
        error = "the plug-in takes one or two channels, the input has " + std::to_string(numChannels);
        return false;
    }
    if (settings.blockSize < 1)
    {
        error = "the block size must be at least 1";
        return false;
    }

    auto plugin = Plugin::load(settings.pluginPath, error);
    if (plugin == nullptr)
        return false;

    plugin->setSampleRate(static_cast<float>(input.sampleRate));
    plugin->setBlockSize(settings.blockSize);
    if (!plugin->setChannels(numChannels))
    {
        error = "the plug-in refused " + std::to_string(numChannels) + " channel(s)";
        return false;
    }
    for (const auto& [index, value] : settings.parameters)
        plugin->setParameter(index, value);

    plugin->resume();
    report.latencyAfterResume = plugin->latency();
    if (settings.hostBypass && !plugin->setHostBypass(true))
    {
        error = "the plug-in does not take the host's bypass";
        return false;
    }

    // Read back from the plug-in instead of taken from settings, so that parameters nobody set are
    // included and the second engine gets the values as the plug-in reports them.
    report.parameterValues.clear();
    for (int i = 0; i < plugin->numParameters(); ++i)
        report.parameterValues.push_back(plugin->getParameter(i));
    EngineAlongside alongside(input.sampleRate, report.parameterValues);

    const int frames = input.numFrames();
    const auto block = static_cast<std::size_t>(settings.blockSize);
    std::vector<std::vector<float>> in(2, std::vector<float>(block)), out(in), mirror(in);
    std::vector<std::vector<float>> rendered(static_cast<std::size_t>(numChannels));
    bool identical = true;

    // The input, then silence until the latency's worth of output after its end has come out.
    int position = 0;
    for (;;)
    {
        // Latency is asked for again in each round, so the end follows a change. With 1000 frames,
        // a latency of 64 and blocks of 512, wanted is 1064 and the blocks are 512, 512 and 40.
        const int wanted = frames + plugin->latency();
        if (position >= wanted)
            break;
        const int n = std::min(settings.blockSize, wanted - position);
        for (int c = 0; c < 2; ++c)
        {
            auto& channel = in[static_cast<std::size_t>(c)];
            // Clearing the block first supplies the silence after the input's end and, for mono, a
            // silent second channel.
            std::fill(channel.begin(), channel.end(), 0.0f);
            if (c < numChannels)
                for (int i = 0; i < n && position + i < frames; ++i)
                    channel[static_cast<std::size_t>(i)] =
                        input.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(position + i)];
            // The second engine overwrites its buffers, so it gets a copy and the plug-in's input
            // stays as it was.
            mirror[static_cast<std::size_t>(c)] = channel;
        }

        float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        plugin->process(inputs, outputs, n);
        alongside.process(mirror[0].data(), numChannels > 1 ? mirror[1].data() : nullptr, n,
                          settings.hostBypass);

        for (int c = 0; c < numChannels; ++c)
        {
            // memcmp compares bits, not values: 0.0 and -0.0 count as different. One differing
            // block makes identical false for the rest of the run.
            const auto& o = out[static_cast<std::size_t>(c)];
            identical = identical && std::memcmp(o.data(), mirror[static_cast<std::size_t>(c)].data(),
                                                 static_cast<std::size_t>(n) * sizeof(float)) == 0;
            rendered[static_cast<std::size_t>(c)].insert(rendered[static_cast<std::size_t>(c)].end(),
                                                         o.begin(), o.begin() + n);
        }
        position += n;
    }

    report.latency = plugin->latency();
    const Float4 meters = alongside.readMeters();
    for (int i = 0; i < 4; ++i)
        report.meters[static_cast<std::size_t>(i)] = meters[i];
    report.metersValid = identical;

    output.sampleRate = input.sampleRate;
    output.channels.clear();
    const auto skip = static_cast<std::size_t>(report.latency);
    // Continuing the example, each channel holds 1064 frames; dropping the first 64 leaves 1000,
    // the input's length.
    for (auto& channel : rendered)
        output.channels.emplace_back(channel.begin() + static_cast<std::ptrdiff_t>(skip),
                                     channel.begin() + static_cast<std::ptrdiff_t>(skip) + frames);
    return true;
}
} // namespace vsthost
