/*
 * Loads a VST 2.4 plug-in from a shared object and drives it through its AEffect: most methods
 * become one dispatcher opcode, while parameter values and audio use the effect's own function
 * pointers. In the other direction, hostCallback finds the instance a call belongs to and answer
 * records the call, wakes a waiting thread and replies. That record is shared with the plug-in's
 * threads and guarded by callsLock; hostCalls, clearHostCalls and waitForHostCall work on it. A
 * caller loads, sets rate, block size and channels, resumes, processes and suspends; the
 * destructor then closes the effect before unloading its code.
 */
#include "VstHost.h"

#include <cstdlib>

#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

namespace vsthost
{
// The host's speaker arrangement holds fst's speaker properties, which must be VST 2.4's.
static_assert(sizeof(VstSpeakerProperties) == 112 && offsetof(VstSpeakerProperties, type) == 80);

namespace
{
using EntryPoint = AEffect* (*)(audioMasterCallback);

// The instance being created on this thread: the plug-in calls the host from inside its entry
// point, before the host knows which effect is whose.
thread_local Plugin* instanceBeingLoaded = nullptr;

const VstIntPtr hostVersion = 2400;
} // namespace

// The instance is owned from the start, so each early return runs the destructor. aeffect stays
// null until the effect is accepted, and the destructor then skips the dispatcher and only closes
// the library.
std::unique_ptr<Plugin> Plugin::load(const std::string& path, std::string& error,
                                     const std::string& entryPoint)
{
    std::unique_ptr<Plugin> plugin(new Plugin());
    // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of processing;
    // RTLD_LOCAL keeps the plug-in's symbols out of the lookup for libraries loaded later.
    plugin->library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (plugin->library == nullptr)
    {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
        return nullptr;
    }

    auto entry = reinterpret_cast<EntryPoint>(
        dlsym(plugin->library, entryPoint.empty() ? "VSTPluginMain" : entryPoint.c_str()));
    // The fallback applies only when no entry point was named; a named one that is missing is an
    // error.
    if (entry == nullptr && entryPoint.empty())
        entry = reinterpret_cast<EntryPoint>(dlsym(plugin->library, "main"));
    if (entry == nullptr)
    {
        error = path + " has no VST 2.4 entry point";
        return nullptr;
    }

    // Set only around the entry call, so that hostCallback can find the instance while the effect
    // has no resvd1 yet.
    instanceBeingLoaded = plugin.get();
    AEffect* effect = entry(&Plugin::hostCallback);
    instanceBeingLoaded = nullptr;

    if (effect == nullptr || effect->magic != kEffectMagic)
    {
        error = path + " did not create a VST 2.4 effect";
        return nullptr;
    }

    // resvd1 belongs to the host: it takes the plug-in's later calls to their instance.
    effect->resvd1 = reinterpret_cast<VstIntPtr>(plugin.get());
    // Must precede effOpen, because dispatch goes through aeffect.
    plugin->aeffect = effect;
    plugin->dispatch(effOpen);
    return plugin;
}

// The order matters: the effect is stopped, then closed, and only then is the library holding its
// code unmapped. The resumed flag avoids stopping a plug-in the caller has already suspended.
Plugin::~Plugin()
{
    if (aeffect != nullptr)
    {
        if (resumed)
            suspend();
        dispatch(effClose);
    }
    if (library != nullptr)
        dlclose(library);
}

VstIntPtr Plugin::dispatch(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return aeffect->dispatcher(aeffect, opcode, index, value, ptr, opt);
}

std::string Plugin::getString(int opcode, int index)
{
    // Larger than any VST 2.4 string limit: plug-ins are known to write past the official ones.
    char text[256] = {};
    dispatch(opcode, index, 0, text, 0.0f);
    // Ends the text even if the plug-in filled the whole buffer. If it wrote nothing, the zeroed
    // buffer gives an empty string.
    text[sizeof text - 1] = '\0';
    return text;
}

std::string Plugin::effectName()
{
    return getString(effGetEffectName);
}

std::string Plugin::vendorString()
{
    return getString(effGetVendorString);
}

std::string Plugin::productString()
{
    return getString(effGetProductString);
}

std::string Plugin::parameterName(int index)
{
    return getString(effGetParamName, index);
}

// Asks the plug-in for its names one by one; if two parameters share a name, the lowest index
// wins.
int Plugin::parameterIndex(const std::string& name)
{
    for (int i = 0; i < numParameters(); ++i)
        if (parameterName(i) == name)
            return i;
    return -1;
}

int Plugin::vendorVersion()
{
    return static_cast<int>(dispatch(effGetVendorVersion));
}

float Plugin::getParameter(int index)
{
    return aeffect->getParameter(aeffect, index);
}

void Plugin::setParameter(int index, float value)
{
    aeffect->setParameter(aeffect, index, value);
}

void Plugin::setSampleRate(float rate)
{
    // Stored before the dispatch, so a plug-in that asks for the rate while handling it already
    // gets the new one. setBlockSize does the same.
    sampleRate = rate;
    dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void Plugin::setBlockSize(int maximumBlockSize)
{
    blockSize = maximumBlockSize;
    dispatch(effSetBlockSize, 0, maximumBlockSize);
}

bool Plugin::setChannels(int numChannels)
{
    if (numChannels == 1)
        return setSpeakerArrangement(kSpeakerArrMono, {kSpeakerM});
    // Any count but 1 is sent as the stereo type, with the first speaker left and the rest right:
    // 3 gives left, right, right. A negative count becomes 0 here, as the cast would otherwise
    // turn it into a huge size.
    std::vector<int> speakers(static_cast<std::size_t>(std::max(numChannels, 0)), kSpeakerR);
    if (!speakers.empty())
        speakers[0] = kSpeakerL;
    return setSpeakerArrangement(kSpeakerArrStereo, speakers);
}

bool Plugin::setSpeakerArrangement(int type, const std::vector<int>& speakerTypes)
{
    SpeakerArrangement in, out;
    for (auto* arrangement : {&in, &out})
    {
        arrangement->type = type;
        arrangement->numChannels = static_cast<int>(speakerTypes.size());
        for (std::size_t i = 0; i < speakerTypes.size() && i < std::size(arrangement->speakers); ++i)
            arrangement->speakers[i].type = speakerTypes[i];
    }
    // The opcode takes two pointers: the input arrangement travels as an integer in value, the
    // output one in ptr.
    return dispatch(effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out) != 0;
}

bool Plugin::getSpeakerArrangement(Arrangement& input, Arrangement& output)
{
    const SpeakerArrangement* in = nullptr;
    const SpeakerArrangement* out = nullptr;
    // The plug-in stores the addresses of its own arrangements in in and out, so their contents
    // are copied out below.
    if (dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&in), &out) == 0 || in == nullptr ||
        out == nullptr)
        return false;
    // The plug-in's arrangements may end after their last speaker: only those are read.
    for (auto [from, to] : {std::pair{in, &input}, std::pair{out, &output}})
    {
        to->type = from->type;
        to->speakers.clear();
        for (int i = 0; i < from->numChannels && i < static_cast<int>(std::size(from->speakers)); ++i)
            to->speakers.push_back(from->speakers[i].type);
    }
    return true;
}

