/*
 * Checks how presets are recognised, loaded, saved, listed again and deleted, with real files in a
 * folder tree set up for the test. The usual order is fixed: files are put in the tree first, then
 * a PresetStore is built over it, because the store lists what it finds at that moment and a file
 * added later stays unknown until a re-read. Presets are then addressed by category and index, and
 * the current preset is carried as a value holding its path, shown name and a valid flag. Most
 * checks compare whole files byte for byte, and after a refusal they also look at the caller's
 * block, the folder and the current preset.
 */
#include "PresetStore.h"
#include "PresetTree.h"

#include <gtest/gtest.h>

namespace
{
using namespace presettest;

// Four words of four bytes: maker, product, version and total size. The size word is stored lowest
// byte first, so 0x4C is 76: these 16 bytes plus the 60 of payload(). The constant therefore fits
// only in front of a 60-byte body.
const Bytes headerBytes = {0x65, 0x74, 0x73, 0x4F, 0x6B, 0x6C, 0x69, 0x70,
                           0x00, 0x00, 0x00, 0x01, 0x4C, 0x00, 0x00, 0x00};

// The same rule decides for imported bytes, for files met by the scan and for loading.
TEST(PresetAcceptance, TableOfByteStrings)
{
    // One byte over the bare size. Without a header there is no size word to check, so 60 bytes
    // pass and 61 do not.
    auto longBare = payload();
    longBare.push_back(0);
    // A payload far from 60 bytes, to show that a headed preset is measured by its own size word:
    // 16 + 4 = 20 is accepted.
    const Bytes fourBytes = {1, 2, 3, 4};

    struct Case
    {
        const char* what;
        Bytes data;
        bool accepted;
        Bytes expectedPayload;
    };
    // The size word must equal the number of bytes handed in. For a 76-byte input, 75 and 77 both
    // fail, so neither trailing bytes nor a short file gets through. "Header only" has a truthful
    // size of 16 and is still refused, because nothing is left as payload. The version word is not
    // compared.
    const Case cases[] = {
        {"bare 60 bytes", payload(), true, payload()},
        {"bare 61 bytes", longBare, false, {}},
        {"header and 60 bytes", presetFile(), true, payload()},
        {"any version word", withHeader(payload(), productWord, 76, 0xdeadbeef), true, payload()},
        {"wrong product code", withHeader(payload(), 0x70696C6C, 76), false, {}},
        {"size word too small", withHeader(payload(), productWord, 75), false, {}},
        {"size word too large", withHeader(payload(), productWord, 77), false, {}},
        {"total size 20, 4 payload bytes", withHeader(fourBytes, productWord, 20), true, fourBytes},
        {"header only", withHeader({}, productWord, 16), false, {}},
        {"3 bytes", {0x65, 0x74, 0x73}, false, {}},
        {"empty", {}, false, {}},
    };

    PresetTree tree;
    // Built before the candidate file exists: isValidPresetFile judges the path it is given and
    // does not need the file to be listed.
    const PresetStore store(tree.appData);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto parsed = PresetStore::parsePresetData(c.data.data(), (int)c.data.size());
        // A failed ASSERT leaves the whole test, not just this round, so the later cases would not
        // run. Null is the right answer for a refused case, hence the check before the payload is
        // read.
        ASSERT_EQ(parsed != nullptr, c.accepted);
        if (parsed != nullptr)
        {
            EXPECT_EQ(bytesOf(*parsed), c.expectedPayload);
        }

        // The same bytes now come from disk. Both routes are held to the one accepted flag, so a
        // rule changed in only one of them shows up here.
        const auto file = PresetTree::write(tree.appData.getChildFile("candidate.pilkpreset"), c.data);
        EXPECT_EQ(store.isValidPresetFile(file.getFullPathName()), c.accepted);
    }
    EXPECT_FALSE(store.isValidPresetFile(tree.appData.getChildFile("missing.pilkpreset").getFullPathName()));
}

