/*
 * Checks how a store scans preset folders, looks presets up, selects them and steps between them.
 * The tests lay out files in a PresetTree, open a PresetStore on its appData folder and compare
 * the lists and the current preset with what the files should give. Files go in before the store
 * is built, because the expected lists are those found at construction. Selection tests read
 * getCurrentPreset after a call as well as its result, since a refused call may keep the current
 * preset, rename it or mark it not valid.
 */
#include "PresetStore.h"
#include "PresetTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using namespace presettest;

// Joined with "|", the names check order, count and spelling in one comparison.
juce::StringArray presetNames(const PresetCategory& category)
{
    juce::StringArray names;
    for (const auto& p : category.presets)
        names.add(p.name);
    return names;
}

// Every record agrees with the list it sits in.
void expectConsistent(const std::vector<PresetCategory>& categories)
{
    // A fatal assertion in a helper leaves the helper alone, not the calling test, so callers
    // assert the category count themselves before they index into the list.
    ASSERT_FALSE(categories.empty());
    for (size_t c = 0; c < categories.size(); ++c)
    {
        const auto& category = categories[c];
        EXPECT_EQ(category.index, (int)c);
        // The user category is the last one and no other carries the flag: with five categories,
        // just c = 4 gives c + 1 == 5.
        EXPECT_EQ(category.isUser, c + 1 == categories.size());
        for (size_t i = 0; i < category.presets.size(); ++i)
        {
            const auto& p = category.presets[i];
            EXPECT_TRUE(p.valid);
            // A record holds its own position, so its category and index can be handed straight
            // back to calls such as selectPreset.
            EXPECT_EQ(p.index, (int)i);
            EXPECT_EQ(p.category, (int)c);
            EXPECT_EQ(p.isUser, category.isUser);
            EXPECT_TRUE(juce::File(p.path).existsAsFile()) << p.path;
        }
    }
}

TEST(PresetStoreScan, ListsCategoriesAndValidPresetsInNameOrder)
{
    PresetTree tree;
    tree.addFactory("02_Strings", "01_Legato.pilkpreset");
    // One byte under the bare payload size here and one byte over it below: of the bare files,
    // just the one with the exact size is listed.
    auto shortBare = payload();
    shortBare.pop_back();
    tree.addFactory("02_Strings", "02_Short.pilkpreset", shortBare);
    tree.addFactory("02_Strings", "03_Bare.pilkpreset", payload());
    tree.addFactory("02_Strings", "04_Pizz.txt");
    auto longBare = payload();
    longBare.push_back(0);
    tree.addFactory("02_Strings", "05_Long.pilkpreset", longBare);
    tree.addFactory("02_Strings", "06_Last.pilkpreset");
    // Written in reverse order, and after category 02, so a list in order of creation would fail.
    // Both files display as "A", so the path checked below is what tells them apart.
    tree.addFactory("01_Master", "02_A.pilkpreset");
    tree.addFactory("01_Master", "01_A.pilkpreset");
    // Without a number prefix, both the factory folder and its file display as "Unknown name". The
    // user file "Mine" below has no prefix either and keeps its name.
    tree.addFactory("NoPrefix", "Plain.pilkpreset");
    // The category's one file is not a valid preset, yet the category stays in the list with no
    // presets, so later categories keep their positions.
    tree.addFactory("03_Empty", "01_Broken.pilkpreset", {1, 2, 3});
    // A loose file beside the category folders must not become a category.
    PresetTree::write(tree.factory().getChildFile("readme.txt"), {1});
    tree.addUser("Mine.pilkpreset");
    // The inner dot is dropped from the displayed name, which becomes "MyMix".
    tree.addUser("My.Mix.pilkpreset");

    const PresetStore store(tree.appData);
    const auto categories = store.getCategories();
    expectConsistent(categories);

    ASSERT_EQ(categories.size(), 5u);
    EXPECT_EQ(categories[0].displayName, "Master");
    EXPECT_EQ(categories[0].folderName, "01_Master");
    EXPECT_EQ(presetNames(categories[0]).joinIntoString("|"), "A|A");
    EXPECT_TRUE(categories[0].presets[0].path.endsWith("01_A.pilkpreset"));
    EXPECT_EQ(categories[1].displayName, "Strings");
    EXPECT_EQ(presetNames(categories[1]).joinIntoString("|"), "Legato|Bare|Last");
    EXPECT_EQ(categories[2].displayName, "Empty");
    EXPECT_TRUE(categories[2].presets.empty());
    EXPECT_EQ(categories[3].displayName, "Unknown name");
    EXPECT_EQ(presetNames(categories[3]).joinIntoString("|"), "Unknown name");
    EXPECT_EQ(categories[4].displayName, "User Presets");
    EXPECT_EQ(categories[4].folderName, "User Presets");
    EXPECT_EQ(presetNames(categories[4]).joinIntoString("|"), "Mine|MyMix");

    // Before any selection the current preset is a placeholder that is not valid but still has a
    // name to show.
    const auto current = store.getCurrentPreset();
    EXPECT_FALSE(current.valid);
    EXPECT_EQ(current.name, "missing preset");
    EXPECT_EQ(store.getUserCategoryIndex(), 4);
}

