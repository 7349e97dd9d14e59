// A VST 2.4 plug-in that does nothing but copy its input to its output: what the peer
// benchmark subtracts, so that its figures hold the plug-ins' own work without our host's.
#include "pluginterfaces/vst2.x/aeffectx.h"

#include <cstring>

namespace
{
void processReplacing(AEffect* effect, float** in, float** out, VstInt32 n)
{
    for (int c = 0; c < effect->numOutputs; ++c)
        std::memcpy(out[c], in[c < effect->numInputs ? c : 0], sizeof(float) * static_cast<std::size_t>(n));
}

VstIntPtr dispatcher(AEffect* effect, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float)
{
    switch (opcode)
    {
    case effClose:
        delete effect;
        return 1;
    case effGetEffectName:
    case effGetProductString:
        std::strcpy(static_cast<char*>(ptr), "Empty");
        return 1;
    case effGetVendorString:
        std::strcpy(static_cast<char*>(ptr), "Ostermyle");
        return 1;
    case effGetVstVersion:
        return 2400;
    default:
        return 0;
    }
}

void setParameter(AEffect*, VstInt32, float) {}
float getParameter(AEffect*, VstInt32)
{
    return 0.0f;
}
} // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback)
{
    auto* effect = new AEffect();
    effect->magic = kEffectMagic;
    effect->dispatcher = dispatcher;
    effect->setParameter = setParameter;
    effect->getParameter = getParameter;
    effect->numInputs = 2;
    effect->numOutputs = 2;
    effect->flags = effFlagsCanReplacing;
    effect->uniqueID = 0x656d7074; // 'empt'
    effect->version = 1;
    effect->processReplacing = processReplacing;
    return effect;
}
