// The keyboard in the built plug-in's window, opened by our host on a private Xvfb and worked
// with a real pointer and keyboard (xdotool): the preset manager's name field takes typed names,
// and the host keeps X's keyboard focus whenever no field of ours is being edited. CTest runs
// these on a bare server and again under window managers (tests/tools/CMakeLists.txt), which own
// the focus on a user's desktop. tools/with-presets.sh gives the run a user preset folder of its
// own in PILK_USER_PRESETS.

#include "EditorUnderTest.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace vsttest;
using vsthost::EditorWindow;

namespace
{
// Where things are in the editor's window: the preset bar, the overlay at (330, 0), its button
// row, the save-as dialog's name field, the first row of the preset list with its bin, the
// delete question's Delete, and two controls of the editor.
namespace at
{
constexpr int barX = 387 + 123, barY = 13 + 11;
constexpr int saveAsX = 330 + 23 + 61 + 36, buttonY = 20 + 12;
constexpr int nameFieldX = 330 + 13 + 72 + 100, nameFieldY = 13 + 145 + 12;
constexpr int binX = 330 + 171 + 168 - 10, firstRowY = 71 + 12;
constexpr int confirmDeleteX = 330 + 13 + 239 + 24, confirmDeleteY = 13 + 180 + 12;
constexpr int bassKnobX = 620 + 18, bassKnobY = 275 + 18;
constexpr int bypassX = 8 + 17, bypassY = 7 + 17;
constexpr int backdropX = 100, backdropY = 300;
// Inside the save-as dialog's box, left of the name field's plate.
constexpr int dialogBoxX = 330 + 13 + 70, dialogBoxY = 13 + 130;
} // namespace at

constexpr int bassParameter = 3, bypassParameter = 7;

// The characters beyond Xvfb's keyboard map that the names here use. xdotool would map each on
// a spare keycode only as it types it, and a client may read the key before the new mapping:
// they are mapped once, before the plug-in's window opens, so a lost key is the plug-in's fault.
const char* const extraKeysyms[] = {"odiaeresis", "ssharp"};

bool mapExtraKeysyms()
{
    const CommandResult map = runCommand("xmodmap -pke");
    if (map.status != 0)
        return false;
    std::vector<std::string> freeKeycodes;
    std::istringstream lines(map.output);
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream words(line);
        std::string keycode, number, equals, keysym;
        if (words >> keycode >> number >> equals && keycode == "keycode" && !(words >> keysym))
            freeKeycodes.push_back(number);
    }
    std::size_t next = 0;
    for (const char* keysym : extraKeysyms)
    {
        if (map.output.find(std::string(" ") + keysym + " ") != std::string::npos ||
            map.output.find(std::string(" ") + keysym + "\n") != std::string::npos)
            continue;
        if (next == freeKeycodes.size() ||
            runCommand("xmodmap -e 'keycode " + freeKeycodes[next++] + " = " + keysym + "'").status != 0)
            return false;
    }
    return true;
}

// The names in a folder, byte for byte.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A key of the keyboard ("BackSpace", "ctrl+a") or a text typed as keystrokes.
struct Input
{
    bool isKey;
    std::string what;
};
Input key(const std::string& name)
{
    return {true, name};
}
Input text(const std::string& typed)
{
    return {false, typed};
}

class PluginKeyboard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        userPresets = userPresetFolder();
        ASSERT_FALSE(userPresets.empty()) << "run through tools/with-presets.sh";
        ASSERT_TRUE(mapExtraKeysyms()) << "xmodmap could not map " << extraKeysyms[0] << " and more";

        auto instance = openEditorInstance();
        plugin = std::move(instance.plugin);
        window = std::move(instance.window);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->childWindows().size(), 1u);
        pluginWindow = window->childWindows().front();
    }

    void TearDown() override
    {
        window.reset();
        plugin.reset();
        runCommand("rm -rf " + vsthost::shellQuoted(userPresets) + "/*");
    }

    int brightnessAt(int x, int y)
    {
        const std::uint32_t p = window->capture().pixel(x, y);
        return int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff);
    }

    // The overlay over the editor, then its save-as dialog; the name field is not clicked yet.
    void openSaveAs()
    {
        const int closed = brightnessAt(at::backdropX, at::backdropY);
        ASSERT_TRUE(window->click(at::barX, at::barY));
        ASSERT_TRUE(
            window->idleUntil([&] { return brightnessAt(at::backdropX, at::backdropY) < closed * 3 / 4; }))
            << "the overlay did not open";
        ASSERT_TRUE(window->click(at::saveAsX, at::buttonY));
        ASSERT_TRUE(window->idleUntil(
            [&] { return window->capture().pixel(at::dialogBoxX, at::dialogBoxY) == 0x333333; }))
            << "the save-as dialog did not open";
    }

    bool send(const std::vector<Input>& inputs)
    {
        for (const auto& input : inputs)
            if (!(input.isKey ? window->key(input.what) : window->type(input.what)))
                return false;
        return true;
    }

    std::string userPresets;
    std::unique_ptr<vsthost::Plugin> plugin;
    std::unique_ptr<EditorWindow> window;
    unsigned long pluginWindow = 0;
};

struct TypingCase
{
    const char* what;
    std::vector<Input> inputs;
    const char* savedAs; // the file's name without its extension, or none saved
};

