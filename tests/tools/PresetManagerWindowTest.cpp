// The preset manager in the built plug-in's window, opened by our host on a private Xvfb and
// worked with a real pointer and keyboard (xdotool), as a user works it. tools/with-presets.sh
// installs the build's factory presets where the plug-in looks for them and gives the run a
// HOME of its own, whose user preset folder it names in PILK_USER_PRESETS.

#include "EditorUnderTest.h"
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace vsttest;
using vsthost::EditorWindow;
using vsthost::Screenshot;

namespace
{
using Bytes = std::vector<unsigned char>;

// Where things are in the editor's window: the bar, the overlay at (330, 0) and what it holds.
namespace at
{
constexpr int barY = 13 + 11;
constexpr int barMiddleX = 387 + 123;
constexpr int leftArrowX = 387 + 11;
constexpr int rightArrowX = 387 + 247 - 12;
constexpr int backdropX = 100, backdropY = 300;
constexpr int view = 330;
// The rows are 24 pixels high from y 71; the category list starts at x 19 of the view, the
// preset list at x 171.
constexpr int rowY(int row)
{
    return 71 + 24 * row + 12;
}
constexpr int categoryX = view + 19 + 50;
constexpr int presetX = view + 171 + 50;
// The delete button: the right-most 20 pixels of a row of the preset list (176 - 8 wide).
constexpr int binX = view + 171 + 168 - 10;
// The button row at (23, 20) of the view, 24 high.
constexpr int buttonY = 20 + 12;
constexpr int saveX = view + 23 + 26;
constexpr int saveAsX = view + 23 + 61 + 36;
constexpr int loadX = view + 23 + 325 - 136 + 30;
constexpr int exportX = view + 23 + 325 - 68 + 34;
// The dialogs at (13, 13, 344, 309) of the view.
constexpr int dialog = view + 13;
constexpr int nameFieldX = dialog + 72 + 100, nameFieldY = 13 + 145 + 12;
constexpr int confirmDeleteX = dialog + 239 + 24, confirmDeleteY = 13 + 180 + 12;
} // namespace at

// The display names' hash as the plug-in's state carries it (each character's code, h := 31 h + c).
std::uint32_t nameHash(const std::string& name)
{
    std::uint32_t h = 0;
    for (unsigned char c : name)
        h = 31 * h + c;
    return h;
}

// How many pixels of two pictures of the same place differ by more than a little in some
// channel: the same text drawn again may come out a shade apart at a few edges.
int differingPixels(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift : {0, 8, 16})
            if (std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)) > 16)
            {
                ++n;
                break;
            }
    return n;
}

std::uint32_t wordAt(const Bytes& bytes, std::size_t offset)
{
    return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
           std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
}

bool exists(const std::string& path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0;
}

// The fifteen values of a factory preset, read from the file the build wrote.
std::vector<float> factoryValues(const std::string& category, const std::string& preset)
{
    const Bytes bytes = readFile(std::string(PILK_FACTORY_PRESET_ROOT) + "/Factory Presets/" + category +
                                 "/" + preset + ".pilkpreset");
    std::vector<float> values;
    if (bytes.size() != 76)
        return values;
    for (std::size_t i = 0; i < 15; ++i)
    {
        const std::uint32_t bits = wordAt(bytes, 16 + 4 * i);
        float v;
        std::memcpy(&v, &bits, 4);
        values.push_back(v);
    }
    return values;
}

class PresetManagerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        userPresets = userPresetFolder();
        ASSERT_FALSE(userPresets.empty()) << "run through tools/with-presets.sh";
        clearUserPresets();

        auto instance = openEditorInstance();
        plugin = std::move(instance.plugin);
        window = std::move(instance.window);
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override
    {
        window.reset();
        plugin.reset();
        clearUserPresets();
    }

    void clearUserPresets()
    {
        std::system(("rm -rf " + vsthost::shellQuoted(userPresets) + "/* " +
                     vsthost::shellQuoted(userPresets) + "/.[!.]*")
                        .c_str());
    }

    // The preset the plug-in names in its host state: (category hash, preset hash), or none
    // while no preset is current.
    struct Named
    {
        bool named;
        std::uint32_t category, preset;
    };
    Named named()
    {
        const Bytes chunk = plugin->getChunk();
        if (chunk.size() != 68)
            return {false, 0, 0};
        return {true, wordAt(chunk, 60), wordAt(chunk, 64)};
    }
    // Waits, idling the editor, until condition holds (at most timeoutMs); whether it did. The
    // plug-in takes the pointer's and keyboard's events as the editor idles, slower under the
    // sanitizers than otherwise.
    template <typename Condition>
    bool eventually(Condition condition, int timeoutMs = 10000)
    {
        return window->idleUntil(condition, std::chrono::milliseconds(timeoutMs));
    }

    void expectNamed(const std::string& category, const std::string& preset)
    {
        eventually([&]
                   { return named().category == nameHash(category) && named().preset == nameHash(preset); });
        const Named n = named();
        ASSERT_TRUE(n.named) << "no preset is current";
        EXPECT_EQ(n.category, nameHash(category)) << category;
        EXPECT_EQ(n.preset, nameHash(preset)) << preset;
    }

    std::vector<float> parameters()
    {
        std::vector<float> v;
        for (int i = 0; i < 15; ++i)
            v.push_back(plugin->getParameter(i));
        return v;
    }

    // How dark the backdrop makes the editor at a place far from the panel.
    int brightnessAt(int x, int y)
    {
        const std::uint32_t p = window->capture().pixel(x, y);
        return int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff);
    }
    bool overlayOpen() { return brightnessAt(at::backdropX, at::backdropY) < closedBrightness * 3 / 4; }

    // The pixels of the preset bar, which shows the current preset's name (while the overlay,
    // which lies over it, is closed).
    std::vector<std::uint32_t> barPixels()
    {
        const Screenshot shot = window->capture();
        std::vector<std::uint32_t> pixels;
        for (int y = 13; y < 36; ++y)
            for (int x = 387 + 24; x < 387 + 247 - 24; ++x)
                pixels.push_back(shot.pixel(x, y));
        return pixels;
    }

    void openOverlay()
    {
        closedBrightness = brightnessAt(at::backdropX, at::backdropY);
        ASSERT_TRUE(window->click(at::barMiddleX, at::barY));
        ASSERT_TRUE(eventually([&] { return overlayOpen(); })) << "the overlay did not open";
    }
    void closeOverlay()
    {
        ASSERT_TRUE(window->click(at::backdropX, at::backdropY));
        ASSERT_TRUE(eventually([&] { return !overlayOpen(); })) << "the overlay did not close";
    }
    // Clicks at (x, y) and waits until the parameters are those of a preset.
    void clickToLoad(int x, int y, const std::vector<float>& values)
    {
        ASSERT_EQ(values.size(), 15u);
        ASSERT_TRUE(window->click(x, y));
        EXPECT_TRUE(eventually([&] { return parameters() == values; })) << "the preset was not loaded";
    }

    std::string userPresets;
    std::unique_ptr<vsthost::Plugin> plugin;
    std::unique_ptr<EditorWindow> window;
    int closedBrightness = 0;
};

TEST_F(PresetManagerWindow, TheBarOpensTheOverlayAndAPressOnTheBackdropClosesIt)
{
    const Screenshot closed = window->capture();
    openOverlay();
    // Over the plate the overlay's own colour shows.
    EXPECT_EQ(window->capture().pixel(at::view + 14, 200), 0x202020u);

    closeOverlay();
    const Screenshot after = window->capture();
    EXPECT_EQ(after.pixel(at::backdropX, at::backdropY), closed.pixel(at::backdropX, at::backdropY));
    EXPECT_EQ(after.pixel(at::view + 14, 200), closed.pixel(at::view + 14, 200));
}

