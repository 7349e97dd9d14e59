// make_factory_presets TABLE.csv OUT_DIR
//
// Writes the factory presets of the table as preset files under OUT_DIR/"Factory Presets",
// replacing whatever was there. The table's first line names the columns: "Category",
// "Preset", then the fifteen parameters in the plug-in's order; "#" starts a comment line.
// Every mistake in the table stops the build with its line number.
#include "ParameterList.h"
#include "PresetStore.h"
#include "StateBlock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace
{
// Carries a mistake from the helpers and writePresets up to main, which puts the table's path in
// front of the message and returns 1.
struct TableError
{
    juce::String message;
};

// Empty cells are kept, so "a,,b" gives three and a forgotten value is caught by valueOf instead
// of shifting the columns after it. Quotes have no meaning: a comma splits a cell wherever it
// stands.
juce::StringArray cellsOf(const juce::String& line)
{
    juce::StringArray cells;
    cells.addTokens(line, ",", "");
    cells.trim();
    return cells;
}

// A folder or file name that shows as intended: a sort prefix, an underscore, a display name
// without dots (the store drops them) and nothing that would leave the folder.
void checkName(const juce::String& name, int lineNumber)
{
    const int underscore = name.indexOfChar('_');
    if (underscore < 0 || underscore == name.length() - 1)
        throw TableError{"line " + juce::String(lineNumber) + ": \"" + name +
                         "\" needs a sort prefix and a name"};
    if (name.containsAnyOf("./\\:*?\"<>|"))
        throw TableError{"line " + juce::String(lineNumber) + ": \"" + name +
                         "\" holds a character names may not hold"};
}

float valueOf(const juce::String& cell, int lineNumber, const char* parameter)
{
    // Held in a named string because end points into its characters.
    const std::string text = cell.toStdString();
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // An empty cell needs its own test: strtod then stops where it began, which is also the end of
    // the text. "0.5x" fails because end stops at the x. "nan" parses whole and passes both range
    // comparisons, so isfinite has to catch it.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0 ||
        value > 1.0)
        throw TableError{"line " + juce::String(lineNumber) + ": " + parameter +
                         " needs a value from 0 to 1, not \"" + cell + "\""};
    return static_cast<float>(value);
}

// Rows are checked and written one at a time, so a mistake in a later row leaves the files of the
// earlier rows on disk.
void writePresets(const juce::File& table, const juce::File& outDir)
{
    juce::StringArray lines;
    table.readLines(lines);

    const juce::File factory = outDir.getChildFile("Factory Presets");
    // Clears first so that a preset renamed in or removed from the table leaves no old file
    // behind.
    factory.deleteRecursively();
    if (!factory.createDirectory())
        throw TableError{"cannot create " + factory.getFullPathName()};

    bool haveHeader = false;
    std::set<juce::String> written;
    for (int i = 0; i < lines.size(); ++i)
    {
        // Blank and comment lines count too, so the number matches what a text editor shows.
        const int lineNumber = i + 1;
        const juce::String line = lines[i].trim();
        if (line.isEmpty() || line.startsWithChar('#'))
            continue;
        const auto cells = cellsOf(line);
        if (cells.size() != 2 + pilkparams::count)
            throw TableError{"line " + juce::String(lineNumber) + ": " + juce::String(cells.size()) +
                             " columns, not " + juce::String(2 + pilkparams::count)};

        if (!haveHeader)
        {
            if (cells[0] != "Category" || cells[1] != "Preset")
                throw TableError{"line " + juce::String(lineNumber) +
                                 ": the header starts with Category, Preset"};
            // The rows below are read by position alone, so a header in another order would give
            // values to the wrong parameters. Column numbers in the message count from 1: p = 0 is
            // column 3.
            for (int p = 0; p < pilkparams::count; ++p)
                if (cells[2 + p] != pilkparams::list[static_cast<std::size_t>(p)].name)
                    throw TableError{"line " + juce::String(lineNumber) + ": column " + juce::String(3 + p) +
                                     " is \"" + cells[2 + p] + "\", not \"" +
                                     pilkparams::list[static_cast<std::size_t>(p)].name + "\""};
            haveHeader = true;
            continue;
        }

        checkName(cells[0], lineNumber);
        checkName(cells[1], lineNumber);
        const juce::String relative = cells[0] + "/" + cells[1];
        // Lower case because names differing only in case are one file on some file systems.
        // Neither name can hold a slash, so the joined text stands for just one pair.
        if (!written.insert(relative.toLowerCase()).second)
            throw TableError{"line " + juce::String(lineNumber) + ": " + relative + " comes twice"};

        pilkparams::Values values{};
        for (int p = 0; p < pilkparams::count; ++p)
            values[static_cast<std::size_t>(p)] =
                valueOf(cells[2 + p], lineNumber, pilkparams::list[static_cast<std::size_t>(p)].name);
        const stateblock::Bytes block = stateblock::write(values);
        juce::MemoryBlock state(block.data.data(), block.size);
        PresetStore::addPresetHeader(state);

        const juce::File file = factory.getChildFile(cells[0]).getChildFile(cells[1] + ".pilkpreset");
        // createDirectory also succeeds for a folder that is already there, as for a category's
        // second preset.
        if (!file.getParentDirectory().createDirectory() ||
            !file.replaceWithData(state.getData(), state.getSize()))
            throw TableError{"cannot write " + file.getFullPathName()};
    }
    // Also reached when the table cannot be read, since lines is then empty.
    if (!haveHeader)
        throw TableError{"the table has no header line"};
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s TABLE.csv OUT_DIR\n", argv[0]);
        return 2;
    }
    // getChildFile resolves a relative argument against the working directory and takes an
    // absolute one as it is.
    const juce::File table = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    const juce::File outDir = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    try
    {
        writePresets(table, outDir);
    }
    catch (const TableError& e)
    {
        std::fprintf(stderr, "%s: %s\n", table.getFullPathName().toRawUTF8(), e.message.toRawUTF8());
        return 1;
    }
    return 0;
}