const TypingCase typingCases[] = {
    {"beyond ASCII, edited with Backspace and the arrows, saved with Return",
     {key("ctrl+a"), text("Gre 1x"), key("BackSpace"), key("Left"), key("Left"), key("Left"), text("öß"),
      key("Return")},
     "Größe 1"},
    {"copied and pasted, a name that begins with a minus",
     {key("ctrl+a"), text("-3 dB"), key("ctrl+a"), key("ctrl+c"), key("End"), text(" "), key("ctrl+v"),
      key("Return")},
     "-3 dB -3 dB"},
    {"Escape cancels, and a Return after it saves nothing",
     {key("ctrl+a"), text("Never Saved"), key("Escape"), key("Return")},
     nullptr},
};

TEST_F(PluginKeyboard, TheNameFieldTakesTypedNamesAndGivesTheKeyboardBack)
{
    for (const auto& c : typingCases)
    {
        SCOPED_TRACE(c.what);
        plugin->setParameter(0, 0.123f);
        openSaveAs();
        const unsigned long hostFocus = window->keyboardFocus();
        EXPECT_NE(hostFocus, pluginWindow);

        ASSERT_TRUE(window->click(at::nameFieldX, at::nameFieldY));
        EXPECT_EQ(window->keyboardFocus(), pluginWindow) << "the field did not take the keyboard";
        ASSERT_TRUE(send(c.inputs));

        const std::vector<std::string> none;
        if (c.savedAs != nullptr)
        {
            const std::string name = std::string(c.savedAs) + ".pilkpreset";
            ASSERT_TRUE(window->idleUntil([&] { return readFile(userPresets + "/" + name).size() == 76; }))
                << "no " << name << " in " << userPresets;
            EXPECT_EQ(namesIn(userPresets), std::vector<std::string>{name});
            const auto bytes = readFile(userPresets + "/" + name);
            const unsigned char header[] = {'e', 't', 's', 'O', 'k', 'l', 'i', 'p', 0, 0, 0, 1, 76, 0, 0, 0};
            EXPECT_TRUE(std::equal(std::begin(header), std::end(header), bytes.begin()));
            float first = 0.0f;
            std::memcpy(&first, &bytes[16], 4);
            EXPECT_FLOAT_EQ(first, 0.123f);
        }
        else
        {
            window->idleFor(std::chrono::milliseconds(500));
            EXPECT_EQ(namesIn(userPresets), none);
        }
        // The dialog has closed: the keyboard is the host's again.
        EXPECT_TRUE(window->idleUntil([&] { return window->keyboardFocus() == hostFocus; }))
            << "the keyboard stayed with window " << window->keyboardFocus();

        ASSERT_TRUE(window->click(at::backdropX, at::backdropY));
        window->idleFor(std::chrono::milliseconds(200));
        runCommand("rm -rf " + vsthost::shellQuoted(userPresets) + "/*");
    }
}

// The question before a preset is deleted has no keyboard: Return and Escape leave it open.
TEST_F(PluginKeyboard, TheDeleteQuestionIgnoresReturnAndEscape)
{
    openSaveAs();
    ASSERT_TRUE(window->click(at::nameFieldX, at::nameFieldY));
    ASSERT_TRUE(send({key("ctrl+a"), text("Kept"), key("Return")}));
    const std::string file = userPresets + "/Kept.pilkpreset";
    ASSERT_TRUE(window->idleUntil([&] { return readFile(file).size() == 76; }));

    // The user presets are shown, Kept their only row: its bin asks.
    ASSERT_TRUE(window->click(at::binX, at::firstRowY, 300));
    ASSERT_TRUE(send({key("Return"), key("Escape")}));
    window->idleFor(std::chrono::milliseconds(300));
    EXPECT_EQ(readFile(file).size(), 76u);

    // Still asking: Delete answers.
    ASSERT_TRUE(window->click(at::confirmDeleteX, at::confirmDeleteY));
    EXPECT_TRUE(window->idleUntil([&] { return readFile(file).empty(); })) << "the question had closed";
}

// A click on a control is no reason to take the host's keys: X's keyboard focus stays where it
// was (with the host's window under a window manager, with none on a bare server).
TEST_F(PluginKeyboard, AClickOnAControlLeavesTheKeyboardWithTheHost)
{
    struct Control
    {
        const char* what;
        int parameter;
        int x, y, toX, toY;
    };
    const Control controls[] = {
        {"a drag on the bass knob", bassParameter, at::bassKnobX, at::bassKnobY, at::bassKnobX,
         at::bassKnobY - 40},
        {"a click on the bypass switch", bypassParameter, at::bypassX, at::bypassY, at::bypassX, at::bypassY},
    };
    for (const auto& c : controls)
    {
        SCOPED_TRACE(c.what);
        const unsigned long hostFocus = window->keyboardFocus();
        EXPECT_NE(hostFocus, pluginWindow);
        const float before = plugin->getParameter(c.parameter);

        ASSERT_TRUE(c.x == c.toX && c.y == c.toY ? window->click(c.x, c.y)
                                                 : window->drag(c.x, c.y, c.toX, c.toY));
        ASSERT_TRUE(window->idleUntil([&] { return plugin->getParameter(c.parameter) != before; }))
            << "the control did not take the click";
        EXPECT_EQ(window->keyboardFocus(), hostFocus);
    }
}
} // namespace