// The scan runs in the plug-in's constructor: an odd entry must neither stall it nor be listed.
TEST(PresetStoreScan, LeavesOutFifosAndLinksToDevices)
{
    PresetTree tree;
    tree.addUser("Mine.pilkpreset");
    // Opening a FIFO to read blocks until something opens it for writing, so the scan would hang
    // here if it opened entries before checking what they are.
    ASSERT_EQ(::mkfifo(tree.user().getChildFile("Fifo.pilkpreset").getFullPathName().toRawUTF8(), 0600), 0);
    // The link has a preset's name but leads to a device whose data has no end; reading it to the
    // end would not return.
    ASSERT_TRUE(
        juce::File("/dev/zero").createSymbolicLink(tree.user().getChildFile("Zero.pilkpreset"), false));
    tree.addFactory("01_Master", "01_A.pilkpreset");
    ASSERT_TRUE(
        juce::File("/dev/urandom")
            .createSymbolicLink(tree.category("01_Master").getChildFile("02_Noise.pilkpreset"), false));

    const PresetStore store(tree.appData);
    const auto categories = store.getCategories();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(presetNames(categories[0]).joinIntoString("|"), "A");
    EXPECT_EQ(presetNames(categories[1]).joinIntoString("|"), "Mine");
}

// Other programs save names in other encodings: Latin-1 "Voil\xe0", a folder name cut inside a
// character. Such names never reach the framework's strings (whose conversion overruns its
// buffers on them); they are left out, and everything else is listed as usual.
TEST(PresetStoreScan, LeavesOutNamesThatAreNotUtf8)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_A.pilkpreset");
    // Names beyond ASCII that are proper UTF-8 are the counterpart: they must still be listed,
    // with their characters intact.
    tree.addFactory(juce::String::fromUTF8("03_Caf\xc3\xa9"),
                    juce::String::fromUTF8("01_Cr\xc3\xa8me.pilkpreset"));
    tree.addUser("Mine.pilkpreset");
    // Written through a raw byte path, because this name must not pass through juce::String. The
    // next file spells the same word in UTF-8 and is the one expected in the list.
    ASSERT_TRUE(PresetTree::writeRaw(PresetTree::rawPath(tree.user(), "Voil\xe0.pilkpreset")));
    ASSERT_TRUE(PresetTree::writeRaw(PresetTree::rawPath(tree.user(), "Voil\xc3\xa0.pilkpreset")));
    ASSERT_TRUE(
        PresetTree::writeRaw(PresetTree::rawPath(tree.category("01_Master"), "02_Cut\xe2\x82.pilkpreset")));
    const auto cutCategory = PresetTree::rawPath(tree.factory(), "02_Caf\xc3");
    ASSERT_TRUE(PresetTree::makeRawFolder(cutCategory));
    // This file's own name is fine, but its folder's name is cut short, so the whole category is
    // left out and three remain.
    ASSERT_TRUE(PresetTree::writeRaw(cutCategory + "/01_B.pilkpreset"));

    const PresetStore store(tree.appData);
    const auto categories = store.getCategories();
    expectConsistent(categories);
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[0].displayName, "Master");
    EXPECT_EQ(presetNames(categories[0]).joinIntoString("|"), "A");
    EXPECT_EQ(categories[1].displayName, juce::String::fromUTF8("Caf\xc3\xa9"));
    EXPECT_EQ(presetNames(categories[1]).joinIntoString("|"), juce::String::fromUTF8("Cr\xc3\xa8me"));
    EXPECT_EQ(presetNames(categories[2]).joinIntoString("|"), juce::String::fromUTF8("Mine|Voil\xc3\xa0"));
}

