/*
 * Checks the file layer beneath the presets: where the folders lie, how file names become shown
 * names, how a folder is listed, and how files are read and written. A PresetFolders given a
 * second argument works under that root, which lets the tests use a tree of their own. Listing
 * filters by kind, pattern and valid text and fixes the order; reading gives null for what it
 * refuses, and writing reports failure with the earlier file intact. The name and listing
 * functions stand alone and need no PresetFolders object.
 */
#include "PresetFolders.h"
#include "PresetTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using namespace presettest;

TEST(PresetFolders, LiveUnderTheSharedApplicationDataFolder)
{
    // Without a second argument the system's shared location is used, and the user and factory
    // roots are the same folder. Only paths are compared, so nothing is created there.
    const PresetFolders folders("Pilkator");
    const auto expected = juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory)
                              .getChildFile("Ostermyle")
                              .getChildFile("Pilkator");
    EXPECT_EQ(folders.baseFolder, expected);
    EXPECT_EQ(folders.userRoot, expected);
    EXPECT_EQ(folders.factoryRoot, expected);
}

TEST(MakeDisplayName, WorkedExamples)
{
    struct Case
    {
        const char* name;
        bool keepPrefix;
        const char* expected;
    };
    // The extension is cut at the last dot, whatever it says: "05_Vox.Lead" becomes "Vox". Dots
    // that remain are dropped, so "12_Mk.2 Lift.pilkpreset" becomes "Mk2 Lift". Without keepPrefix
    // the name is taken from behind the first underscore: later ones stay, as in "Wide_Open",
    // nothing behind it gives an empty name, and no underscore at all gives "Unknown name". With
    // keepPrefix an empty name stays empty.
    const Case cases[] = {
        {"03_Glue Bus.pilkpreset", false, "Glue Bus"},
        {"07_Wide_Open.pilkpreset", false, "Wide_Open"},
        {"12_Mk.2 Lift.pilkpreset", false, "Mk2 Lift"},
        {"Glue Bus.pilkpreset", false, "Unknown name"},
        {"02_Strings", false, "Strings"},
        {"05_Vox.Lead", false, "Vox"},
        {"09_", false, ""},
        {"", false, "Unknown name"},
        {"01_Mine.pilkpreset", true, "01_Mine"},
        {"My.Mix.pilkpreset", true, "MyMix"},
        {"", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makeDisplayName(c.name, c.keepPrefix), juce::String(c.expected))
            << c.name << " keepPrefix " << c.keepPrefix;
}

TEST(ListChildrenSorted, OrdersNamesIgnoringCaseWithDigitsFirstAndUnderscoreLast)
{
    PresetTree tree;
    const auto folder = tree.appData;
    for (const char* name : {"_x", "zeta", "Alpha", "beta", "1_A", "01_B", "10_C", "Z", ".hidden"})
        PresetTree::write(folder.getChildFile(name), {1});
    // Folders lie beside the files, so each listing has something of the other kind to leave out.
    folder.getChildFile("Folder").createDirectory();
    folder.getChildFile("another").createDirectory();

    juce::StringArray files;
    for (const auto& f : listChildrenSorted(folder, juce::File::findFiles, "*"))
        files.add(f.getFileName());
    // Names are compared character by character and not as numbers: "10_C" precedes "1_A" because
    // a digit sorts before the underscore. In ASCII the underscore lies between the upper-case and
    // the lower-case letters, so "_x" comes last only if letters are compared as upper case.
    EXPECT_EQ(files.joinIntoString(" "), ".hidden 01_B 10_C 1_A Alpha beta Z zeta _x");

    juce::StringArray folders;
    for (const auto& f : listChildrenSorted(folder, juce::File::findDirectories, "*"))
        folders.add(f.getFileName());
    EXPECT_EQ(folders.joinIntoString(" "), "another Folder");

    // A folder that is missing and a path that is a plain file both give an empty list, so callers
    // need no check of their own.
    EXPECT_TRUE(listChildrenSorted(folder.getChildFile("missing"), juce::File::findFiles, "*").isEmpty());
    EXPECT_TRUE(listChildrenSorted(folder.getChildFile("zeta"), juce::File::findFiles, "*").isEmpty());
}

TEST(ListChildrenSorted, KeepsOnlyNamesMatchingThePattern)
{
    PresetTree tree;
    for (const char* name : {"b.pilkpreset", "a.txt", "c.pilkpreset.bak", "A.pilkpreset"})
        PresetTree::write(tree.appData.getChildFile(name), {1});

    juce::StringArray files;
    // The pattern has to match up to the end of the name, which leaves out "c.pilkpreset.bak".
    for (const auto& f : listChildrenSorted(tree.appData, juce::File::findFiles, "*.pilkpreset"))
        files.add(f.getFileName());
    EXPECT_EQ(files.joinIntoString(" "), "A.pilkpreset b.pilkpreset");
}

// Only names that are valid UTF-8 become framework strings; every other name is skipped, files
// and folders alike.
TEST(ListChildrenSorted, SkipsNamesThatAreNotUtf8)
{
    struct Case
    {
        const char* name;
        bool listed;
    };
    // The leading letters keep the table in listing order, so the result can be compared with it
    // directly. In a C++ string a \x escape takes in every hex digit that follows, so a byte must
    // not be followed directly by a digit or a letter from a to f; here it is followed by a space,
    // an x, another escape or the end.
    const Case cases[] = {
        {"a plain", true},
        {"b caf\xc3\xa9", true},                   // two-byte character
        {"c \xe2\x82\xac", true},                  // three bytes: the euro sign
        {"d \xf0\x9d\x84\x9e", true},              // four bytes: a musical symbol
        {"e \xef\xbf\xbf \xf4\x8f\xbf\xbf", true}, // the largest three- and four-byte code points
        {"f latin \xe0", false},                   // Latin-1
        {"g cut \xc3", false},                     // cut after the first byte ...
        {"h cut \xe2\x82", false},                 // ... or inside a longer character
        {"i cut \xf0\x9d\x84", false},
        {"j cut \xe2\x82x", false}, // a character broken off by a plain one
        {"k \x80 alone", false},    // a continuation byte without a lead
        {"l \xc0\xaf", false},      // overlong forms
        {"m \xe0\x80\xaf", false},
        {"n \xf0\x80\x80\xaf", false},
        {"o \xed\xa0\x80", false},         // a UTF-16 surrogate
        {"p \xf4\x90\x80\x80", false},     // beyond U+10FFFF
        {"q \xf8\x88\x80\x80\x80", false}, // five bytes
        {"r \xfe \xff", false},
    };

    PresetTree tree;
    const auto files = tree.appData.getChildFile("files");
    const auto folders = tree.appData.getChildFile("folders");
    ASSERT_TRUE(files.createDirectory() && folders.createDirectory());
    juce::StringArray expected;
    for (const auto& c : cases)
    {
        // Written through raw paths, because a name that is not valid UTF-8 should not pass
        // through a juce::String first. The file system must accept such names, otherwise the test
        // ends here.
        ASSERT_TRUE(PresetTree::writeRaw(PresetTree::rawPath(files, c.name), {1})) << c.name;
        ASSERT_TRUE(PresetTree::makeRawFolder(PresetTree::rawPath(folders, c.name))) << c.name;
        if (c.listed)
            expected.add(juce::String::fromUTF8(c.name));
    }

    // Files and folders are listed by the same function but asked for separately, so both kinds
    // must skip the same names. The two pairs need the same type to stand in one braced list.
    for (const auto& [folder, kind] :
         {std::pair{files, juce::File::findFiles}, std::pair{folders, juce::File::findDirectories}})
    {
        juce::StringArray listed;
        for (const auto& f : listChildrenSorted(folder, kind, "*"))
            listed.add(f.getFileName());
        EXPECT_EQ(listed, expected) << folder.getFileName();
    }
}

TEST(PresetFolders, LoadFileResolvesUnderTheUserRootAndRefusesWhatIsNotAFile)
{
    PresetTree tree;
    const PresetFolders folders("Pilkator", tree.appData);
    const auto file = tree.addUser("x.pilkpreset", {1, 2, 3});

    // A relative path is resolved under the user root, while the full path below is taken as it
    // is. A missing file and a folder both give null.
    const auto relative = folders.loadFile("User Presets/x.pilkpreset");
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(bytesOf(*relative), (Bytes{1, 2, 3}));
    ASSERT_NE(folders.loadFile(file.getFullPathName()), nullptr);

    EXPECT_EQ(folders.loadFile("User Presets/missing.pilkpreset"), nullptr);
    EXPECT_EQ(folders.loadFile("User Presets"), nullptr);
}

// What sits in a preset folder is not always a file someone saved: a FIFO or a link to a device
// would stall the host or fill its memory if it were read whole.
TEST(PresetFolders, LoadFileReadsOnlyRegularFilesOfAPresetFilesSize)
{
    PresetTree tree;
    const PresetFolders folders("Pilkator", tree.appData);
    const auto user = tree.user();
    // The limit itself is still allowed and one byte more is refused.
    tree.addUser("largest.pilkpreset", Bytes((size_t)PresetFolders::maxFileSize, 7));
    tree.addUser("too large.pilkpreset", Bytes((size_t)PresetFolders::maxFileSize + 1, 7));
    const auto preset = tree.addUser("preset.pilkpreset", presetFile());
    // Opening a FIFO to read normally waits for a writer, and none comes here, so a plain open
    // would hang this test.
    ASSERT_EQ(::mkfifo(user.getChildFile("fifo.pilkpreset").getFullPathName().toRawUTF8(), 0600), 0);
    // A device behind a link has no end to read up to, so the kind of the link's target has to be
    // checked, not just the name. The link to an ordinary preset shows that links as such are
    // followed: it gives 16 + 60 = 76 bytes.
    ASSERT_TRUE(juce::File("/dev/zero").createSymbolicLink(user.getChildFile("zero.pilkpreset"), false));
    ASSERT_TRUE(juce::File("/dev/urandom").createSymbolicLink(user.getChildFile("random.pilkpreset"), false));
    ASSERT_TRUE(preset.createSymbolicLink(user.getChildFile("link.pilkpreset"), false));

    const struct
    {
        const char* name;
        long expectedSize; // -1: refused
    } cases[] = {
        {"largest.pilkpreset", (long)PresetFolders::maxFileSize},
        {"too large.pilkpreset", -1},
        {"fifo.pilkpreset", -1},
        {"zero.pilkpreset", -1},
        {"random.pilkpreset", -1},
        {"link.pilkpreset", 76},
    };
    for (const auto& c : cases)
    {
        const auto block = folders.loadFile(user.getChildFile(c.name).getFullPathName());
        EXPECT_EQ(block == nullptr ? -1L : (long)block->getSize(), c.expectedSize) << c.name;
    }
}

TEST(PresetFolders, WriteFileCreatesTheFoldersAndReplacesAnExistingFile)
{
    PresetTree tree;
    const PresetFolders folders("Pilkator", tree.appData);
    // The sizes leave out the closing zero. The second content is shorter, 3 bytes after 11, so a
    // write that did not replace the whole file would leave the old tail behind.
    const juce::MemoryBlock first("old content", 11), second("new", 3);

    ASSERT_TRUE(folders.writeFile("User Presets", "a.pilkpreset", first));
    ASSERT_TRUE(folders.writeFile("User Presets", "a.pilkpreset", second));

    EXPECT_EQ(bytesOf(tree.user().getChildFile("a.pilkpreset")), bytesOf(second));
    // Nothing but the target is left in the folder.
    EXPECT_EQ(tree.user().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST(PresetFolders, WriteFileRefusesAFolderPathThatIsAFile)
{
    PresetTree tree;
    const PresetFolders folders("Pilkator", tree.appData);
    // The folder's name is taken by a file, which must survive with its one byte.
    PresetTree::write(tree.user(), {7});

    testing::internal::CaptureStdout();
    const bool written = folders.writeFile("User Presets", "a.pilkpreset", juce::MemoryBlock("x", 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid path (pathname is file)\n");

    EXPECT_FALSE(written);
    EXPECT_EQ(bytesOf(tree.user()), (Bytes{7}));
    EXPECT_EQ(tree.base().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}

TEST(PresetFolders, AFailedWriteLeavesThePreviousFileWhole)
{
    PresetTree tree;
    const PresetFolders folders("Pilkator", tree.appData);
    const auto old = presetFile(0.1f);
    const auto target = tree.addUser("a.pilkpreset", old);

    // As long as the old preset, 76 bytes, so only the content tells them apart. The limit of 40
    // stops the write before it is complete.
    const auto bigger = presetFile(0.9f);
    // True at first, so that the check below depends on what writeFile returns.
    bool written = true;
    {
        const FileSizeLimit limit(40);
        written = folders.writeFile("User Presets", "a.pilkpreset",
                                    juce::MemoryBlock(bigger.data(), bigger.size()));
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(bytesOf(target), old);
    // The half-written data must not stay behind under another name either.
    EXPECT_EQ(tree.user().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}
} // namespace
