// The plug-in's entry points, as hosts look them up: VSTPluginMain, and main for older hosts.
#include "VstEntryGuard.h"

// The framework's client under the name FrameworkVstClient.cpp gives it.
extern "C" AEffect* pilkFrameworkVSTPluginMain(audioMasterCallback host);

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host)
{
    AEffect* effect = pilkFrameworkVSTPluginMain(host);
    VstEntryGuard::install(effect);
    return effect;
}

extern "C" __attribute__((visibility("default"))) AEffect* pilkMain(audioMasterCallback host) asm("main");
extern "C" __attribute__((visibility("default"))) AEffect* pilkMain(audioMasterCallback host)
{
    return VSTPluginMain(host);
}