TEST(PresetStoreScan, WithoutFoldersListsOnlyAnEmptyUserCategory)
{
    PresetTree tree;
    const PresetStore missing(tree.appData);
    ASSERT_EQ(missing.getCategories().size(), 1u);
    EXPECT_TRUE(missing.getCategories()[0].isUser);
    EXPECT_TRUE(missing.getCategories()[0].presets.empty());

    // Files standing where the folders belong list nothing either.
    PresetTree::write(tree.factory(), {1});
    // A plain file takes the user folder's place, so the category must come from the store itself
    // and not from a folder found on disk.
    PresetTree::write(tree.user(), {1});
    const PresetStore blocked(tree.appData);
    ASSERT_EQ(blocked.getCategories().size(), 1u);
    EXPECT_TRUE(blocked.getCategories()[0].presets.empty());
}

TEST(PresetStoreLookup, FindPresetByNameIgnoresCase)
{
    PresetTree tree;
    tree.addFactory("01_Bus", "01_Glue Bus.pilkpreset");
    tree.addFactory("01_Bus", "02_Wide.pilkpreset");
    const PresetStore store(tree.appData);

    const auto found = store.findPresetByName("glue BUS", 0);
    EXPECT_TRUE(found.valid);
    EXPECT_EQ(found.name, "Glue Bus");
    EXPECT_EQ(found.index, 0);
    EXPECT_FALSE(store.getCurrentPreset().valid) << "finding selects nothing";

    // "Glue" is just the start of "Glue Bus", so the whole name has to match. Category 1 is the
    // empty user category, and -1 and 99 lie outside the list. A failed find returns an empty
    // name, unlike a failed selection by name.
    for (const auto& missing : {store.findPresetByName("Glue", 0), store.findPresetByName("Wide", 1),
                                store.findPresetByName("Wide", -1), store.findPresetByName("Wide", 99)})
    {
        EXPECT_FALSE(missing.valid);
        EXPECT_TRUE(missing.name.isEmpty());
    }

    EXPECT_TRUE(store.isValidPresetIndex(0, 1));
    EXPECT_FALSE(store.isValidPresetIndex(0, 2));
    EXPECT_FALSE(store.isValidPresetIndex(0, -1));
    EXPECT_FALSE(store.isValidPresetIndex(-1, 0));
    // Category 1 exists but is empty, so even index 0 is out of range.
    EXPECT_FALSE(store.isValidPresetIndex(1, 0));
    EXPECT_EQ(store.getPresetName(0, 1), "Wide");
    EXPECT_EQ(store.getPresetName(0, 2), "");
}

// The host state names its preset by these hashes; a changed hash function would lose every
// stored project's preset.
TEST(PresetHash, IsStringHashCodeOfCodePoints)
{
    struct Case
    {
        juce::String text;
        std::uint32_t expected;
    };
    // The hash starts at 0 and takes h * 31 + code point for each character, modulo 2^32. For
    // "abc": 97 * 31 + 98 = 3105, then 3105 * 31 + 99 = 96354. The last case shows that an
    // accented letter counts once, as 233, and not as its two UTF-8 bytes.
    const Case cases[] = {
        {"abc", 96354u},
        {"Master", 0x88F21682u}, // stored bytes 82 16 F2 88
        {"", 0u},
        {juce::String::fromUTF8("caf\xc3\xa9"), ((99u * 31 + 97) * 31 + 102) * 31 + 233},
    };
    // hashCode returns a signed int, so both sides are compared as unsigned to let values above
    // 0x7FFFFFFF be written plainly.
    for (const auto& c : cases)
        EXPECT_EQ((std::uint32_t)c.text.hashCode(), c.expected) << c.text;
}

