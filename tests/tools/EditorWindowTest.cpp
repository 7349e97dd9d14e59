// The built plug-in's editor, opened by our host in an X window on a private Xvfb, as a Linux
// VST 2.4 host shows it.

#include "EditorWindow.h"
#include "PluginUnderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

using namespace vsttest;
using vsthost::EditorWindow;
using vsthost::Screenshot;

namespace
{
constexpr int bassIndex = 3;
constexpr int lookaheadIndex = 6;
constexpr int bypassIndex = 7;
constexpr int attackIndex = 9;
constexpr int releaseIndex = 10;
constexpr int ratioIndex = 11;
constexpr int brickwallIndex = 14;

std::unique_ptr<EditorWindow> openEditor(vsthost::Plugin& plugin)
{
    std::string error;
    auto window = EditorWindow::open(plugin, error);
    EXPECT_NE(window, nullptr) << error;
    return window;
}

// Runs a shell command on a thread of its own while the window keeps idling, as the host's
// event loop would while the user works in the editor; the plug-in's message thread is this
// one while its editor is open.
int runWhileIdling(EditorWindow& window, const std::string& command)
{
    std::atomic<bool> done{false};
    int status = -1;
    std::thread runner(
        [&]
        {
            status = std::system(command.c_str());
            done.store(true);
        });
    while (!done.load())
        window.idleFor(std::chrono::milliseconds(10));
    runner.join();
    window.idleFor(std::chrono::milliseconds(200));
    return status;
}
} // namespace

TEST(EditorWindow, OpensAtTheDesignSizeAndClosesTenTimesInARow)
{
    auto plugin = startPlugin(44100.0f, 512);
    ASSERT_NE(plugin, nullptr);
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE(round);
        auto window = openEditor(*plugin);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->width(), 1024);
        EXPECT_EQ(window->height(), 335);
        window->idleFor(std::chrono::milliseconds(30));
        // The plug-in's own window sits inside the host's.
        EXPECT_EQ(window->childWindows().size(), 1u);
        // Audio goes on while it is open.
        processAll(*plugin, Stereo(1024), 512);
        window.reset();
    }
    // And after the last close.
    const Stereo out = processAll(*plugin, Stereo(1024), 512);
    EXPECT_EQ(out.left.size(), 1024u);
}

TEST(EditorWindow, TwoInstancesShowTheirEditorsAtOnce)
{
    auto first = startPlugin(44100.0f, 512);
    auto second = startPlugin(48000.0f, 512);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    auto firstWindow = openEditor(*first);
    auto secondWindow = openEditor(*second);
    ASSERT_NE(firstWindow, nullptr);
    ASSERT_NE(secondWindow, nullptr);
    for (auto* w : {firstWindow.get(), secondWindow.get()})
    {
        EXPECT_EQ(w->width(), 1024);
        EXPECT_EQ(w->height(), 335);
        EXPECT_EQ(w->childWindows().size(), 1u);
    }
    firstWindow->idleFor(std::chrono::milliseconds(100));
    secondWindow->idleFor(std::chrono::milliseconds(100));

    // Closing one leaves the other working, in either order.
    firstWindow.reset();
    secondWindow->idleFor(std::chrono::milliseconds(50));
    EXPECT_EQ(secondWindow->childWindows().size(), 1u);
    firstWindow = openEditor(*first);
    ASSERT_NE(firstWindow, nullptr);
    secondWindow.reset();
    firstWindow->idleFor(std::chrono::milliseconds(50));
    firstWindow.reset();
}

TEST(EditorWindow, DraggingTheBassKnobWithThePointerAutomatesItInOneGesture)
{
    auto plugin = startPlugin(44100.0f, 512);
    ASSERT_NE(plugin, nullptr);
    plugin->setParameter(bassIndex, 0.5f);
    auto window = openEditor(*plugin);
    ASSERT_NE(window, nullptr);
    window->idleFor(std::chrono::milliseconds(300));
    plugin->clearHostCalls();

    // The bass knob is 36 x 36 at (620, 275); up by 40 pixels in steps, then release.
    const int x = window->screenX() + 638;
    const int y = window->screenY() + 293;
    std::ostringstream command;
    command << "xdotool mousemove " << x << " " << y << " sleep 0.1 mousedown 1 sleep 0.1";
    for (int step = 1; step <= 8; ++step)
        command << " mousemove " << x << " " << y - 5 * step << " sleep 0.05";
    command << " mouseup 1";
    ASSERT_EQ(runWhileIdling(*window, command.str()), 0) << command.str();

    std::vector<vsthost::HostCall> edits;
    for (const auto& call : plugin->hostCalls())
        if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterEndEdit ||
            call.opcode == audioMasterAutomate)
            edits.push_back(call);

    ASSERT_GE(edits.size(), 4u);
    EXPECT_EQ(edits.front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(edits.front().index, bassIndex);
    EXPECT_EQ(edits.back().opcode, audioMasterEndEdit);
    EXPECT_EQ(edits.back().index, bassIndex);
    float previous = 0.5f;
    for (std::size_t i = 1; i + 1 < edits.size(); ++i)
    {
        EXPECT_EQ(edits[i].opcode, audioMasterAutomate) << i;
        EXPECT_EQ(edits[i].index, bassIndex) << i;
        EXPECT_GT(edits[i].opt, previous) << i;
        previous = edits[i].opt;
    }
    // 40 pixels at 0.45 / 60 per pixel.
    EXPECT_NEAR(plugin->getParameter(bassIndex), 0.8f, 0.01f);
    EXPECT_EQ(previous, plugin->getParameter(bassIndex));
}