TEST_F(PresetManagerWindow, ACategoryRowThenAPresetRowLoadThatPreset)
{
    expectNamed("Master", "Default");
    const auto defaultBar = barPixels();
    openOverlay();

    ASSERT_TRUE(window->click(at::categoryX, at::rowY(1)));                            // Drums
    clickToLoad(at::presetX, at::rowY(1), factoryValues("02_Drums", "02_Room Smash")); // Room Smash
    expectNamed("Drums", "Room Smash");
    EXPECT_TRUE(overlayOpen());

    // The overlay lies over the bar; closed, the bar shows another name.
    closeOverlay();
    EXPECT_TRUE(eventually([&] { return differingPixels(barPixels(), defaultBar) > 50; }));
}

TEST_F(PresetManagerWindow, TheArrowsStepAcrossACategoryBoundary)
{
    openOverlay();
    clickToLoad(at::presetX, at::rowY(2), factoryValues("01_Master", "03_Loud")); // its last preset
    expectNamed("Master", "Loud");
    closeOverlay();

    clickToLoad(at::rightArrowX, at::barY, factoryValues("02_Drums", "01_Punchy Kit"));
    expectNamed("Drums", "Punchy Kit");

    clickToLoad(at::leftArrowX, at::barY, factoryValues("01_Master", "03_Loud"));
    expectNamed("Master", "Loud");
}

TEST_F(PresetManagerWindow, SaveAsWithATypedNameCreatesTheUserPresetAndItsBinDeletesIt)
{
    plugin->setParameter(0, 0.123f);
    openOverlay();
    ASSERT_TRUE(window->click(at::saveAsX, at::buttonY));
    // Into the name field, everything in it replaced by the typed name, then Return.
    ASSERT_TRUE(window->click(at::nameFieldX, at::nameFieldY));
    ASSERT_TRUE(window->key("ctrl+a"));
    ASSERT_TRUE(window->type("My Mix"));
    ASSERT_TRUE(window->key("Return"));

    const std::string file = userPresets + "/My Mix.pilkpreset";
    ASSERT_TRUE(eventually([&] { return readFile(file).size() == 76; })) << file;
    const Bytes saved = readFile(file);
    float first;
    const std::uint32_t bits = wordAt(saved, 16);
    std::memcpy(&first, &bits, 4);
    EXPECT_FLOAT_EQ(first, 0.123f);
    expectNamed("User Presets", "My Mix");
    EXPECT_TRUE(overlayOpen());

    // The user category is shown with My Mix as its only row: its bin, then Delete.
    ASSERT_TRUE(window->click(at::binX, at::rowY(0), 300));
    EXPECT_TRUE(exists(file));
    ASSERT_TRUE(window->click(at::confirmDeleteX, at::confirmDeleteY));
    EXPECT_TRUE(eventually([&] { return !exists(file); }));
    EXPECT_TRUE(eventually([&] { return !named().named; }));
}

TEST_F(PresetManagerWindow, AStateTheHostSetsWithAPresetsHashesShowsThatPresetInTheBar)
{
    // The bar as it shows Room Smash when the user picks it.
    openOverlay();
    ASSERT_TRUE(window->click(at::categoryX, at::rowY(1)));
    clickToLoad(at::presetX, at::rowY(1), factoryValues("02_Drums", "02_Room Smash"));
    expectNamed("Drums", "Room Smash");
    const Bytes roomChunk = plugin->getChunk();
    ASSERT_EQ(roomChunk.size(), 68u);
    closeOverlay();
    window->idleFor(std::chrono::milliseconds(200));
    const auto roomBar = barPixels();

    // Back to Default by hand, then the host restores the chunk.
    openOverlay();
    ASSERT_TRUE(window->click(at::categoryX, at::rowY(0)));
    clickToLoad(at::presetX, at::rowY(0), factoryValues("01_Master", "01_Default"));
    closeOverlay();
    ASSERT_TRUE(eventually([&] { return differingPixels(barPixels(), roomBar) > 50; }));

    plugin->setChunk(roomChunk);
    EXPECT_TRUE(eventually([&] { return differingPixels(barPixels(), roomBar) == 0; }));
    expectNamed("Drums", "Room Smash");
}
} // namespace