bool Plugin::pinProperties(bool input, int index, PinProperties& properties)
{
    return dispatch(input ? effGetInputProperties : effGetOutputProperties, index, 0, &properties) != 0;
}

// Mains on comes before start of processing, and suspend undoes the two in reverse order.
void Plugin::resume()
{
    dispatch(effMainsChanged, 0, 1);
    dispatch(effStartProcess);
    resumed = true;
}

void Plugin::suspend()
{
    dispatch(effStopProcess);
    dispatch(effMainsChanged, 0, 0);
    resumed = false;
}

bool Plugin::setHostBypass(bool bypassed)
{
    return dispatch(effSetBypass, 0, bypassed ? 1 : 0) != 0;
}

void Plugin::process(float* const* in, float* const* out, int n)
{
    aeffect->processReplacing(aeffect, const_cast<float**>(in), const_cast<float**>(out), n);
}

// The returned pointer refers to the plug-in's memory, so the bytes are copied at once. A null
// pointer or a size of 0 or less gives an empty vector.
std::vector<unsigned char> Plugin::getChunk()
{
    void* data = nullptr;
    const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(bytes, bytes + size);
}

void Plugin::setChunk(const std::vector<unsigned char>& chunk)
{
    // The plug-in only reads the bytes; VST 2.4 still passes them as a mutable pointer.
    std::vector<unsigned char> copy(chunk);
    dispatch(effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.empty() ? nullptr : copy.data());
}

void Plugin::idle()
{
    dispatch(effEditIdle);
}

// Returns a copy taken under the lock, so the caller can go through it while the plug-in's threads
// add more calls.
std::vector<HostCall> Plugin::hostCalls() const
{
    const std::lock_guard<std::mutex> lock(callsLock);
    return calls;
}