TEST(EditorWindow, AHostChangeShowsInTheOpenEditor)
{
    auto plugin = startPlugin(44100.0f, 512);
    ASSERT_NE(plugin, nullptr);
    plugin->setParameter(attackIndex, 0.0f);
    plugin->setParameter(releaseIndex, 0.0f);
    auto window = openEditor(*plugin);
    ASSERT_NE(window, nullptr);
    window->idleFor(std::chrono::milliseconds(300));
    const Screenshot before = window->capture();

    plugin->setParameter(attackIndex, 2.0f / 3.0f);
    window->idleFor(std::chrono::milliseconds(300));
    const Screenshot after = window->capture();

    // The attack switch (145, 278, 74, 31) changed; the release switch beside it did not.
    int changedInAttack = 0, changedInRelease = 0;
    for (int y = 278; y < 309; ++y)
        for (int x = 0; x < 74; ++x)
        {
            changedInAttack += before.pixel(145 + x, y) != after.pixel(145 + x, y);
            changedInRelease += before.pixel(355 + x, y) != after.pixel(355 + x, y);
        }
    EXPECT_GT(changedInAttack, 50);
    EXPECT_EQ(changedInRelease, 0);
}

namespace
{
struct Sample
{
    int x, y;
};

// A pixel of the picture that is opaque and differs from the background at the same place on
// the screen: a pixel that shows the picture is there. Searched from the picture's centre.
bool telltalePixel(const Screenshot& picture, const Screenshot& background, int offsetX, int offsetY,
                   Sample& found)
{
    const int cx = picture.width / 2, cy = picture.height / 2;
    for (int r = 0; r < std::max(picture.width, picture.height); ++r)
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
            {
                if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
                    continue;
                const auto i = static_cast<std::size_t>(y * picture.width + x);
                if (picture.alpha[i] == 255 &&
                    picture.pixel(x, y) != background.pixel(offsetX + x, offsetY + y))
                {
                    found = {x, y};
                    return true;
                }
            }
    return false;
}
} // namespace

TEST(EditorWindow, AScreenshotShowsThePicturesAtTheirPlaces)
{
    auto plugin = startPlugin(44100.0f, 512);
    ASSERT_NE(plugin, nullptr);
    plugin->setParameter(lookaheadIndex, 1.0f);
    plugin->setParameter(bypassIndex, 0.0f);
    plugin->setParameter(attackIndex, 0.0f);
    plugin->setParameter(ratioIndex, 0.5f);
    plugin->setParameter(releaseIndex, 0.5f);
    plugin->setParameter(brickwallIndex, 1.0f);
    auto window = openEditor(*plugin);
    ASSERT_NE(window, nullptr);
    window->idleFor(std::chrono::milliseconds(500));
    const Screenshot shot = window->capture();
    ASSERT_EQ(shot.width, 1024);
    ASSERT_EQ(shot.height, 335);

    const std::string artwork = PILK_ARTWORK_DIR;
    const Screenshot background = Screenshot::loadPng(artwork + "/main.png");
    ASSERT_EQ(background.width, 1024);

    // Background where no child lies: the corners, between the switches at the bottom.
    for (const Sample s :
         {Sample{2, 2}, Sample{1021, 332}, Sample{2, 332}, Sample{500, 320}, Sample{1000, 60}})
        EXPECT_EQ(shot.pixel(s.x, s.y), background.pixel(s.x, s.y)) << s.x << ", " << s.y;

    struct Placed
    {
        const char* picture;
        int x, y;
    };
    for (const Placed p : {Placed{"btn_bypass", 8, 7}, Placed{"ds_2", 29, 104}, Placed{"ms_1", 145, 278},
                           Placed{"ms_2", 250, 278}, Placed{"ms_2", 355, 278}, Placed{"ds_2", 943, 278}})
    {
        SCOPED_TRACE(p.picture);
        const Screenshot picture = Screenshot::loadPng(artwork + "/" + p.picture + ".png");
        ASSERT_GT(picture.width, 0);
        Sample s{};
        ASSERT_TRUE(telltalePixel(picture, background, p.x, p.y, s));
        EXPECT_EQ(shot.pixel(p.x + s.x, p.y + s.y), picture.pixel(s.x, s.y)) << s.x << ", " << s.y;
    }

    // The version label's text is drawn over the background at (42, 31, 78, 14).
    int inkPixels = 0;
    for (int y = 31; y < 45; ++y)
        for (int x = 42; x < 120; ++x)
            inkPixels += shot.pixel(x, y) != background.pixel(x, y);
    EXPECT_GT(inkPixels, 20);
}

TEST(EditorWindow, AScreenshotSavesAsAPngAndReadsBack)
{
    auto plugin = startPlugin(44100.0f, 512);
    ASSERT_NE(plugin, nullptr);
    auto window = openEditor(*plugin);
    ASSERT_NE(window, nullptr);
    window->idleFor(std::chrono::milliseconds(300));
    const Screenshot shot = window->capture();

    const std::string path = ::testing::TempDir() + "editor-window-test.png";
    ASSERT_TRUE(shot.savePng(path));
    const Screenshot back = Screenshot::loadPng(path);
    std::remove(path.c_str());
    ASSERT_EQ(back.width, shot.width);
    ASSERT_EQ(back.height, shot.height);
    EXPECT_EQ(back.rgb, shot.rgb);
    EXPECT_FALSE(Screenshot().savePng(path));
}