TEST(PresetAcceptance, ParsingCopiesTheCallersBytes)
{
    auto data = presetFile(0.75f);
    // Taken before the parse, so that the comparison below notices any change to the caller's
    // buffer.
    const auto copy = data;
    const auto parsed = PresetStore::parsePresetData(data.data(), (int)data.size());
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(data, copy);
    // A null pointer is refused even with a plausible length, and a negative length even with a
    // good pointer. Turned into an unsigned size, -1 would be a huge count.
    EXPECT_EQ(PresetStore::parsePresetData(nullptr, 60), nullptr);
    EXPECT_EQ(PresetStore::parsePresetData(data.data(), -1), nullptr);
}

TEST(PresetHeader, PrefixesMakerProductVersionAndTotalSize)
{
    const auto body = payload(0.3f);
    juce::MemoryBlock block(body.data(), body.size());
    // Works in place: the block grows from 60 to 76 bytes and the old content moves behind the
    // header.
    PresetStore::addPresetHeader(block);

    auto expected = headerBytes;
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(bytesOf(block), expected);
}

TEST(PresetLoad, GivesThePayloadOfTheListedFile)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Headed.pilkpreset", presetFile(0.1f));
    tree.addFactory("01_Master", "02_Bare.pilkpreset", payload(0.2f));
    const auto doomed = tree.addFactory("01_Master", "03_Gone.pilkpreset");
    const PresetStore store(tree.appData);
    // Deleted only after the store has listed it. Index 2 thus still names an entry and the
    // failure comes from reading the file, whereas index 3 and category -1 below fail because
    // there is no such entry.
    doomed.deleteFile();

    const auto headed = store.loadPresetData(0, 0);
    ASSERT_NE(headed, nullptr);
    EXPECT_EQ(bytesOf(*headed), payload(0.1f));
    const auto bare = store.loadPresetData(0, 1);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bytesOf(*bare), payload(0.2f));

    EXPECT_EQ(store.loadPresetData(0, 2), nullptr) << "its file went away";
    EXPECT_EQ(store.loadPresetData(0, 3), nullptr);
    EXPECT_EQ(store.loadPresetData(-1, 0), nullptr);
    // readPresetFile keeps the header, so this gives all 76 bytes where loadPresetData gave the 60
    // behind it.
    const auto whole = store.readPresetFile(0, 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(bytesOf(*whole), presetFile(0.1f));
}

// A bare 60-byte state, as the caller of a save holds it. A successful save puts the header into
// that same block, so each save that should succeed starts from a new one; a block whose save was
// refused can be used again.
juce::MemoryBlock stateBlock(float first)
{
    const auto body = payload(first);
    return juce::MemoryBlock(body.data(), body.size());
}

TEST(PresetSave, WritesAHeadedFileAndMakesItCurrent)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Default.pilkpreset");
    PresetStore store(tree.appData);
    // Asked for and not assumed: the user category comes after the factory ones, so it is 1 here
    // and 0 in the tests whose tree has no factory presets.
    const int user = store.getUserCategoryIndex();

    auto state = stateBlock(0.4f);
    ASSERT_TRUE(store.saveUserPreset(state, "Glue", user));

    const auto file = tree.user().getChildFile("Glue.pilkpreset");
    auto expected = headerBytes;
    const auto body = payload(0.4f);
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(bytesOf(file), expected);
    EXPECT_EQ(bytesOf(state), expected) << "the header is added to the caller's block";

    const auto current = store.getCurrentPreset();
    EXPECT_TRUE(current.valid);
    EXPECT_TRUE(current.isUser);
    EXPECT_EQ(current.name, "Glue");
    EXPECT_EQ(current.category, user);
    EXPECT_EQ(current.path, file.getFullPathName());

    // Loading through the index of the current preset shows that the list was renewed by the save
    // and that the index points at the new entry.
    const auto loaded = store.loadPresetData(user, current.index);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(bytesOf(*loaded), body);
}

