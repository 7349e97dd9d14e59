// The tool that turns the factory preset table into preset files, on tables of its own.
#include "RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// Runs the preset table tool as a separate command on small CSV tables and checks its exit status,
// its output and the files it leaves. Each table is pieced together from a shared header and a
// shared run of values, written to a scratch folder and passed to the tool with an output folder
// beside it. One test follows a good table through two runs; the other feeds in tables with one
// mistake each.
const char* const header =
    "Category, Preset, Input Gain, Threshold, Output Gain, EQ Low Gain, EQ Mid Gain, "
    "EQ High Gain, Lookahead, Bypass, Mix, Attack, Release, Ratio, Maximize, MakeUp Gain, "
    "Brickwall\n";
// Fifteen values in the header's order after Category and Preset, so a row is "category, preset, "
// followed by this.
const char* const values = "0.35, 1, 1, 0.5, 0.5, 0.5, 1, 0, 1, 0.5, 0.5, 0.5, 1, 0, 1";

// The folder's name depends only on the process id, so two of these alive at once would share it,
// and the first destroyed would empty the other.
struct Workspace
{
    fs::path folder = fs::temp_directory_path() / ("pilk-table-test-" + std::to_string(::getpid()));
    Workspace() { fs::create_directories(folder); }
    ~Workspace() { fs::remove_all(folder); }

    vsttest::CommandResult make(const std::string& table)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the table before the tool reads it.
        std::ofstream(folder / "table.csv") << table;
        return vsttest::runCommand(std::string(PILK_MAKE_FACTORY_PRESETS) + " " +
                                   vsttest::quoted((folder / "table.csv").string()) + " " +
                                   vsttest::quoted((folder / "out").string()));
    }
    fs::path factory() const { return folder / "out" / "Factory Presets"; }
};

TEST(FactoryPresetTable, WritesOnePresetFilePerRow)
{
    // Both runs share this workspace, so the second finds the first's output in place.
    Workspace w;
    const auto result = w.make(std::string("# a comment\n") + header + "01_Master, 01_Default, " + values +
                               "\n\n02_Drums, 01_Kit, " + values + "\n");
    ASSERT_EQ(result.status, 0) << result.output;
    const fs::path file = w.factory() / "01_Master" / "01_Default.pilkpreset";
    ASSERT_TRUE(fs::exists(file));
    // 16 bytes of header and 15 floats of 4 bytes: 16 + 60 = 76.
    EXPECT_EQ(fs::file_size(file), 76u);
    EXPECT_TRUE(fs::exists(w.factory() / "02_Drums" / "01_Kit.pilkpreset"));

    // A second run replaces the whole set: a row taken out leaves no file behind.
    ASSERT_EQ(w.make(std::string(header) + "01_Master, 01_Default, " + values + "\n").status, 0);
    EXPECT_FALSE(fs::exists(w.factory() / "02_Drums"));
}

TEST(FactoryPresetTable, StopsAtTheFirstMistakeWithItsLine)
{
    struct Case
    {
        const char* what;
        std::string table;
        const char* message;
    };
    const std::string good = std::string(header) + "01_Master, 01_Default, " + values + "\n";
    // The message is only a fragment to find in the tool's output. The repeated preset differs
    // from the first in case alone, 01_default against 01_Default, and must still count as the
    // same.
    const Case cases[] = {
        {"no header", std::string("01_Master, 01_Default, ") + values + "\n", "line 1"},
        {"a column out of order",
         "Category, Preset, Threshold, Input Gain, Output Gain, EQ Low Gain, EQ Mid Gain, EQ High Gain, "
         "Lookahead, "
         "Bypass, Mix, Attack, Release, Ratio, Maximize, MakeUp Gain, Brickwall\n",
         "Threshold"},
        {"a value above 1",
         good + "01_Master, 02_Hot, 1.5, 1, 1, 0.5, 0.5, 0.5, 1, 0, 1, 0.5, 0.5, 0.5, 1, 0, 1\n", "line 3"},
        {"a word for a value",
         good + "01_Master, 02_Hot, loud, 1, 1, 0.5, 0.5, 0.5, 1, 0, 1, 0.5, 0.5, 0.5, 1, 0, 1\n",
         "Input Gain"},
        {"a missing value",
         good + "01_Master, 02_Short, 1, 1, 0.5, 0.5, 0.5, 1, 0, 1, 0.5, 0.5, 0.5, 1, 0, 1\n", "columns"},
        {"a name without sort prefix", good + "Master, 02_Plain, " + values + "\n", "sort prefix"},
        {"a dot in a name", good + "01_Master, 02_Mk.2, " + values + "\n", "may not"},
        {"a path in a name", good + "01_Master, 02_a/b, " + values + "\n", "may not"},
        {"a preset twice", good + "01_Master, 01_default, " + values + "\n", "twice"},
        {"an empty table", "# nothing\n", "no header"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so no table or output carries over from the one before.
        Workspace w;
        const auto result = w.make(c.table);
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}
} // namespace