TEST(PresetSelection, ByHashFindsThePresetNamedByTheStoredWords)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Default.pilkpreset");
    tree.addFactory("01_Master", juce::String::fromUTF8("02_caf\xc3\xa9.pilkpreset"));
    PresetStore store(tree.appData);

    // The top bit is set, so this becomes a negative int with the same 32 bits, which is what
    // hashCode returns for "Master".
    const int masterHash = (int)0x88F21682u; // as read back from the bytes 82 16 F2 88
    // The value that the hash test above works out for the accented name: 98248 * 31 + 233.
    const int cafeHash = 3045921;
    ASSERT_TRUE(store.selectPresetByHash(masterHash, cafeHash));
    EXPECT_EQ(store.getCurrentPreset().index, 1);
    EXPECT_TRUE(store.getCurrentPreset().valid);

    EXPECT_FALSE(store.selectPresetByHash(masterHash, 0));
    EXPECT_TRUE(store.getCurrentPreset().valid) << "a failed match leaves the current preset";
    EXPECT_EQ(store.getCurrentPreset().index, 1);

    // Invalidating clears the valid flag but keeps the name and index, so the lost preset can
    // still be named.
    store.invalidateCurrentPreset();
    const auto current = store.getCurrentPreset();
    EXPECT_FALSE(current.valid);
    EXPECT_EQ(current.name, juce::String::fromUTF8("caf\xc3\xa9"));
    EXPECT_EQ(current.index, 1);
}

TEST(PresetSelection, SearchesEveryCategoryOfTheSameName)
{
    PresetTree tree;
    tree.addFactory("01_Drums", "01_A.pilkpreset");
    tree.addFactory("02_Drums", "01_B.pilkpreset");
    PresetStore store(tree.appData);

    // Both folders display as "Drums" and B is in the second, so the search must go on after the
    // first matching category has no such preset.
    ASSERT_TRUE(store.selectPresetByHash(juce::String("Drums").hashCode(), juce::String("B").hashCode()));
    EXPECT_EQ(store.getCurrentPreset().category, 1);

    // Moves the selection back to category 0; otherwise the check after selectPresetByName would
    // pass even if that call changed nothing.
    ASSERT_TRUE(store.selectPreset(0, 0));
    ASSERT_TRUE(store.selectPresetByName("Drums", "B"));
    EXPECT_EQ(store.getCurrentPreset().category, 1);
    EXPECT_EQ(store.getCurrentPreset().index, 0);
}

TEST(PresetSelection, ByNameIsExactAndAFailureKeepsTheAskedName)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Default.pilkpreset");
    PresetStore store(tree.appData);

    ASSERT_TRUE(store.selectPresetByName("Master", "Default"));
    EXPECT_TRUE(store.getCurrentPreset().valid);

    // Case matters here, unlike in findPresetByName. A failure also replaces the current preset's
    // name and marks it not valid, where a failed selectPresetByHash leaves it untouched.
    EXPECT_FALSE(store.selectPresetByName("Master", "default"));
    const auto current = store.getCurrentPreset();
    EXPECT_FALSE(current.valid);
    EXPECT_EQ(current.name, "default");
    EXPECT_FALSE(store.selectPresetByName("master", "Default"));
}

TEST(PresetSelection, PositionsOutsideTheListsSelectNothing)
{
    PresetTree tree;
    tree.addFactory("01_One", "01_A.pilkpreset");
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 0));

    // Category 0 holds one preset and category 1 is the empty user category, so these cover both
    // sides of each range and a category without presets.
    for (const auto& [c, i] : {std::pair{0, -1}, {-1, 0}, {0, 1}, {2, 0}, {1, 0}})
    {
        EXPECT_FALSE(store.selectPreset(c, i)) << c << "," << i;
        EXPECT_EQ(store.getCurrentPreset().category, 0);
        EXPECT_TRUE(store.getCurrentPreset().valid);
    }
}

TEST(PresetSelection, ExternalFileNameMakesTheCurrentPresetNotValid)
{
    PresetTree tree;
    tree.addFactory("01_One", "01_A.pilkpreset");
    tree.addFactory("01_One", "02_B.pilkpreset");
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 1));

    // The extension is removed but the "01_" prefix stays, unlike in scanned factory names. The
    // index still points at B, though the record no longer describes it.
    store.setExternalPresetName("01_Mine.pilkpreset");
    const auto current = store.getCurrentPreset();
    EXPECT_FALSE(current.valid);
    EXPECT_EQ(current.name, "01_Mine");
    EXPECT_EQ(current.index, 1);
}

