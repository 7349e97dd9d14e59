#include "PresetStore.h"
#include "PresetTree.h"

#include <gtest/gtest.h>

namespace
{
using namespace presettest;

const Bytes headerBytes = {0x65, 0x74, 0x73, 0x4F, 0x6B, 0x6C, 0x69, 0x70,
                           0x00, 0x00, 0x00, 0x01, 0x4C, 0x00, 0x00, 0x00};

// The same rule decides for imported bytes, for files met by the scan and for loading.
TEST(PresetAcceptance, TableOfByteStrings)
{
    auto longBare = payload();
    longBare.push_back(0);
    const Bytes fourBytes = {1, 2, 3, 4};

    struct Case
    {
        const char* what;
        Bytes data;
        bool accepted;
        Bytes expectedPayload;
    };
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
    const PresetStore store(tree.appData);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto parsed = PresetStore::parsePresetData(c.data.data(), (int)c.data.size());
        ASSERT_EQ(parsed != nullptr, c.accepted);
        if (parsed != nullptr)
        {
            EXPECT_EQ(bytesOf(*parsed), c.expectedPayload);
        }

        const auto file = PresetTree::write(tree.appData.getChildFile("candidate.pilkpreset"), c.data);
        EXPECT_EQ(store.isValidPresetFile(file.getFullPathName()), c.accepted);
    }
    EXPECT_FALSE(store.isValidPresetFile(tree.appData.getChildFile("missing.pilkpreset").getFullPathName()));
}

TEST(PresetAcceptance, ParsingCopiesTheCallersBytes)
{
    auto data = presetFile(0.75f);
    const auto copy = data;
    const auto parsed = PresetStore::parsePresetData(data.data(), (int)data.size());
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(data, copy);
    EXPECT_EQ(PresetStore::parsePresetData(nullptr, 60), nullptr);
    EXPECT_EQ(PresetStore::parsePresetData(data.data(), -1), nullptr);
}

TEST(PresetHeader, PrefixesMakerProductVersionAndTotalSize)
{
    const auto body = payload(0.3f);
    juce::MemoryBlock block(body.data(), body.size());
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
    const auto whole = store.readPresetFile(0, 0);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(bytesOf(*whole), presetFile(0.1f));
}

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
    ASSERT_TRUE(store.selectPreset(0, 0));

    auto state = stateBlock(0.9f);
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

    for (const char* name : {"a/b", "a\\b", "/tmp/escape", "../escape", "..\\escape"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PresetStore::isSavableName(name));
        auto state = stateBlock(0.5f);
        EXPECT_FALSE(store.saveUserPreset(state, name, user));
        EXPECT_EQ(state.getSize(), 60u) << "a refused save leaves the block alone";
    }
    EXPECT_FALSE(tree.user().exists());
    EXPECT_EQ(tree.appData.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);

    // Only the user category takes saves.
    auto state = stateBlock(0.5f);
    EXPECT_FALSE(store.saveUserPreset(state, "Factory", 0));
    EXPECT_FALSE(store.saveUserPreset(state, "Nowhere", user + 1));
    EXPECT_EQ(state.getSize(), 60u);

    // A dotted name is written, but lists under its name without dots, so the save does not
    // find it and the current preset stays.
    EXPECT_FALSE(store.saveUserPreset(state, "My.Mix", user));
    EXPECT_TRUE(tree.user().getChildFile("My.Mix.pilkpreset").existsAsFile());
    EXPECT_EQ(store.getPresetName(user, 0), "MyMix");
    EXPECT_EQ(store.getCurrentPreset().category, 0);
    EXPECT_TRUE(store.getCurrentPreset().valid);
}

TEST(PresetSave, AFileInPlaceOfTheUserFolderBlocksTheSave)
{
    PresetTree tree;
    PresetTree::write(tree.user(), {7});
    PresetStore store(tree.appData);

    auto state = stateBlock(0.5f);
    testing::internal::CaptureStdout();
    const bool saved = store.saveUserPreset(state, "Glue", 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid path (pathname is file)\n");

    EXPECT_FALSE(saved);
    EXPECT_EQ(bytesOf(tree.user()), (Bytes{7}));
    EXPECT_EQ(tree.base().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    EXPECT_TRUE(store.getCategories()[0].presets.empty());
    EXPECT_FALSE(store.getCurrentPreset().valid);
}

TEST(PresetSave, AFailedWriteKeepsThePreviousFileAndReportsFailure)
{
    PresetTree tree;
    const auto file = tree.addUser("Glue.pilkpreset", presetFile(0.1f));
    PresetStore store(tree.appData);

    bool result = true;
    {
        const FileSizeLimit limit(40);
        auto state = stateBlock(0.9f);
        result = store.saveUserPreset(state, "Glue", 0);
    }

    EXPECT_FALSE(result);
    EXPECT_EQ(bytesOf(file), presetFile(0.1f));
    EXPECT_EQ(tree.user().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    EXPECT_FALSE(store.getCurrentPreset().valid);
    EXPECT_EQ(store.getPresetName(0, 0), "Glue");
}

// User presets A, B, C.
class PresetDelete : public testing::Test
{
protected:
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
    tree.user().getChildFile("A.pilkpreset").deleteFile();

    ASSERT_TRUE(store.deleteUserPreset(0, 0));
    EXPECT_EQ(store.getPresetName(0, 0), "B");
    EXPECT_EQ(store.getCategories()[0].presets.size(), 2u);

    // Even with the whole folder gone, the deleted preset leaves the list.
    tree.user().deleteRecursively();
    ASSERT_TRUE(store.deleteUserPreset(0, 0));
    EXPECT_TRUE(store.getCategories()[0].presets.empty());
}

TEST_F(PresetDelete, ACurrentPresetWhoseFileVanishedIsNoLongerValidAfterTheReRead)
{
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 2));
    tree.user().getChildFile("C.pilkpreset").deleteFile();

    ASSERT_TRUE(store.deleteUserPreset(0, 0));
    EXPECT_FALSE(store.getCurrentPreset().valid);
    EXPECT_EQ(store.getCurrentPreset().name, "C");
}

TEST_F(PresetDelete, RefusesWhatIsNotAUserPreset)
{
    tree.addFactory("01_Master", "01_Default.pilkpreset");
    PresetStore store(tree.appData);
    ASSERT_TRUE(store.selectPreset(0, 0));

    EXPECT_FALSE(store.deleteUserPreset(0, 0));
    EXPECT_TRUE(store.getCurrentPreset().valid);
    EXPECT_FALSE(store.deleteUserPreset(1, 3));
    EXPECT_FALSE(store.deleteUserPreset(2, 0));
    EXPECT_EQ(store.getCategories()[1].presets.size(), 3u);
    EXPECT_TRUE(tree.category("01_Master").getChildFile("01_Default.pilkpreset").existsAsFile());
}
} // namespace