TEST(PresetSave, OverwritingAnExistingNameReplacesItsFileAndMakesItCurrent)
{
    PresetTree tree;
    tree.addUser("Alpha.pilkpreset", presetFile(0.1f));
    tree.addUser("Glue Bus.pilkpreset", presetFile(0.2f));
    PresetStore store(tree.appData);
    // Alpha is made current first, so that index 1 below can only be the work of the save.
    ASSERT_TRUE(store.selectPreset(0, 0));

    auto state = stateBlock(0.9f);
    // Without a fourth argument the save replaces a preset of the same name.
    ASSERT_TRUE(store.saveUserPreset(state, "Glue Bus", 0));
    EXPECT_EQ(store.getCurrentPreset().index, 1);
    EXPECT_EQ(firstValue(*store.loadPresetData(0, 1)), 0.9f);

    // A name that differs only in case is the same preset: its file is replaced, no twin.
    auto again = stateBlock(0.6f);
    ASSERT_TRUE(store.saveUserPreset(again, "glue bus", 0));
    const auto current = store.getCurrentPreset();
    EXPECT_EQ(current.name, "Glue Bus");
    EXPECT_EQ(firstValue(*store.loadPresetData(0, current.index)), 0.6f);
    EXPECT_EQ(store.getCategories()[0].presets.size(), 2u);
    EXPECT_EQ(tree.user().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 2);
}

TEST(PresetSave, NamesThatCannotBeStoredAsTheyStand)
{
    PresetTree tree;
    tree.addFactory("01_Master", "01_Default.pilkpreset");
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 0));
    const int user = store.getUserCategoryIndex();

    // Names with separators, both relative and absolute. Joined to the folder path they could lead
    // to a file outside the user folder, so they are refused before anything is created.
    for (const char* name : {"a/b", "a\\b", "/tmp/escape", "../escape", "..\\escape"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PresetStore::isSavableName(name));
        auto state = stateBlock(0.5f);
        EXPECT_FALSE(store.saveUserPreset(state, name, user));
        EXPECT_EQ(state.getSize(), 60u) << "a refused save leaves the block alone";
    }
    // The user folder is made only by a save that goes ahead, so after these refusals it must
    // still be absent. The single child counted next is the folder that addFactory made.
    EXPECT_FALSE(tree.user().exists());
    EXPECT_EQ(tree.appData.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);

    // Only the user category takes saves.
    auto state = stateBlock(0.5f);
    EXPECT_FALSE(store.saveUserPreset(state, "Factory", 0));
    // One past the last category, so there is nothing to save into.
    EXPECT_FALSE(store.saveUserPreset(state, "Nowhere", user + 1));
    EXPECT_EQ(state.getSize(), 60u);
}