namespace
{
// The framework's own file browser (no desktop dialog is installed here), in a window of its
// own titled as the dialog: a click into its file-name box, 64 pixels above its bottom edge,
// the path typed, and Return take it to the file's folder with the name in the box; a second
// Return chooses it.
bool chooseInFileDialog(EditorWindow& window, const std::string& title, const std::string& path)
{
    std::string found;
    if (!window.xdotool("search --sync --name " + vsthost::shellQuoted("^" + title + "$") +
                            " getwindowgeometry --shell",
                        150, &found))
    {
        ADD_FAILURE() << "no window titled " << title;
        return false;
    }
    int x = -1, y = -1, w = -1, h = -1;
    std::istringstream lines(found);
    for (std::string line; std::getline(lines, line);)
    {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X")
            x = value;
        else if (key == "Y")
            y = value;
        else if (key == "WIDTH")
            w = value;
        else if (key == "HEIGHT")
            h = value;
    }
    if (x < 0 || y < 0 || w <= 0 || h <= 0)
    {
        ADD_FAILURE() << "no geometry for " << title << ": " << found;
        return false;
    }
    std::ostringstream click;
    click << "mousemove " << x + w / 2 << " " << y + h - 64 << " sleep 0.05 click 1";
    return window.xdotool(click.str()) && window.type(path) && window.key("Return", 300) &&
           window.key("Return", 300);
}

TEST_F(PresetManagerWindow, ExportAndImportThroughTheFileDialogByTypingAPath)
{
    const std::string folder = std::string(std::getenv("HOME")) + "/Exports";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/room.pilkpreset";

    openOverlay();
    ASSERT_TRUE(window->click(at::categoryX, at::rowY(1)));
    const auto room = factoryValues("02_Drums", "02_Room Smash");
    clickToLoad(at::presetX, at::rowY(1), room);

    // A longer file is there already: the dialog asks, and Return on its Replace answers.
    {
        std::ofstream old(path, std::ios::binary);
        old << std::string(500, 'x');
    }
    ASSERT_TRUE(window->click(at::exportX, at::buttonY));
    ASSERT_TRUE(chooseInFileDialog(*window, "Export Preset", path));
    window->idleFor(std::chrono::milliseconds(300));
    EXPECT_EQ(readFile(path).size(), 500u);
    ASSERT_TRUE(window->key("Return"));
    ASSERT_TRUE(eventually([&] { return readFile(path).size() == 76; }));
    const Bytes exported = readFile(path);
    EXPECT_EQ(wordAt(exported, 12), 76u);
    for (int i = 0; i < 15; ++i)
    {
        float v;
        const std::uint32_t bits = wordAt(exported, 16 + 4 * (size_t)i);
        std::memcpy(&v, &bits, 4);
        EXPECT_FLOAT_EQ(v, room[(size_t)i]) << i;
    }

    // Another preset, then the file back in.
    ASSERT_TRUE(window->click(at::categoryX, at::rowY(0)));
    clickToLoad(at::presetX, at::rowY(0), factoryValues("01_Master", "01_Default"));
    closeOverlay();
    window->idleFor(std::chrono::milliseconds(200));
    const auto defaultBar = barPixels();
    openOverlay();

    ASSERT_TRUE(window->click(at::loadX, at::buttonY));
    ASSERT_TRUE(chooseInFileDialog(*window, "Import Preset", path));
    EXPECT_TRUE(eventually([&] { return parameters() == room; }));
    // Named after the file, which is no stored preset: the host state names none.
    EXPECT_FALSE(named().named);
    EXPECT_TRUE(overlayOpen());
    closeOverlay();
    EXPECT_TRUE(eventually([&] { return differingPixels(barPixels(), defaultBar) > 50; }));
}
} // namespace