std::vector<HostCall> Plugin::hostCalls(int opcode) const
{
    const std::lock_guard<std::mutex> lock(callsLock);
    std::vector<HostCall> result;
    for (const auto& call : calls)
        if (call.opcode == opcode)
            result.push_back(call);
    return result;
}

void Plugin::setSizeWindowHandler(std::function<bool(int width, int height)> handler)
{
    sizeWindowHandler = std::move(handler);
}

void Plugin::clearHostCalls()
{
    const std::lock_guard<std::mutex> lock(callsLock);
    calls.clear();
}

// Looks at the whole record, so a matching call made earlier satisfies it at once; use
// clearHostCalls first to wait for a new one. With a timeout of 0 it still idles and looks once.
bool Plugin::waitForHostCall(int opcode, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto seen = [&]
    {
        for (const auto& call : calls)
            if (call.opcode == opcode)
                return true;
        return false;
    };
    for (;;)
    {
        // Idling must happen without the lock: the plug-in may call the host from here on this
        // same thread, and answer would then block on callsLock.
        idle();
        std::unique_lock<std::mutex> lock(callsLock);
        if (seen())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Releases the lock while waiting. It wakes for any recorded call, or after 10 ms so that
        // the plug-in is idled again; the loop then checks the opcode.
        callArrived.wait_for(lock, std::chrono::milliseconds(10));
    }
}

VstIntPtr Plugin::hostCallback(AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    Plugin* plugin = nullptr;
    if (effect != nullptr && effect->resvd1 != 0)
        plugin = reinterpret_cast<Plugin*>(effect->resvd1);
    else
        plugin = instanceBeingLoaded;

    // With no instance to ask, only the version question gets a real answer.
    if (plugin == nullptr)
        return opcode == audioMasterVersion ? hostVersion : 0;
    return plugin->answer(opcode, index, value, ptr, opt);
}

VstIntPtr Plugin::answer(int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    {
        // The lock ends with this block, before the size window handler can run, so the handler
        // may itself read the recorded calls.
        const std::lock_guard<std::mutex> lock(callsLock);
        // During the entry point aeffect is still null, and the latency is recorded as 0.
        calls.push_back({opcode, index, value, opt, aeffect != nullptr ? aeffect->initialDelay : 0});
    }
    callArrived.notify_all();

    switch (opcode)
    {
    case audioMasterVersion:
        return hostVersion;
    case audioMasterGetSampleRate:
        return static_cast<VstIntPtr>(sampleRate);
    case audioMasterGetBlockSize:
        return blockSize;
    case audioMasterGetVendorString:
    case audioMasterGetProductString:
        if (ptr == nullptr)
            return 0;
        std::strcpy(static_cast<char*>(ptr),
                    opcode == audioMasterGetVendorString ? "Ostermyle" : "Pilkator test host");
        return 1;
    case audioMasterGetVendorVersion:
        return 1;
    case audioMasterGetTime:
        return reinterpret_cast<VstIntPtr>(timeInfo);
    case audioMasterCanDo:
        // The only ability confirmed is sizeWindow, and only while a handler is set, so the answer
        // agrees with what audioMasterSizeWindow can do.
        return ptr != nullptr && std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0 &&
                       sizeWindowHandler
                   ? 1
                   : 0;
    case audioMasterSizeWindow:
        // The width arrives in index and the height in value.
        return sizeWindowHandler && sizeWindowHandler(index, static_cast<int>(value)) ? 1 : 0;
    case audioMasterIOChanged:
    case audioMasterUpdateDisplay:
        return 1;
    default:
        return 0;
    }
}
bool parseParameterAssignment(const std::string& text, std::string& name, float& value)
{
    // Splits at the last equals sign, so a name may contain one: "A=B=0.5" gives the name "A=B"
    // and 0.5.
    const auto equals = text.rfind('=');
    if (equals == std::string::npos)
        return false;
    const char* number = text.c_str() + equals + 1;
    char* end = nullptr;
    const double v = std::strtod(number, &end);
    // Refuses a missing number ("Gain=") and trailing text ("Gain=0.5x"). The range test is
    // negated so that NaN, for which both comparisons are false, is refused too.
    if (end == number || *end != '\0' || !(v >= 0.0 && v <= 1.0))
        return false;
    // The outputs are written only on success. The name is taken as it stands, without trimming
    // spaces.
    name = text.substr(0, equals);
    value = static_cast<float>(v);
    return true;
}

} // namespace vsthost