TEST(PresetSave, AFileInPlaceOfTheUserFolderBlocksTheSave)
{
    PresetTree tree;
    // A plain file takes the name the folder needs. The save may neither replace it nor write
    // beside it, which is why its one byte and the count of entries are checked afterwards.
    PresetTree::write(tree.user(), {7});
    PresetStore store(tree.appData);

    auto state = stateBlock(0.5f);
    // The message goes to standard output, so capture has to start before the save and be ended
    // right after it. Each start needs its matching GetCapturedStdout before another capture can
    // begin.
    testing::internal::CaptureStdout();
    const bool saved = store.saveUserPreset(state, "Glue", 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid path (pathname is file)\n");

    EXPECT_FALSE(saved);
    EXPECT_EQ(bytesOf(tree.user()), (Bytes{7}));
    EXPECT_EQ(tree.base().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    // The user category is listed even when it has no presets and no folder.
    EXPECT_TRUE(store.getCategories()[0].presets.empty());
    EXPECT_FALSE(store.getCurrentPreset().valid);
}

TEST(PresetSave, AFailedWriteKeepsThePreviousFileAndReportsFailure)
{
    PresetTree tree;
    const auto file = tree.addUser("Glue.pilkpreset", presetFile(0.1f));
    PresetStore store(tree.appData);

    // Starts as true, so that only a failure reported by the save can satisfy the check below.
    bool result = true;
    {
        // The headed preset needs 76 bytes, so a limit of 40 stops the write partway. The limit
        // lasts to the end of this block and is lifted before the results are examined.
        const FileSizeLimit limit(40);
        auto state = stateBlock(0.9f);
        result = store.saveUserPreset(state, "Glue", 0);
    }

    EXPECT_FALSE(result);
    // The old 76 bytes are still whole, so the new content cannot have been written straight into
    // this file. The count of one also rules out a leftover temporary file.
    EXPECT_EQ(bytesOf(file), presetFile(0.1f));
    EXPECT_EQ(tree.user().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    // Nothing was selected before, and a failed save must not make its target current.
    EXPECT_FALSE(store.getCurrentPreset().valid);
    EXPECT_EQ(store.getPresetName(0, 0), "Glue");
}

// Shown names of the user category in list order. It takes the last category, so it works with and
// without factory presets in front.
juce::StringArray userNames(const PresetStore& store)
{
    const auto categories = store.getCategories();
    juce::StringArray names;
    for (const auto& p : categories.back().presets)
        names.add(p.name);
    return names;
}

// Save as goes by the name the preset will be shown under: the typed name's dots dropped,
// letter case ignored. Where two presets show alike, the one whose file is the typed name is
// the one.
TEST(PresetSave, SaveAsFindsThePresetShownUnderTheTypedName)
{
    PresetTree tree;
    // Needs a file system that tells letter case apart: "Glue" and "glue" have to be two files.
    for (const char* file : {"ab.pilkpreset", "Glue.pilkpreset", "glue.pilkpreset", "Vocal 2.0.pilkpreset"})
        tree.addUser(file);
    const PresetStore store(tree.appData);

    const struct
    {
        const char* typed;
        const char* file; // null: none
    } cases[] = {
        {"ab", "ab.pilkpreset"},
        {"a.b", "ab.pilkpreset"},
        {"AB.", "ab.pilkpreset"},
        {"glue", "glue.pilkpreset"},
        {"Glue", "Glue.pilkpreset"},
        {"GLUE", "Glue.pilkpreset"},
        {"Vocal 20", "Vocal 2.0.pilkpreset"},
        {"Vocal 2.0", "Vocal 2.0.pilkpreset"},
        {"abc", nullptr},
        {"a b", nullptr},
        {"..", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        const auto found = store.findPresetForSave(c.typed, 0);
        EXPECT_EQ(found.valid, c.file != nullptr);
        if (c.file != nullptr)
        {
            EXPECT_EQ(juce::File(found.path).getFileName(), c.file);
        }
    }
    // The tree has only the user category, number 0.
    EXPECT_FALSE(store.findPresetForSave("ab", 1).valid) << "no such category";
}

// Typed "Lead v2.1", the file is "Lead v2.1.pilkpreset" and the preset shows as "Lead v21":
// it is that file that becomes current, so the next Save goes there and not into whatever was
// current before. A name shown like a listed preset replaces it only when asked, and then in
// that preset's own file: one Save as never leaves two presets of one name.
TEST(PresetSave, ADottedNameIsMadeCurrentByItsFileAndReplacesOnlyWhenAsked)
{
    PresetTree tree;
    const auto base = tree.addUser("Base.pilkpreset", presetFile(0.1f));
    const auto ab = tree.addUser("ab.pilkpreset", presetFile(0.2f));
    PresetStore store(tree.appData);
    // Index 1 is Base, because "ab" sorts before it when case is ignored.
    ASSERT_TRUE(store.selectPreset(0, 1));
    ASSERT_EQ(store.getCurrentPreset().name, "Base");

    auto state = stateBlock(0.5f);
    // The last argument says whether a preset shown alike may be replaced. None is shown as "Lead
    // v21" yet, so false does not stop this save.
    ASSERT_TRUE(store.saveUserPreset(state, "Lead v2.1", 0, false));
    const auto lead = tree.user().getChildFile("Lead v2.1.pilkpreset");
    EXPECT_EQ(bytesOf(lead), presetFile(0.5f));
    EXPECT_EQ(store.getCurrentPreset().path, lead.getFullPathName());
    EXPECT_EQ(store.getCurrentPreset().name, "Lead v21");
    EXPECT_TRUE(store.getCurrentPreset().valid);
    EXPECT_EQ(bytesOf(base), presetFile(0.1f));

    // With dots dropped and case ignored, all three become "Lead v21": the same file name again,
    // the shown name typed in lower case, and a dot in another place.
    for (const char* alike : {"Lead v2.1", "lead v21", "Le.ad v2.1"})
    {
        SCOPED_TRACE(alike);
        auto again = stateBlock(0.6f);
        const auto result = store.saveUserPreset(again, alike, 0, false);
        EXPECT_TRUE(result.failed());
        EXPECT_EQ(result.getErrorMessage(), "A preset named Lead v21 exists already");
        // The refused block still has no header, so the caller can ask the user and save the same
        // block again with replacing allowed.
        EXPECT_EQ(bytesOf(again), payload(0.6f));
        EXPECT_EQ(bytesOf(lead), presetFile(0.5f));
        EXPECT_EQ(store.getCurrentPreset().path, lead.getFullPathName());
    }

    auto asked = stateBlock(0.7f);
    // "a.b" is shown as "ab", so the bytes go into ab.pilkpreset and no a.b.pilkpreset appears
    // beside it.
    ASSERT_TRUE(store.saveUserPreset(asked, "a.b", 0, true));
    EXPECT_EQ(bytesOf(ab), presetFile(0.7f));
    EXPECT_FALSE(tree.user().getChildFile("a.b.pilkpreset").exists());
    EXPECT_EQ(userNames(store).joinIntoString("|"), "ab|Base|Lead v21");
    EXPECT_EQ(store.getCurrentPreset().path, ab.getFullPathName());
}

// Save goes into the current preset's own file, not to the first preset of a similar name.
TEST(PresetSave, SaveWritesThePresetsOwnFileWhicheverOtherShowsTheSameName)
{
    PresetTree tree;
    // Written in the order in which the store lists them, since the loop below uses one number
    // both as list index and as position in this array. The next check guards that order.
    const juce::File files[] = {
        tree.addUser("a.b.pilkpreset", presetFile(0.1f)), tree.addUser("ab.pilkpreset", presetFile(0.2f)),
        tree.addUser("Glue.pilkpreset", presetFile(0.3f)), tree.addUser("glue.pilkpreset", presetFile(0.4f))};
    PresetStore store(tree.appData);
    ASSERT_EQ(userNames(store).joinIntoString("|"), "ab|ab|Glue|glue");

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_TRUE(store.selectPreset(0, i));
        auto state = stateBlock(0.6f + 0.1f * (float)i);
        // savePresetFile is given the preset and not a name, so the path decides where the bytes
        // go. A search by the name "ab" could not tell the first two apart.
        ASSERT_TRUE(store.savePresetFile(state, store.getCurrentPreset()));
        // Files up to i hold their new value, the later ones their first. With i = 1 that is 0.6
        // and 0.7, then still 0.3 and 0.4, so a save that landed in a neighbour would show at
        // once.
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(bytesOf(files[j]), presetFile(j <= i ? 0.6f + 0.1f * (float)j : 0.1f * (float)(j + 1)))
                << j;
        EXPECT_EQ(store.getCurrentPreset().path, files[i].getFullPathName());
    }

    // Only a listed user preset is saved over.
    tree.addFactory("01_Master", "01_Default.pilkpreset");
    // A second store is needed because the first was built before the factory preset existed.
    // Categories shift with it: factory is 0 and user is 1.
    PresetStore withFactory(tree.appData);
    ASSERT_TRUE(withFactory.selectPreset(0, 0));
    auto state = stateBlock(0.5f);
    EXPECT_TRUE(withFactory.savePresetFile(state, withFactory.getCurrentPreset()).failed());
    ASSERT_TRUE(withFactory.selectPreset(1, 0));
    auto gone = withFactory.getCurrentPreset();
    // Category and index still point at a listed preset and only the path differs. The refusal
    // therefore has to come from the path not being that of a listed preset.
    gone.path = tree.user().getChildFile("elsewhere.pilkpreset").getFullPathName();
    EXPECT_TRUE(withFactory.savePresetFile(state, gone).failed());
    EXPECT_FALSE(tree.user().getChildFile("elsewhere.pilkpreset").exists());
    // One block served both refused saves and still has no header.
    EXPECT_EQ(bytesOf(state), payload(0.5f));
}

// The temporary file beside the preset has a short name of its own, so the longest name the
// file system takes for the preset saves: 244 bytes and ".pilkpreset" make 255.
TEST(PresetSave, NamesUpToTheFileSystemsLimitSave)
{
    PresetTree tree;
    PresetStore store(tree.appData);
    // The extension takes 11 bytes, so 230 gives a file name of 241 and 244 gives exactly 255. A
    // temporary name made by adding 15 or more characters to the preset's own would already fail
    // at 230.
    for (const int bytes : {230, 244})
    {
        SCOPED_TRACE(bytes);
        // The letter takes one byte in UTF-8, so the repeat count is also the length in bytes.
        const auto name = juce::String::repeatedString("n", bytes);
        auto state = stateBlock(0.5f);
        ASSERT_TRUE(store.saveUserPreset(state, name, 0));
        EXPECT_EQ(bytesOf(tree.user().getChildFile(name + ".pilkpreset")), presetFile(0.5f));
        EXPECT_EQ(store.getCurrentPreset().name, name);
    }
    EXPECT_EQ(PresetTree::rawNames(tree.user()).size(), 2u) << "no temporary file is left";
}

// Whatever stops a save, the reason comes back, and nothing looks saved: the caller's block,
// the files and the current preset are as they were.
TEST(PresetSave, AFailedSaveSaysWhyAndLeavesTheBlockTheFilesAndTheCurrentPresetAlone)
{
    struct Case
    {
        const char* what;
        juce::String name; // empty: Save over the current preset
        bool fullDisk;
        juce::String reason;
    };
    // The first three reasons are the system's own texts for its errors, the last three are worded
    // by the program. 245 bytes and the extension make 256, one over the limit. In the fourth case
    // 0xE0 announces a three-byte character but a space follows, so the name is not valid UTF-8.
    const Case cases[] = {
        {"a full disk, Save", {}, true, "File too large"},
        {"a full disk, Save as", "New", true, "File too large"},
        {"a file name over 255 bytes", juce::String::repeatedString("n", 245), false, "File name too long"},
        {"a name that is not UTF-8", juce::String(juce::CharPointer_UTF8("Voil\xe0 vu")), false,
         "The name is not valid text"},
        {"a name with a slash", "a/b", false, "A name cannot hold \"/\" or \"\\\""},
        {"a name of dots", "..", false, "The name has nothing to show but dots"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PresetTree tree;
        const auto keep = tree.addUser("Keep.pilkpreset", presetFile(0.1f));
        PresetStore store(tree.appData);
        ASSERT_TRUE(store.selectPreset(0, 0));
        // Kept for two uses: it is the preset that Save is given when the case has no name, and
        // the state the current preset is compared with afterwards.
        const auto before = store.getCurrentPreset();

        auto state = stateBlock(0.9f);
        juce::Result result = juce::Result::ok();
        {
            // Held by a pointer because only some cases want the limit, while it has to outlive
            // the if and end with this block, before the files are read back.
            std::unique_ptr<FileSizeLimit> limit;
            if (c.fullDisk)
                limit = std::make_unique<FileSizeLimit>(40);
            result = c.name.isEmpty() ? store.savePresetFile(state, before)
                                      : store.saveUserPreset(state, c.name, 0);
        }
        EXPECT_TRUE(result.failed());
        EXPECT_EQ(result.getErrorMessage(), c.reason);
        EXPECT_EQ(bytesOf(state), payload(0.9f));
        EXPECT_EQ(bytesOf(keep), presetFile(0.1f));
        // Compares the complete list of names, so a new preset, a leftover temporary file or a
        // lost Keep.pilkpreset would each fail it.
        EXPECT_EQ(PresetTree::rawNames(tree.user()), std::vector<std::string>{"Keep.pilkpreset"});
        const auto after = store.getCurrentPreset();
        EXPECT_TRUE(after.valid);
        EXPECT_EQ(after.path, before.path);
    }
}

// No folder to save into: the save says why and creates nothing anywhere.
TEST(PresetSave, WithoutAUsableUserFolderSavingSaysWhy)
{
    struct Case
    {
        // Each case sets one of the three flags, so its expected reason has a single cause.
        const char* what;
        bool userPresetsIsAFile, configIsAFile, noHome;
        const char* reason;
    };
    const Case cases[] = {
        {"\"User Presets\" is a file", true, false, false, "Not a directory"},
        {"the per-user folder (~/.config) is a file", false, true, false, "Not a directory"},
        {"no home to put it in", false, false, true, PresetFolders::noUserFolderReason},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Two separate trees: factory presets come from the first and user presets belong under
        // the second. A save that went to the wrong one can be seen.
        PresetTree shared, personal;
        shared.addFactory("01_Master", "01_Default.pilkpreset");
        const auto config = personal.appData.getChildFile(".config");
        if (c.configIsAFile)
            PresetTree::write(config, {7});
        else
            config.createDirectory();
        // The path below the per-user folder at which the store expects its user presets.
        if (c.userPresetsIsAFile)
            PresetTree::write(config.getChildFile("Ostermyle/Pilkator/User Presets"), {7});
        const auto before = PresetTree::rawNames(config);

        // An empty File stands for having no home. The save must then report the reason and not
        // fall back to the shared folder, which is checked below by its only child still being
        // "Factory Presets".
        PresetStore store(shared.appData, c.noHome ? juce::File() : config);
        ASSERT_TRUE(store.selectPreset(0, 0));
        auto state = stateBlock(0.5f);
        // Captured only to keep the output quiet; the text is dropped, and the reason is taken
        // from the result.
        testing::internal::CaptureStdout();
        const auto result = store.saveUserPreset(state, "Mine", store.getUserCategoryIndex());
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(result.failed());
        EXPECT_EQ(result.getErrorMessage(), c.reason);
        EXPECT_EQ(PresetTree::rawNames(config), before);
        EXPECT_EQ(PresetTree::rawNames(shared.base()), std::vector<std::string>{"Factory Presets"});
        EXPECT_EQ(store.getCurrentPreset().name, "Default");
        EXPECT_TRUE(store.getCurrentPreset().valid);
    }
}

// Another instance (or program) saves into the same folder: a re-read lists its preset, and a
// current preset keeps its own file, even when the newcomer shows the same name.
TEST(PresetRescan, TheCurrentPresetFollowsItsFileWhenOthersSaveBesideIt)
{
    PresetTree tree;
    const auto mine = tree.addUser("a.b.pilkpreset", presetFile(0.1f));
    PresetStore store(tree.appData);
    // Each store keeps its own list of the same folder, so what one saves stays unknown to the
    // other until that one re-reads.
    PresetStore other(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 0));

    auto state = stateBlock(0.2f);
    ASSERT_TRUE(other.saveUserPreset(state, "Vox", 0));
    // Shown as "ab", just like the current preset, so following by name could pick the wrong file.
    tree.addUser("ab.pilkpreset", presetFile(0.3f));
    // Sorts to the front and pushes the current preset from index 0 to 1, so following by index
    // would fail too.
    tree.addUser("0.pilkpreset", presetFile(0.4f));
    EXPECT_EQ(userNames(store).joinIntoString("|"), "ab") << "nothing is read before it is asked";

    store.rescanUserCategory();
    EXPECT_EQ(userNames(store).joinIntoString("|"), "0|ab|ab|Vox");
    const auto current = store.getCurrentPreset();
    EXPECT_TRUE(current.valid);
    EXPECT_EQ(current.index, 1);
    EXPECT_EQ(current.path, mine.getFullPathName());

    // The other preset shown as "ab" is still there, yet it does not take over: the current preset
    // turns invalid and keeps its last name.
    ASSERT_TRUE(mine.deleteFile());
    store.rescanUserCategory();
    EXPECT_FALSE(store.getCurrentPreset().valid);
    EXPECT_EQ(store.getCurrentPreset().name, "ab");
}

// User presets A, B, C.
class PresetDelete : public testing::Test
{
protected:
    // Only the files are made here. Each test builds its own store, after any further changes to
    // the tree, because the store lists the folder when it is built.
    PresetDelete()
    {
        for (const char* name : {"A", "B", "C"})
            tree.addUser(juce::String(name) + ".pilkpreset");
    }

    PresetTree tree;
};

TEST_F(PresetDelete, TheCurrentPresetBecomesNotValidAndKeepsItsName)
{
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 1));

    ASSERT_TRUE(store.deleteUserPreset(0, 1));
    EXPECT_FALSE(tree.user().getChildFile("B.pilkpreset").exists());
    const auto current = store.getCurrentPreset();
    EXPECT_FALSE(current.valid);
    EXPECT_EQ(current.name, "B");
    EXPECT_EQ(store.getCategories()[0].presets.size(), 2u);
}

TEST_F(PresetDelete, LaterPresetsMoveUpAndTheCurrentOneFollowsItsName)
{
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 2));

    // Deleting A moves B to 0 and C to 1. The stored index of each entry is renumbered, and the
    // current preset goes from 2 to 1 with its file.
    ASSERT_TRUE(store.deleteUserPreset(0, 0));
    const auto categories = store.getCategories();
    EXPECT_EQ(presettest::bytesOf(juce::File(categories[0].presets[0].path)), presetFile());
    EXPECT_EQ(categories[0].presets[0].name, "B");
    EXPECT_EQ(categories[0].presets[1].index, 1);
    const auto current = store.getCurrentPreset();
    EXPECT_TRUE(current.valid);
    EXPECT_EQ(current.name, "C");
    EXPECT_EQ(current.index, 1);
}

