// The framework's VST 2.4 client, compiled here as it ships instead of in its own unit (see
// CMakeLists.txt), with two names changed: its entry point becomes pilkFrameworkVSTPluginMain
// and its "main" alias is made weak. VstEntry.cpp then exports the two entry points under
// their real names: each calls the framework's and puts VstEntryGuard around the effect.
#pragma redefine_extname VSTPluginMain pilkFrameworkVSTPluginMain
#pragma weak main_plugin

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>

#include <cstddef>

// Hosts read and write these structs at VST 2.4's offsets; the header copy (Vst2Headers.cmake)
// is fst's, whose layout a new fst version may change. AEffect's flags field is pointer-sized
// in fst and 32 bits followed by padding in VST 2.4: the same bytes on a little-endian machine.
// fst's AEffect and VstPinProperties end where VST 2.4's reserved tails begin (of 192 and 128
// bytes in all). Where VST 2.4 has the effect's tail, the client's own next members lie; hosts
// never read it. Into a host's pin properties the client writes one byte past fst's end at
// most, the terminator of an eight-character short label, which VST 2.4's tail has room for.
static_assert(offsetof(Vst2::AEffect, numInputs) == 48 && offsetof(Vst2::AEffect, flags) == 56 &&
              offsetof(Vst2::AEffect, resvd1) == 64 && offsetof(Vst2::AEffect, initialDelay) == 80 &&
              offsetof(Vst2::AEffect, object) == 96 && offsetof(Vst2::AEffect, user) == 104 &&
              offsetof(Vst2::AEffect, uniqueID) == 112 && offsetof(Vst2::AEffect, processReplacing) == 120 &&
              offsetof(Vst2::AEffect, processDoubleReplacing) == 128);
static_assert(offsetof(Vst2::VstPinProperties, flags) == 64 &&
              offsetof(Vst2::VstPinProperties, arrangementType) == 68 &&
              offsetof(Vst2::VstPinProperties, shortLabel) == 72);
static_assert(sizeof(Vst2::VstTimeInfo) == 88 && offsetof(Vst2::VstTimeInfo, smpteOffset) == 72 &&
              offsetof(Vst2::VstTimeInfo, smpteFrameRate) == 76 && offsetof(Vst2::VstTimeInfo, flags) == 84);
