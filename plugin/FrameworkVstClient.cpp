// The framework's VST 2.4 client, compiled here as it ships instead of in its own unit (see
// CMakeLists.txt), with two names changed: its entry point becomes pilkFrameworkVSTPluginMain
// and its "main" alias is made weak. VstEntry.cpp then exports the two entry points under
// their real names: each calls the framework's and puts VstEntryGuard around the effect.
#pragma redefine_extname VSTPluginMain pilkFrameworkVSTPluginMain
#pragma weak main_plugin

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>