namespace
{
// The host closes the editor while the user still has a file dialog open: the dialog goes
// with the editor, nothing is written, and the plug-in works on and opens again.
TEST_F(PresetManagerWindow, ClosingTheEditorWhileAFileDialogIsOpenClosesTheDialog)
{
    for (const char* title : {"Export Preset", "Import Preset"})
    {
        SCOPED_TRACE(title);
        openOverlay();
        ASSERT_TRUE(
            window->click(std::string(title) == "Export Preset" ? at::exportX : at::loadX, at::buttonY));
        const std::string search = "search --name " + vsthost::shellQuoted(std::string("^") + title + "$");
        ASSERT_TRUE(
            window->xdotool("search --sync --name " + vsthost::shellQuoted(std::string("^") + title + "$")))
            << "the dialog did not open";

        window.reset();
        bool gone = false;
        for (int round = 0; round < 500 && !gone; ++round)
        {
            plugin->idle();
            gone = runCommand("xdotool " + search).status != 0;
        }
        EXPECT_TRUE(gone) << "the dialog outlived the editor";
        processAll(*plugin, Stereo(2048), 512);
        EXPECT_EQ(plugin->getChunk().size(), 68u);

        std::string error;
        window = EditorWindow::open(*plugin, error);
        ASSERT_NE(window, nullptr) << error;
        window->idleFor(std::chrono::milliseconds(300));
    }
}
} // namespace

namespace
{
namespace at
{
// The row of the user category, after the five factory categories.
constexpr int userCategoryRow = 5;
// Overwrite lies where Save lies, under the right end of the name field.
constexpr int overwriteX = dialog + 216 + 28, overwriteY = 13 + 173 + 12;
} // namespace at

// The first value a preset file stores, or -1 when it is no whole preset file.
float firstStored(const std::string& path)
{
    const Bytes bytes = readFile(path);
    if (bytes.size() != 76)
        return -1.0f;
    float v;
    const std::uint32_t bits = wordAt(bytes, 16);
    std::memcpy(&v, &bits, 4);
    return v;
}

// Runs a shell command inside the test's own mount namespace (tools/with-presets.sh).
void shell(const std::string& command)
{
    const auto result = runCommand(command);
    ASSERT_EQ(result.status, 0) << command << ": " << result.output;
}

// A second instance of the plug-in, with its editor below the first one's.
class PresetManagerWindows : public PresetManagerWindow
{
protected:
    // The helpers work on whichever instance is in plugin and window.
    void swapWith(EditorInstance& other)
    {
        std::swap(plugin, other.plugin);
        std::swap(window, other.window);
    }

    EditorInstance openSecond()
    {
        EditorInstance second = openEditorInstance();
        if (second.window != nullptr)
        {
            // One above the other, apart: a window manager places new windows where it likes
            // (openbox centres them), and the tests click and read pixels by window.
            EXPECT_TRUE(window->xdotool("windowmove " + std::to_string(window->windowId()) + " 0 0"));
            EXPECT_TRUE(
                second.window->xdotool("windowmove " + std::to_string(second.window->windowId()) + " 0 420"));
            second.window->idleFor(std::chrono::milliseconds(300));
        }
        return second;
    }

    // With the overlay open: Save as..., the name typed over the field's text, Return.
    void saveAsTyped(const std::string& name)
    {
        ASSERT_TRUE(window->click(at::saveAsX, at::buttonY));
        ASSERT_TRUE(window->click(at::nameFieldX, at::nameFieldY));
        ASSERT_TRUE(window->key("ctrl+a"));
        ASSERT_TRUE(window->type(name));
        ASSERT_TRUE(window->key("Return"));
    }

