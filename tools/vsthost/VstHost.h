#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vsthost
{
// VST 2.4 lays out a speaker arrangement with room for eight speakers; fst declares an open
// array instead, so the host builds its own with the full size.
struct SpeakerArrangement
{
    int type = 0;
    int numChannels = 0;
    VstSpeakerProperties speakers[8] = {};
};

// One side's speaker arrangement as the plug-in reports it: its type and each speaker's.
struct Arrangement
{
    int type = 0;
    std::vector<int> speakers;
};

// What a VST 2.4 host passes for effGetInputProperties and effGetOutputProperties: 128 bytes,
// of which fst declares only the first 80.
struct PinProperties
{
    char label[64];
    std::int32_t flags;
    std::int32_t arrangementType;
    char shortLabel[8];
    char future[48];
};
static_assert(sizeof(PinProperties) == 128);

// VST 2.4's time info, which a host returns for audioMasterGetTime: 88 bytes, the SMPTE fields
// before flags (fst puts them after).
struct TimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    std::int32_t timeSigNumerator;
    std::int32_t timeSigDenominator;
    std::int32_t smpteOffset;
    std::int32_t smpteFrameRate;
    std::int32_t samplesToNextClock;
    std::int32_t flags;
};
static_assert(sizeof(TimeInfo) == 88);

// One call the plug-in made to the host. For audioMasterAutomate, index is the parameter and
// opt its new value; audioMasterBeginEdit and audioMasterEndEdit name the parameter in index;
// audioMasterIOChanged announces a new latency, which latency holds.
struct HostCall
{
    int opcode;
    int index;
    VstIntPtr value;
    float opt;
    int latency; // the plug-in's initialDelay when it made the call
};

// A VST 2.4 plug-in loaded from a shared object and driven the way a host drives it: the
// dispatcher for everything, processReplacing for audio. Calls from the plug-in to the host
// are answered and recorded; they may come from the plug-in's own message thread.
//
// Not thread-safe itself: one thread drives an instance, as a host's would.
class Plugin
{
public:
    // Null with a reason in error when the file cannot be loaded or is no VST 2.4 plug-in.
    // The entry point is VSTPluginMain, or main when there is none, unless one is named.
    static std::unique_ptr<Plugin> load(const std::string& path, std::string& error,
                                        const std::string& entryPoint = {});
    ~Plugin();

    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    AEffect& effect() { return *aeffect; }
    VstIntPtr dispatch(int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);

    std::string effectName();
    std::string vendorString();
    std::string productString();
    std::string parameterName(int index);
    // The index of the parameter with this name, or -1.
    int parameterIndex(const std::string& name);
    int vendorVersion();

    int numParameters() const { return aeffect->numParams; }
    float getParameter(int index);
    void setParameter(int index, float value);

    // Sample rate and largest block before resume(), as a host sets them.
    void setSampleRate(float rate);
    void setBlockSize(int maximumBlockSize);
    // Mono (1) or stereo (2) for both input and output; false when the plug-in refuses.
    bool setChannels(int numChannels);
    // The same arrangement, of this type with these speakers, for input and output
    // (effSetSpeakerArrangement); false when the plug-in refuses.
    bool setSpeakerArrangement(int type, const std::vector<int>& speakerTypes);
    // What the plug-in reports (effGetSpeakerArrangement); false when it reports nothing.
    bool getSpeakerArrangement(Arrangement& input, Arrangement& output);
    // One pin's properties (effGetInputProperties, effGetOutputProperties); false when the
    // plug-in has no such pin.
    bool pinProperties(bool input, int index, PinProperties& properties);
    void resume();
    void suspend();
    bool setHostBypass(bool bypassed);

    // Processes n frames; in and out hold numInputs and numOutputs channel pointers.
    void process(float* const* in, float* const* out, int n);

    // The latency the plug-in reports (initialDelay); read it after resume().
    int latency() const { return aeffect->initialDelay; }

    std::vector<unsigned char> getChunk();
    void setChunk(const std::vector<unsigned char>& chunk);

    // Runs the plug-in's pending messages on this thread (effEditIdle), as hosts do while an
    // editor is open; messages the plug-in posts reach the host here at the latest.
    void idle();

    std::vector<HostCall> hostCalls() const;
    // Only the calls with this opcode, in their order.
    std::vector<HostCall> hostCalls(int opcode) const;
    void clearHostCalls();
    // Waits until the plug-in has made a call with this opcode, idling it meanwhile; true when
    // it came within the timeout.
    bool waitForHostCall(int opcode, std::chrono::milliseconds timeout);

    // What the host answers audioMasterGetTime with; no time info (0) unless one is set. It must
    // outlive the calls that can ask for it.
    void setTimeInfo(const TimeInfo* info) { timeInfo = info; }

    // Who answers the plug-in's audioMasterSizeWindow (width, height): an open editor window.
    // Without one the host says no. Called on the thread that drives the editor.
    void setSizeWindowHandler(std::function<bool(int width, int height)> handler);

private:
    Plugin() = default;

    static VstIntPtr hostCallback(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr,
                                  float opt);
    VstIntPtr answer(int opcode, int index, VstIntPtr value, void* ptr, float opt);
    std::string getString(int opcode, int index = 0);

    void* library = nullptr;
    AEffect* aeffect = nullptr;
    float sampleRate = 44100.0f;
    int blockSize = 512;
    bool resumed = false;

    mutable std::mutex callsLock;
    std::condition_variable callArrived;
    std::vector<HostCall> calls;
    std::function<bool(int, int)> sizeWindowHandler;
    const TimeInfo* timeInfo = nullptr;
};
// A command line's "Name=value" with a finite value from 0 to 1; false for anything else.
bool parseParameterAssignment(const std::string& text, std::string& name, float& value);

} // namespace vsthost
