#pragma once

#include "VstHost.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay; // Xlib's Display

namespace vsthost
{
// text in single quotes for the shell, with every quote in it kept.
std::string shellQuoted(const std::string& text);

// A picture of a window: 8-bit red, green and blue per pixel, row by row from the top left.
struct Screenshot
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    // 0xRRGGBB of the pixel at (x, y); 0 outside.
    std::uint32_t pixel(int x, int y) const;
    // Written as an 8-bit RGB PNG file; false when the file cannot be written.
    bool savePng(const std::string& path) const;
    // A PNG file read, with its opacity per pixel in alpha; empty when it cannot be read.
    static Screenshot loadPng(const std::string& path);

    std::vector<std::uint8_t> alpha; // for pictures read from files; empty for captures
};

// A plug-in's editor open in a top-level X window of the host's own, on the display that
// DISPLAY names, the way a Linux VST 2.4 host shows it: the window is sized from
// effEditGetRect, handed to effEditOpen, follows the plug-in's audioMasterSizeWindow requests,
// and the plug-in's events are run with effEditIdle. Destroying it sends effEditClose and
// destroys the window.
//
// Use it on the thread that drives the plug-in's dispatcher: while an editor is open, that
// thread is the plug-in's message thread.
class EditorWindow
{
public:
    // Null with a reason in error when there is no display or the plug-in has no editor.
    static std::unique_ptr<EditorWindow> open(Plugin& plugin, std::string& error);
    ~EditorWindow();

    EditorWindow(const EditorWindow&) = delete;
    EditorWindow& operator=(const EditorWindow&) = delete;

    // The window's size, as effEditGetRect gave it or the plug-in asked for since.
    int width() const { return windowWidth; }
    int height() const { return windowHeight; }
    // The X window id of the host's window, and its top-left corner on the screen.
    unsigned long windowId() const { return window; }
    int screenX() const;
    int screenY() const;

    // One round of effEditIdle, after the host's own pending window events.
    void idle();
    // Idles every 10 ms (about the rate of a host's editor idle) for the given time.
    void idleFor(std::chrono::milliseconds duration);
    // Idles until condition holds, at most for timeout; whether it held. The plug-in takes the
    // pointer's and keyboard's events as the editor idles, slower under the sanitizers.
    bool idleUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));

    // What the window shows now, the plug-in's window inside it included.
    Screenshot capture() const;

    // Real input through the X server, as a user gives it: runs xdotool with these arguments
    // (its command chain, such as "mousemove 10 20 click 1" in screen coordinates, "type abc",
    // "key Return"), idling meanwhile so the plug-in takes the events as they come, and for
    // settleMs after. True when xdotool succeeded; what it printed goes to output if given.
    bool xdotool(const std::string& arguments, int settleMs = 150, std::string* output = nullptr);
    // A click of the left button at (x, y) of the window, the pointer moved there first.
    bool click(int x, int y, int settleMs = 150);
    // A press at (x, y) of the window and a release at (toX, toY), in small steps between.
    bool drag(int x, int y, int toX, int toY, int settleMs = 150);
    // Types text as keystrokes into whatever has the keyboard focus.
    bool type(const std::string& text, int settleMs = 150);
    // One key by its X name: "Return", "Escape", "BackSpace", "ctrl+a".
    bool key(const std::string& name, int settleMs = 150);

    // The ids of the windows inside the host's window (the plug-in's own), for tests.
    std::vector<unsigned long> childWindows() const;
    // The window that has X's keyboard focus, as XGetInputFocus says: a window id, or 0 (None)
    // or 1 (PointerRoot).
    unsigned long keyboardFocus() const;

private:
    EditorWindow(Plugin& plugin) : plugin(plugin) {}
    void resize(int width, int height);

    Plugin& plugin;
    ::_XDisplay* display = nullptr;
    unsigned long window = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    bool opened = false;
};
} // namespace vsthost