TEST_F(PresetDelete, AFileAlreadyGoneCountsAsDeleted)
{
    PresetStore store(tree.appData);
    // Removed behind the store's back, so A is still listed at index 0 when the delete is asked
    // for. The goal is already reached, so the delete succeeds and the entry goes.
    tree.user().getChildFile("A.pilkpreset").deleteFile();

    ASSERT_TRUE(store.deleteUserPreset(0, 0));
    EXPECT_EQ(store.getPresetName(0, 0), "B");
    EXPECT_EQ(store.getCategories()[0].presets.size(), 2u);

    // Even with the whole folder gone, the deleted preset leaves the list.
    tree.user().deleteRecursively();
    // Deletes B, now first in the list. C leaves as well, since the re-read no longer finds a
    // folder.
    ASSERT_TRUE(store.deleteUserPreset(0, 0));
    EXPECT_TRUE(store.getCategories()[0].presets.empty());
}

TEST_F(PresetDelete, ACurrentPresetWhoseFileVanishedIsNoLongerValidAfterTheReRead)
{
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 2));
    // C is current and goes without the store knowing. Deleting A makes the store read the folder
    // again, and only then is the loss noticed.
    tree.user().getChildFile("C.pilkpreset").deleteFile();

    ASSERT_TRUE(store.deleteUserPreset(0, 0));
    EXPECT_FALSE(store.getCurrentPreset().valid);
    EXPECT_EQ(store.getCurrentPreset().name, "C");
}

