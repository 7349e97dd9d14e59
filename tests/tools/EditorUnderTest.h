#pragma once

#include "EditorWindow.h"
#include "PluginUnderTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace vsttest
{
// The built plug-in, started, with its editor open in a window of our host on DISPLAY.
struct EditorInstance
{
    std::unique_ptr<vsthost::Plugin> plugin;
    std::unique_ptr<vsthost::EditorWindow> window;
};

inline EditorInstance openEditorInstance()
{
    EditorInstance instance;
    instance.plugin = startPlugin(44100.0f, 512);
    std::string error;
    if (instance.plugin != nullptr)
        instance.window = vsthost::EditorWindow::open(*instance.plugin, error);
    EXPECT_NE(instance.window, nullptr) << error;
    if (instance.window != nullptr)
        instance.window->idleFor(std::chrono::milliseconds(300));
    return instance;
}

// The user preset folder that tools/with-presets.sh gives the run, or empty outside it (a run
// without it would write into the real ~/.config).
inline std::string userPresetFolder()
{
    const char* folder = std::getenv("PILK_USER_PRESETS");
    return folder != nullptr ? folder : "";
}

inline std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace vsttest