    // Pixels of a part of the window that are clearly red: the failure texts and the message
    // line's plate, which nothing else in the overlay is.
    int redPixels(int x0, int y0, int x1, int y1)
    {
        const Screenshot shot = window->capture();
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const std::uint32_t p = shot.pixel(x, y);
                const int r = int((p >> 16) & 0xff), g = int((p >> 8) & 0xff);
                n += r > g + 40 ? 1 : 0;
            }
        return n;
    }
    // The line under the save-as dialog's box that says why a save failed.
    int saveAsFailureShown() { return redPixels(at::view + 13, 13 + 205, at::view + 13 + 344, 13 + 235); }
    // The message line over the foot of the lists.
    int messageShown() { return redPixels(at::view + 21, 335 - 46, at::view + 349, 335 - 22); }
    // Whether the save-as dialog is open: the light plate of its name field, right of a short
    // name, lies where the preset list was.
    bool saveAsOpen() { return brightnessAt(at::dialog + 250, at::nameFieldY) > 3 * 0xd0; }
};

// Two instances in one project share the user folder, each with its overlay open. What A
// saves, B lists once its overlay opens again; and B's Save as of a name A has saved since
// offers Overwrite (which Return is not), not a Save that would replace A's preset unasked.
TEST_F(PresetManagerWindows, TwoInstancesOnOneHomeNeverReplaceEachOthersPresetsUnasked)
{
    EditorInstance b = openSecond();
    ASSERT_NE(b.window, nullptr);
    const std::string vox = userPresets + "/Vox.pilkpreset";
    const std::string vox2 = userPresets + "/Vox 2.pilkpreset";

    swapWith(b); // B: its overlay open on the user presets, none yet
    openOverlay();
    ASSERT_TRUE(window->click(at::categoryX, at::rowY(at::userCategoryRow)));
    swapWith(b); // A saves Vox

    plugin->setParameter(0, 0.125f);
    openOverlay();
    saveAsTyped("Vox");
    ASSERT_TRUE(eventually([&] { return firstStored(vox) == 0.125f; }));
    const auto saved = parameters();

    swapWith(b); // B, opened again, lists Vox and loads it
    closeOverlay();
    openOverlay();
    clickToLoad(at::presetX, at::rowY(0), saved);
    expectNamed("User Presets", "Vox");
    swapWith(b); // A saves Vox 2 while B's overlay stays open

    plugin->setParameter(0, 0.25f);
    saveAsTyped("Vox 2");
    ASSERT_TRUE(eventually([&] { return firstStored(vox2) == 0.25f; }));

    swapWith(b); // B: Save as "Vox 2" offers Overwrite; Return does nothing
    plugin->setParameter(0, 0.5f);
    saveAsTyped("Vox 2");
    window->idleFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(saveAsOpen());
    EXPECT_EQ(saveAsFailureShown(), 0) << "Save was offered, and only refused when clicked";
    EXPECT_EQ(firstStored(vox2), 0.25f) << "replaced without asking";
    expectNamed("User Presets", "Vox");

    ASSERT_TRUE(window->click(at::overwriteX, at::overwriteY));
    EXPECT_TRUE(eventually([&] { return firstStored(vox2) == 0.5f; }));
    EXPECT_FALSE(saveAsOpen());
    expectNamed("User Presets", "Vox 2");
    EXPECT_EQ(runCommand("ls -A " + vsthost::shellQuoted(userPresets)).output,
              "Vox 2.pilkpreset\nVox.pilkpreset\n");
    swapWith(b);
}
} // namespace