// The file cannot go (here a folder took its place): the preset stays listed and current, so
// that its row, Save and the host's state still name it, and the reason comes back.
TEST_F(PresetDelete, AFailedDeleteSaysWhyAndKeepsTheCurrentPreset)
{
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 1));
    const auto b = tree.user().getChildFile("B.pilkpreset");
    ASSERT_TRUE(b.deleteFile());
    // Writing a file inside turns B.pilkpreset into a folder that is not empty. The path exists,
    // so this does not count as already gone, and removing it as a file fails.
    PresetTree::write(b.getChildFile("inside"), {1});

    const auto result = store.deleteUserPreset(0, 1);
    EXPECT_TRUE(result.failed());
    EXPECT_EQ(result.getErrorMessage(), "Is a directory");
    EXPECT_TRUE(store.getCurrentPreset().valid);
    EXPECT_EQ(store.getCurrentPreset().name, "B");
    EXPECT_EQ(store.getCategories()[0].presets.size(), 3u);
}

TEST_F(PresetDelete, RefusesWhatIsNotAUserPreset)
{
    tree.addFactory("01_Master", "01_Default.pilkpreset");
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 0));

    // Three different refusals: a factory preset, an index one past the three user presets, and a
    // category that does not exist.
    EXPECT_FALSE(store.deleteUserPreset(0, 0));
    EXPECT_TRUE(store.getCurrentPreset().valid);
    EXPECT_FALSE(store.deleteUserPreset(1, 3));
    EXPECT_FALSE(store.deleteUserPreset(2, 0));
    EXPECT_EQ(store.getCategories()[1].presets.size(), 3u);
    EXPECT_TRUE(tree.category("01_Master").getChildFile("01_Default.pilkpreset").existsAsFile());
}
} // namespace
