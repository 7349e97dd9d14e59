// The user's presets live apart from the factory presets: the factory tree is the installer's
// and cannot be written by an ordinary user, the user tree is the user's own.
#include "PresetStore.h"
#include "PresetTree.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace
{
using namespace presettest;

// A shared tree with one factory category and a personal tree, as two separate folders.
struct TwoTrees
{
    PresetTree shared;
    PresetTree personal;

    TwoTrees()
    {
        shared.addFactory("01_Master", "01_Default.pilkpreset", presetFile(0.1f));
        shared.addFactory("01_Master", "02_Loud.pilkpreset", presetFile(0.2f));
    }
};

TEST(PresetUserFolder, FactoryPresetsComeFromTheSharedTreeAndUserPresetsFromThePersonalOne)
{
    TwoTrees trees;
    // A "User Presets" folder in the shared tree is not the user's: it is not listed.
    trees.shared.addUser("Stray.pilkpreset");
    trees.personal.addUser("Mine.pilkpreset", presetFile(0.3f));

    PresetStore store(trees.shared.appData, trees.personal.appData);
    const auto categories = store.getCategories();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].displayName, "Master");
    EXPECT_EQ(categories[0].presets.size(), 2u);
    ASSERT_EQ(categories[1].presets.size(), 1u);
    EXPECT_EQ(categories[1].presets[0].name, "Mine");
    EXPECT_EQ(juce::File(categories[1].presets[0].path),
              trees.personal.user().getChildFile("Mine.pilkpreset"));

    // A save goes to the personal tree alone.
    auto state = juce::MemoryBlock(payload(0.4f).data(), 60);
    ASSERT_TRUE(store.saveUserPreset(state, "New", 1));
    EXPECT_EQ(bytesOf(trees.personal.user().getChildFile("New.pilkpreset")), presetFile(0.4f));
    EXPECT_FALSE(trees.shared.user().getChildFile("New.pilkpreset").exists());
    EXPECT_EQ(store.getCurrentPreset().name, "New");
    EXPECT_TRUE(store.getCurrentPreset().valid);
}

// What a child process found wrong, one line each; empty when all held.
using Findings = std::string;

// Runs check in a child process as an ordinary user would run the plug-in. Running as root
// (as CI does), where permission bits stop no write, the child drops to the unprivileged
// user nobody first; otherwise the shared tree is made read-only for the test's own user.
// Returns the child's findings, or a line saying why it could not run.
template <typename Check>
Findings runAsOrdinaryUser(const juce::File& sharedTree, const juce::File& personalTree, Check check)
{
    constexpr uid_t nobody = 65534;
    const bool root = ::geteuid() == 0;
    if (root)
    {
        // The personal tree becomes the user's own; the shared one stays root's, readable.
        if (::chown(personalTree.getFullPathName().toRawUTF8(), nobody, nobody) != 0)
            return "cannot hand the personal tree to nobody";
    }
    else
    {
        for (const auto& folder : sharedTree.findChildFiles(juce::File::findDirectories, true))
            ::chmod(folder.getFullPathName().toRawUTF8(), 0555);
        ::chmod(sharedTree.getFullPathName().toRawUTF8(), 0555);
    }

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(pipeEnds[0]);
        Findings findings;
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
            findings = "cannot drop to the user nobody\n";
        else
            findings = check();
        [[maybe_unused]] const auto written = ::write(pipeEnds[1], findings.data(), findings.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    Findings findings;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        findings.append(buffer, (size_t)got);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        findings += "the child process did not finish\n";

    if (!root)
    {
        ::chmod(sharedTree.getFullPathName().toRawUTF8(), 0755);
        for (const auto& folder : sharedTree.findChildFiles(juce::File::findDirectories, true))
            ::chmod(folder.getFullPathName().toRawUTF8(), 0755);
    }
    return findings;
}

TEST(PresetUserFolder, AnOrdinaryUserSavesAndDeletesUserPresetsBesideAFactoryTreeThatCannotBeWritten)
{
    TwoTrees trees;
    // The user's application-data folder exists, as ~/.config does; nothing below it yet.
    const juce::File personal = trees.personal.appData;
    const juce::File shared = trees.shared.appData;

    const Findings findings = runAsOrdinaryUser(
        shared, personal,
        [&]() -> Findings
        {
            Findings f;
            const auto note = [&f](bool ok, const char* what)
            {
                if (!ok)
                    f += std::string(what) + "\n";
            };

            // The test is honest only if this user really cannot write the factory tree.
            const auto probe = trees.shared.factory().getChildFile("probe");
            note(!probe.create().wasOk(), "the factory tree can be written: the test proves nothing");
            note(!trees.shared.user().createDirectory().wasOk(),
                 "a user folder can be made in the shared tree: the test proves nothing");

            // Where the user folder used to be, under the shared folder, saving fails.
            {
                PresetStore sharedOnly(shared);
                auto state = juce::MemoryBlock(payload(0.5f).data(), 60);
                note(!sharedOnly.saveUserPreset(state, "Mine", sharedOnly.getUserCategoryIndex()),
                     "a save into the shared tree succeeded");
            }

            PresetStore store(shared, personal);
            const int user = store.getUserCategoryIndex();
            note(user == 1, "the factory category is not listed");
            note(store.getCategories()[0].presets.size() == 2, "the factory presets are not listed");

            auto state = juce::MemoryBlock(payload(0.5f).data(), 60);
            note(store.saveUserPreset(state, "Mine", user), "saving a user preset failed");
            note(bytesOf(trees.personal.user().getChildFile("Mine.pilkpreset")) == presetFile(0.5f),
                 "the saved file is not in the personal tree");
            note(store.getCurrentPreset().valid && store.getCurrentPreset().name == "Mine",
                 "the saved preset is not current");

            auto again = juce::MemoryBlock(payload(0.6f).data(), 60);
            note(store.saveUserPreset(again, "Mine", user), "saving over the user preset failed");
            note(bytesOf(trees.personal.user().getChildFile("Mine.pilkpreset")) == presetFile(0.6f),
                 "the preset was not replaced");

            note(store.deleteUserPreset(user, 0), "deleting the user preset failed");
            note(!trees.personal.user().getChildFile("Mine.pilkpreset").exists(), "the file is still there");
            note(store.getCategories()[(size_t)user].presets.empty(), "the deleted preset is still listed");
            return f;
        });

    EXPECT_EQ(findings, "");
    // Nothing appeared in the shared tree.
    EXPECT_EQ(trees.shared.base().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ(trees.shared.factory().getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
}
} // namespace