namespace
{
// A save that cannot be done says why where the user is looking, and names nothing as saved:
// the host state still names the preset current before, and the files are as they were.
TEST_F(PresetManagerWindows, AFailedSaveSaysWhyAndNothingIsNamedAsSaved)
{
    const std::string quotedFolder = vsthost::shellQuoted(userPresets);
    const std::string config = std::string(std::getenv("HOME")) + "/.config";
    // Where the folder itself is gone, the re-read when Save as opens finds Keep's file gone
    // too: Keep is then no longer named either, but New never is.
    struct Case
    {
        const char* what;
        std::string spoil, mend; // shell commands
        bool keepStaysNamed = true;
    };
    const Case cases[] = {
        {"a read-only user folder",
         "mount --bind " + quotedFolder + " " + quotedFolder + " && mount -o remount,bind,ro " + quotedFolder,
         "umount " + quotedFolder},
        // Keep.pilkpreset and a filler take every page of a small file system.
        {"a full disk",
         "mount -t tmpfs -o size=16k pilk-full " + quotedFolder + " && cp " +
             vsthost::shellQuoted(userPresets + "/../Keep.pilkpreset") + " " + quotedFolder +
             " && (dd if=/dev/zero of=" + vsthost::shellQuoted(userPresets + "/.filler") +
             " bs=4096 2>/dev/null || true)",
         "umount " + quotedFolder},
        {"~/.config a file",
         "mv " + vsthost::shellQuoted(config) + " " + vsthost::shellQuoted(config + ".away") +
             " && echo x > " + vsthost::shellQuoted(config),
         "rm " + vsthost::shellQuoted(config) + " && mv " + vsthost::shellQuoted(config + ".away") + " " +
             vsthost::shellQuoted(config),
         false},
    };

    // Keep, a user preset, is current; a copy waits beside the folder for the tmpfs.
    plugin->setParameter(0, 0.25f);
    openOverlay();
    saveAsTyped("Keep");
    const std::string keep = userPresets + "/Keep.pilkpreset";
    ASSERT_TRUE(eventually([&] { return firstStored(keep) == 0.25f; }));
    shell("cp " + vsthost::shellQuoted(keep) + " " + vsthost::shellQuoted(userPresets + "/.."));
    expectNamed("User Presets", "Keep");
    const Bytes kept = readFile(keep);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        shell(c.spoil);
        plugin->setParameter(0, 0.75f);

        // Save: the message line over the lists says why.
        EXPECT_EQ(messageShown(), 0);
        ASSERT_TRUE(window->click(at::saveX, at::buttonY));
        EXPECT_TRUE(eventually([&] { return messageShown() > 1000; })) << "no reason shown";

        // Save as: the dialog stays open and says why.
        saveAsTyped("New");
        EXPECT_TRUE(eventually([&] { return saveAsFailureShown() > 50; })) << "no reason shown";
        EXPECT_TRUE(saveAsOpen());
        ASSERT_TRUE(window->key("Escape"));
        ASSERT_TRUE(eventually([&] { return !saveAsOpen(); }));

        EXPECT_FALSE(named().named && named().preset == nameHash("New"));
        if (c.keepStaysNamed)
            expectNamed("User Presets", "Keep");
        shell(c.mend);
        EXPECT_EQ(readFile(keep), kept);
        EXPECT_FALSE(exists(userPresets + "/New.pilkpreset"));
        closeOverlay();
        openOverlay();
    }
}

// The temporary file's name no longer eats into the room for the preset's own: names up to
// the file system's 255 bytes for "name.pilkpreset" save, and a longer one cannot be saved.
TEST_F(PresetManagerWindows, NamesUpToTheFileSystemsLimitSaveAndLongerOnesAreGreyed)
{
    openOverlay();
    for (const int bytes : {230, 240})
    {
        SCOPED_TRACE(bytes);
        const std::string name(static_cast<std::size_t>(bytes), 'n');
        plugin->setParameter(0, 0.001f * static_cast<float>(bytes));
        saveAsTyped(name);
        EXPECT_TRUE(eventually(
            [&] { return firstStored(userPresets + "/" + name + ".pilkpreset") == 0.001f * bytes; }));
        EXPECT_FALSE(saveAsOpen());
        expectNamed("User Presets", name);
    }

    saveAsTyped(std::string(250, 'n'));
    window->idleFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(saveAsOpen()) << "Return saved a name that cannot be a file name";
    EXPECT_EQ(runCommand("ls -A " + vsthost::shellQuoted(userPresets) + " | wc -l").output, "2\n");
    ASSERT_TRUE(window->key("Escape"));
}
} // namespace
