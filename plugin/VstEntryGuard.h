#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <atomic>

// A thin layer of our own between the host and the framework's VST 2.4 client, put around the
// client's entry points when the plug-in is created. Everything passes straight through except
// what the client cannot take from a host that is not polite:
// - A block larger than the declared block size goes on in pieces of at most that size. The
//   client copies a block into buffers of twice the declared size when the host gives one
//   output buffer for two channels, or none, and would write past them.
// - A bypass change reaches the client on the audio side, at the start of the next block. The
//   client keeps its bypass flag in a plain variable that its process callback reads, so a
//   change sent from another thread while audio runs would race with it.
// - A NaN parameter value is ignored: the client would store it, show it and save it.
// Pieces of the declared size are exactly the blocks a host that keeps to its word would send,
// so the output stays bit for bit the same.
class VstEntryGuard
{
public:
    // Wraps effect's dispatcher, setParameter and process callbacks. The layer keeps itself in
    // effect->user, which the framework's client leaves alone, and frees itself when the host
    // closes the effect. When it cannot be allocated, effect stays as it was.
    static void install(AEffect* effect);

private:
    explicit VstEntryGuard(const AEffect& effect);

    static VstEntryGuard& of(AEffect* effect) { return *static_cast<VstEntryGuard*>(effect->user); }

    static VstIntPtr dispatcher(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr,
                                float opt);
    static void setParameter(AEffect* effect, int index, float value);
    static void processReplacing(AEffect* effect, float** inputs, float** outputs, int numSamples);
    static void processDoubleReplacing(AEffect* effect, double** inputs, double** outputs, int numSamples);

    template <typename Sample, typename Process>
    void processInPieces(AEffect* effect, Sample** inputs, Sample** outputs, int numSamples, Process process);
    void handOverBypass(AEffect* effect);

    // Channels of one side, at most; the plug-in has two.
    static constexpr int maxChannels = 8;

    const AEffectDispatcherProc innerDispatcher;
    const AEffectSetParameterProc innerSetParameter;
    const AEffectProcessProc innerProcessReplacing;
    const AEffectProcessDoubleProc innerProcessDoubleReplacing;

    // Set by the host's calls on its own thread, read at every block. The client assumes 1024
    // samples until the host declares a size.
    std::atomic<int> blockSize{1024};
    // The channels of each side the client reads: the speaker arrangement it last accepted.
    std::atomic<int> inputChannels;
    std::atomic<int> outputChannels;
    std::atomic<bool> bypassRequested{false};
    // What the client was last told; touched by the process callbacks only.
    bool bypassHandedOver = false;
};
