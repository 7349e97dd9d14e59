// The user's presets live apart from the factory presets: the factory tree is the installer's
// and cannot be written by an ordinary user, the user tree is the user's own.
#include "PresetStore.h"
#include "PresetTree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Runs body in a child process of its own and returns what it found, or a line saying the
// child did not finish.
template <typename Body>
Findings inChildProcess(Body body)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(pipeEnds[0]);
        const Findings findings = body();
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
    return findings;
}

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

    Findings findings = inChildProcess(
        [&]() -> Findings
        {
            if (root && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0))
                return "cannot drop to the user nobody\n";
            return check();
        });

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

// Runs check in a child process whose whole file system is an empty tmpfs of its own: a mount
// namespace of its own (with a user namespace for an ordinary user) mounts it, and the child
// takes it as its root. /etc/passwd there names /home/user as the home of the child's user,
// and the child works in /work. Whatever check writes, it can write nowhere else, and the test
// sees all of it. Returns the check's findings, or a line saying why the child could not run.
template <typename Check>
Findings runInAnEmptyRoot(Check check)
{
    const auto root = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile("pilk-root-" + juce::Uuid().toString());
    if (!root.createDirectory())
        return "no folder for the root";
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();

    const Findings findings = inChildProcess(
        [&]() -> Findings
        {
            const auto writeText = [](const std::string& path, const std::string& text)
            {
                std::ofstream out(path);
                out << text;
                return out.good();
            };
            if (uid != 0)
            {
                if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
                    !writeText("/proc/self/setgroups", "deny") ||
                    !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                    !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                    return "cannot make a user and mount namespace\n";
            }
            else if (::unshare(CLONE_NEWNS) != 0)
                return "cannot make a mount namespace\n";
            const std::string top = root.getFullPathName().toStdString();
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("pilk-root", top.c_str(), "tmpfs", 0, "mode=0755") != 0)
                return "cannot mount the empty root\n";
            for (const char* folder : {"/etc", "/home", "/home/user", "/work"})
                ::mkdir((top + folder).c_str(), 0755);
            if (!writeText(top + "/etc/passwd", "user:x:0:0::/home/user:/bin/sh\n") ||
                !writeText(top + "/etc/group", "user:x:0:\n") ||
                !writeText(top + "/etc/nsswitch.conf", "passwd: files\ngroup: files\n") ||
                ::chroot(top.c_str()) != 0 || ::chdir("/work") != 0)
                return "cannot enter the empty root\n";
            return check();
        });
    root.deleteRecursively();
    return findings;
}

// Everything under the root, one path a line, in order.
std::string everythingUnder(const std::string& root)
{
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
        paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    std::string all;
    for (const auto& path : paths)
        all += path + "\n";
    return all;
}

// The user presets go under the home that HOME names, or the password entry's where HOME is
// unset or empty; an empty HOME must not put them at the root of the file system, nor a
// relative one under whatever folder the host runs in. Such a save is refused with the reason.
TEST(PresetUserFolder, OnlyAnAbsoluteHomeOrThePasswordEntrysHomeTakesTheUserPresets)
{
    const std::string empty = "/etc\n/etc/group\n/etc/nsswitch.conf\n/etc/passwd\n/home\n/home/user\n/work\n";
    const std::string saved = "/etc\n/etc/group\n/etc/nsswitch.conf\n/etc/passwd\n/home\n/home/user\n"
                              "/home/user/.config\n/home/user/.config/Ostermyle\n"
                              "/home/user/.config/Ostermyle/Pilkator\n"
                              "/home/user/.config/Ostermyle/Pilkator/User Presets\n"
                              "/home/user/.config/Ostermyle/Pilkator/User Presets/Mine.pilkpreset\n/work\n";
    struct Case
    {
        const char* home; // null: unset
        bool saves;
    };
    const Case cases[] = {
        {"/home/user", true}, {nullptr, true}, {"", true}, {"rel", false}, {"./rel", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.home == nullptr ? "HOME unset" : "HOME=\"" + std::string(c.home) + "\"");
        const Findings findings = runInAnEmptyRoot(
            [&]() -> Findings
            {
                if (c.home == nullptr)
                    ::unsetenv("HOME");
                else
                    ::setenv("HOME", c.home, 1);

                PresetStore store;
                auto state = juce::MemoryBlock(payload(0.5f).data(), 60);
                const auto result = store.saveUserPreset(state, "Mine", store.getUserCategoryIndex());
                Findings f;
                if (result.wasOk() != c.saves)
                    f += "saved: " +
                         std::string(result.wasOk() ? "yes"
                                                    : "no, " + result.getErrorMessage().toStdString()) +
                         "\n";
                if (!c.saves && result.getErrorMessage() != PresetFolders::noUserFolderReason)
                    f += "the reason given: " + result.getErrorMessage().toStdString() + "\n";
                const auto all = everythingUnder("/");
                if (all != (c.saves ? saved : empty))
                    f += "the file system holds:\n" + all;
                return f;
            });
        EXPECT_EQ(findings, "");
    }
}
} // namespace