// The record returned for a refused step. Its index and category are both 0, the same as the first
// preset's position, so callers must test valid before using them.
void expectError(const PresetInfo& info)
{
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(info.name, "error");
    EXPECT_EQ(info.index, 0);
    EXPECT_EQ(info.category, 0);
    EXPECT_TRUE(info.path.isEmpty());
}

// Categories One [A, B], Empty [], Three [C], then the user category.
class PresetNavigation : public testing::Test
{
protected:
    // Runs afresh for each test and builds no store, so that a test can add user presets before
    // the store scans the tree.
    PresetNavigation()
    {
        tree.addFactory("01_One", "01_A.pilkpreset");
        tree.addFactory("01_One", "02_B.pilkpreset");
        tree.addEmptyCategory("02_Empty");
        tree.addFactory("03_Three", "01_C.pilkpreset");
    }

    PresetTree tree;
};

TEST_F(PresetNavigation, StepsWithinAndAcrossCategories)
{
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 0));

    EXPECT_TRUE(store.hasNextPreset());
    EXPECT_EQ(store.selectNextPreset().name, "B");

    // Before an empty category in the middle: there is a next preset, but the step lands
    // nowhere and the current preset stays.
    EXPECT_TRUE(store.hasNextPreset());
    // The step from (0, 1) aims at (1, 0), which does not exist. The result is the unchanged
    // current preset, still valid, and not the error record, so a valid result does not prove that
    // the selection moved.
    const auto stuck = store.selectNextPreset();
    EXPECT_TRUE(stuck.valid);
    EXPECT_EQ(stuck.name, "B");

    ASSERT_TRUE(store.selectPreset(2, 0));
    const auto back = store.selectPreviousPreset();
    EXPECT_EQ(back.name, "C") << "stepping back into the empty category selects nothing";

    ASSERT_TRUE(store.selectPreset(0, 1));
    EXPECT_EQ(store.selectPreviousPreset().name, "A");
    // A is the first preset of the first category, so there is nowhere to go: the caller gets the
    // error record while A stays current.
    expectError(store.selectPreviousPreset());
    EXPECT_EQ(store.getCurrentPreset().name, "A");
}

TEST_F(PresetNavigation, AnEmptyUserCategoryEndsTheWalk)
{
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(2, 0));
    // From C the next category is the last one and is empty, which counts as the end. An empty
    // category in the middle, as after B, still reports a next preset.
    EXPECT_FALSE(store.hasNextPreset());
    expectError(store.selectNextPreset());
    EXPECT_EQ(store.getCurrentPreset().name, "C");
}

TEST_F(PresetNavigation, TheLastFactoryPresetLeadsToTheFirstUserPresetAndBack)
{
    tree.addUser("Mine.pilkpreset");
    tree.addUser("Other.pilkpreset");
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(2, 0));

    EXPECT_TRUE(store.hasNextPreset());
    const auto user = store.selectNextPreset();
    EXPECT_EQ(user.name, "Mine");
    EXPECT_TRUE(user.isUser);
    EXPECT_EQ(store.selectPreviousPreset().name, "C");

    // The three factory categories take positions 0 to 2, so the user category is 3 and index 1 is
    // "Other".
    ASSERT_TRUE(store.selectPreset(3, 1));
    EXPECT_FALSE(store.hasNextPreset()) << "the last preset of the last category";
    expectError(store.selectNextPreset());
}

TEST_F(PresetNavigation, NothingStepsFromAPresetThatIsNotValid)
{
    PresetStore store(tree.appData);
    // B has A before it and a next preset reported after it, so the refusals below come from the
    // cleared valid flag and not from the position.
    ASSERT_TRUE(store.selectPreset(0, 1));
    store.invalidateCurrentPreset();
    EXPECT_FALSE(store.hasNextPreset());
    expectError(store.selectNextPreset());
    expectError(store.selectPreviousPreset());
}
} // namespace
