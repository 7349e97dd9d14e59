// The preset manager's file dialogs: the file browser in windows of its own on a private Xvfb,
// and the desktop's dialog played by stand-in programs put first on PATH.
#include "PresetFileChooser.h"
#include "EditorTestSupport.h"
#include "PresetFileBrowser.h"

#include <PresetTree.h>

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
template <typename Type>
Type* find(juce::Component& c, std::function<bool(Type&)> matches = nullptr)
{
    if (auto* t = dynamic_cast<Type*>(&c))
        if (matches == nullptr || matches(*t))
            return t;
    for (auto* child : c.getChildren())
        if (auto* t = find<Type>(*child, matches))
            return t;
    return nullptr;
}

juce::TextButton* button(juce::Component& window, const juce::String& text)
{
    return find<juce::TextButton>(window, [&](juce::TextButton& b)
                                  { return b.getButtonText() == text && b.isVisible(); });
}

// The desktop's windows of that name.
int windowsNamed(const juce::String& title)
{
    int n = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        n += desktop.getComponent(i)->getName() == title && desktop.getComponent(i)->isVisible();
    return n;
}

// Delivers every message posted so far (the dialogs answer through the message queue, the
// file-name box reports its text through it), and the window server's events meanwhile.
void runMessages(int milliseconds = 50)
{
    auto delivered = std::make_shared<bool>(false);
    juce::MessageManager::callAsync([delivered] { *delivered = true; });
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    for (int round = 0; round < 1000 && !*delivered; ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    ASSERT_TRUE(*delivered);
}

class AsyncPresetFileChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.createDirectory();
        existing.replaceWithText("x");
    }
    void TearDown() override { folder.deleteRecursively(); }

    PresetFileChooser::Answer record()
    {
        return [this](const juce::File& f, const juce::String& why)
        {
            ++answers;
            answer = f;
            failure = why;
        };
    }

    juce::Component& openWindow()
    {
        auto* window = chooser.getBrowserWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    PresetFileBrowser& browser()
    {
        auto* b = find<PresetFileBrowser>(openWindow());
        EXPECT_NE(b, nullptr);
        return *b;
    }
    // As a path typed into the file-name box.
    void type(const juce::File& file)
    {
        auto* browser = find<PresetFileBrowser>(openWindow());
        ASSERT_NE(browser, nullptr);
        browser->setFileName(file.getFullPathName());
        runMessages(); // the box reports its text through the message queue
    }
    void press(const juce::String& text)
    {
        auto* b = button(openWindow(), text);
        ASSERT_NE(b, nullptr) << text;
        ASSERT_TRUE(b->isEnabled()) << text;
        b->onClick();
        runMessages();
    }

    // A name of its own: test processes run side by side.
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("pilk-chooser-test-" + juce::Uuid().toString());
    juce::File existing = folder.getChildFile("mine.pilkpreset");
    AsyncPresetFileChooser chooser{"*.pilkpreset", false};
    int answers = 0;
    std::optional<juce::File> answer;
    juce::String failure;
};

TEST_F(AsyncPresetFileChooserTest, ImportAndExportOpenTheirBrowsersAndAnswerWithTheChosenFile)
{
    struct Case
    {
        const char* title;
        bool save;
        juce::File typed;
        const char* action;
    };
    const Case cases[] = {
        {"Import Preset", false, existing, "Open"},
        {"Export Preset", true, folder.getChildFile("new.pilkpreset"), "Save"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        answers = 0;
        if (c.save)
            chooser.chooseFileToExport(record());
        else
            chooser.chooseFileToImport(record());
        runMessages();

        // Returned at once; the window waits for the user, who can go on using the plug-in.
        EXPECT_EQ(answers, 0);
        EXPECT_TRUE(chooser.isOpen());
        EXPECT_EQ(windowsNamed(c.title), 1);
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
        auto* browser = find<PresetFileBrowser>(openWindow());
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->isSaveMode(), c.save);
        // Laid out as the framework's own dialog, the name box ready for typing.
        EXPECT_EQ(openWindow().getLocalArea(browser, browser->getLocalBounds()),
                  juce::Rectangle<int>(0, 30, 600, 424));
        auto* action = button(openWindow(), c.action);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(openWindow().getLocalBounds().contains(
            openWindow().getLocalArea(action, action->getLocalBounds())));
        auto* nameBox = find<juce::TextEditor>(*browser);
        ASSERT_NE(nameBox, nullptr);
        // Focus comes once the window server has made the window the active one.
        for (int round = 0; round < 100 && !nameBox->hasKeyboardFocus(false); ++round)
            runMessages(20);
        EXPECT_TRUE(nameBox->hasKeyboardFocus(false));
        EXPECT_TRUE(browser->isFileSuitable(existing));
        EXPECT_FALSE(browser->isFileSuitable(folder.getChildFile("other.txt")));

        type(c.typed);
        press(c.action);
        EXPECT_EQ(answers, 1);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.typed);
        EXPECT_EQ(failure, "");
        EXPECT_FALSE(chooser.isOpen());
        EXPECT_EQ(windowsNamed(c.title), 0);
    }
}

TEST_F(AsyncPresetFileChooserTest, CancelAndTheWindowsCloseButtonAnswerWithNoFile)
{
    for (const bool closeButton : {false, true})
    {
        SCOPED_TRACE(closeButton);
        answers = 0;
        chooser.chooseFileToImport(record());
        runMessages();
        type(existing);
        if (closeButton)
        {
            auto* window = dynamic_cast<juce::DocumentWindow*>(&openWindow());
            ASSERT_NE(window, nullptr);
            window->closeButtonPressed();
            runMessages();
        }
        else
            press("Cancel");
        EXPECT_EQ(answers, 1);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, juce::File());
        EXPECT_EQ(failure, "");
        EXPECT_EQ(windowsNamed("Import Preset"), 0);
    }
}

TEST_F(AsyncPresetFileChooserTest, TheExportAsksBeforeAnExistingFileIsReplaced)
{
    chooser.chooseFileToExport(record());
    runMessages();
    type(existing);

    press("Save");
    EXPECT_EQ(answers, 0);
    auto* question = find<juce::Label>(openWindow(), [](juce::Label& l)
                                       { return l.isVisible() && l.getText().contains("Replace"); });
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getText(), "mine.pilkpreset already exists. Replace it?");
    EXPECT_EQ(button(openWindow(), "Save"), nullptr);

    // Not replaced: back to the browser, still open.
    press("Cancel");
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(chooser.isOpen());
    ASSERT_NE(button(openWindow(), "Save"), nullptr);

    press("Save");
    press("Replace");
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(*answer, existing);
    EXPECT_EQ(existing.loadFileAsString(), "x"); // the chooser only names the file
}

TEST_F(AsyncPresetFileChooserTest, ASecondRequestWhileADialogIsOpenIsIgnored)
{
    chooser.chooseFileToImport(record());
    runMessages();
    int secondAnswers = 0;
    chooser.chooseFileToExport([&](const juce::File&, const juce::String&) { ++secondAnswers; });
    runMessages();

    EXPECT_EQ(windowsNamed("Import Preset"), 1);
    EXPECT_EQ(windowsNamed("Export Preset"), 0);
    press("Cancel");
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(secondAnswers, 0);
}

// The editor closes (and with it the chooser) while the user still looks at the dialog, or
// just after the user chose, before the answer went out.
TEST_F(AsyncPresetFileChooserTest, DestroyedWhileItsDialogIsOpenItClosesTheDialogAndNeverAnswers)
{
    for (const bool chosen : {false, true})
    {
        SCOPED_TRACE(chosen);
        auto own = std::make_unique<AsyncPresetFileChooser>("*.pilkpreset", false);
        answers = 0;
        own->chooseFileToExport(record());
        runMessages();
        ASSERT_EQ(windowsNamed("Export Preset"), 1);
        if (chosen)
        {
            auto* window = own->getBrowserWindow();
            find<PresetFileBrowser>(*window)->setFileName(
                folder.getChildFile("n.pilkpreset").getFullPathName());
            button(*window, "Save")->onClick(); // the answer is on its way
        }

        own.reset();
        runMessages(200);
        EXPECT_EQ(windowsNamed("Export Preset"), 0);
        EXPECT_EQ(answers, 0);
    }
}

// An answer that asks again (as a user who picked a bad file and tries once more) gets a new
// dialog while the old one is still being answered.
TEST_F(AsyncPresetFileChooserTest, AnAnswerMayOpenTheNextDialog)
{
    bool askedAgain = false;
    chooser.chooseFileToImport(
        [&](const juce::File&, const juce::String&)
        {
            chooser.chooseFileToImport(record());
            askedAgain = true;
        });
    runMessages();
    press("Cancel");
    ASSERT_TRUE(askedAgain);
    EXPECT_TRUE(chooser.isOpen());
    EXPECT_EQ(windowsNamed("Import Preset"), 1);
    press("Cancel");
    EXPECT_EQ(answers, 1);
}

// Names that are not UTF-8 sit beside the presets: the framework's listing would read and
// write past its buffers on them (seen under AddressSanitizer). The browser lists the rest,
// and a path typed into its name box, a folder's name and a double click still work.
class BrowserOnOddNamesTest : public AsyncPresetFileChooserTest
{
protected:
    void SetUp() override
    {
        AsyncPresetFileChooserTest::SetUp();
        odd = folder.getChildFile("odd");
        ASSERT_TRUE(odd.createDirectory());
        for (const char* name : {"caf\xe9", "Voil\xe0.pilkpreset"})
            ASSERT_TRUE(presettest::PresetTree::writeRaw(presettest::PresetTree::rawPath(odd, name), {1}));
        ASSERT_TRUE(presettest::PresetTree::makeRawFolder(presettest::PresetTree::rawPath(odd, "d\xe9mos")));
        for (const char* name : {"b.pilkpreset", "A.PILKPRESET", "notes.txt", ".hidden.pilkpreset"})
            odd.getChildFile(name).replaceWithText("x");
        ASSERT_TRUE(odd.getChildFile("sub").createDirectory());
        odd.getChildFile("sub").getChildFile("deep.pilkpreset").replaceWithText("x");
    }
    // Removed without the framework, which cannot walk names that are not UTF-8.
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(odd.getFullPathName().toStdString(), ignored);
        AsyncPresetFileChooserTest::TearDown();
    }
    // Names typed into the name box, each ended with Return.
    void typeAndReturn(const juce::String& text)
    {
        auto* box = find<juce::TextEditor>(browser());
        ASSERT_NE(box, nullptr);
        box->setText(text, true);
        box->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        runMessages();
    }
    juce::String listed()
    {
        juce::StringArray names;
        for (const auto& c : browser().getListedChildren())
            names.add(c.file.getFileName() + (c.isFolder ? "/" : ""));
        return names.joinIntoString(" ");
    }
    juce::String nameBoxText() { return find<juce::TextEditor>(browser())->getText(); }
    // A double click on the row that shows name.
    void doubleClick(const juce::String& name)
    {
        const auto& children = browser().getListedChildren();
        auto* list = find<juce::ListBox>(browser());
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < (int)children.size(); ++row)
            if (children[(size_t)row].file.getFileName() == name)
            {
                for (auto* rowComponent : list->getViewport()->getViewedComponent()->getChildren())
                    if (list->getRowNumberOfComponent(rowComponent) == row)
                    {
                        rowComponent->mouseDoubleClick(editor_test::mouseAt(*rowComponent, 5.0f, 5.0f));
                        runMessages();
                        return;
                    }
                ADD_FAILURE() << name << " has no row on screen";
                return;
            }
        ADD_FAILURE() << name << " is not listed";
    }

    juce::File odd;
};

TEST_F(BrowserOnOddNamesTest, ListsTheValidNamesAndATypedPathThenReturnChoosesTheFile)
{
    chooser.chooseFileToImport(record());
    runMessages();

    // The full path goes to its folder and leaves the name in the box; Return then chooses.
    typeAndReturn(odd.getChildFile("b.pilkpreset").getFullPathName());
    EXPECT_EQ(browser().getRoot(), odd);
    EXPECT_EQ(listed(), "A.PILKPRESET b.pilkpreset sub/");
    EXPECT_EQ(nameBoxText(), "b.pilkpreset");
    EXPECT_EQ(answers, 0);
    typeAndReturn(nameBoxText());
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, odd.getChildFile("b.pilkpreset"));
    EXPECT_EQ(failure, "");
}

TEST_F(BrowserOnOddNamesTest, AFolderTypedOrDoubleClickedIsEnteredAndADoubleClickedFileChosen)
{
    chooser.chooseFileToImport(record());
    runMessages();

    typeAndReturn(odd.getFullPathName() + "/"); // a folder's path: into it, the box emptied
    EXPECT_EQ(browser().getRoot(), odd);
    EXPECT_EQ(nameBoxText(), "");
    typeAndReturn("sub"); // a folder's name in the shown folder
    EXPECT_EQ(browser().getRoot(), odd.getChildFile("sub"));
    EXPECT_EQ(listed(), "deep.pilkpreset");

    browser().goUp();
    EXPECT_EQ(listed(), "A.PILKPRESET b.pilkpreset sub/");
    doubleClick("sub");
    EXPECT_EQ(browser().getRoot(), odd.getChildFile("sub"));
    EXPECT_EQ(answers, 0);
    doubleClick("deep.pilkpreset");
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, odd.getChildFile("sub").getChildFile("deep.pilkpreset"));
}

// The browser opens in the host's working directory, as the framework's does, unless that
// folder's own name is not UTF-8: the framework's conversion would run past its end.
TEST_F(BrowserOnOddNamesTest, OpensInTheWorkingDirectoryOrAtHomeWhenItCannotBeNamed)
{
    const std::string saved = juce::File::getCurrentWorkingDirectory().getFullPathName().toStdString();
    const std::string oddFolder = presettest::PresetTree::rawPath(odd, "d\xe9mos");
    struct Case
    {
        std::string workingDirectory;
        juce::File opened;
    };
    const Case cases[] = {
        {odd.getFullPathName().toStdString(), odd},
        {oddFolder, juce::File::getSpecialLocation(juce::File::userHomeDirectory)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.opened.getFullPathName());
        ASSERT_EQ(::chdir(c.workingDirectory.c_str()), 0);
        chooser.chooseFileToImport(record());
        runMessages();
        const juce::File root = browser().getRoot();
        if (c.opened == odd) // listed as the window opened
        {
            EXPECT_EQ(listed(), "A.PILKPRESET b.pilkpreset sub/");
        }
        press("Cancel");
        ASSERT_EQ(::chdir(saved.c_str()), 0);
        EXPECT_EQ(root, c.opened);
    }
}

// The desktop's dialog, played by shell scripts named zenity and kdialog in a folder that is
// the whole PATH: they write down their arguments, working directory and process id, print
// what a case gives them and exit with its status.
class DesktopDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin.createDirectory());
        ASSERT_TRUE(work.createDirectory());
        savedDirectory = juce::File::getCurrentWorkingDirectory().getFullPathName().toStdString();
        // The host's own working directory, which the dialogs must leave alone.
        ASSERT_EQ(::chdir(work.getFullPathName().toRawUTF8()), 0);
        keep("PATH");
        keep("KDE_FULL_SESSION");
        ::setenv("PATH", bin.getFullPathName().toRawUTF8(), 1);
        ::unsetenv("KDE_FULL_SESSION");
    }
    void TearDown() override
    {
        chooser.reset();
        for (const auto& [name, value] : savedEnvironment)
            value.has_value() ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        ::chdir(savedDirectory.c_str());
        std::signal(SIGCHLD, SIG_DFL);
    }
    void keep(const char* name)
    {
        const char* value = std::getenv(name);
        savedEnvironment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    // The stand-in: prints output (any bytes) and exits with status; or sleeps until killed.
    void fake(const char* program, const std::string& output, int status, bool sleeps = false,
              const char* interpreter = "/bin/sh")
    {
        std::string printed;
        for (unsigned char c : output)
        {
            char octal[8];
            std::snprintf(octal, sizeof(octal), "\\%03o", c);
            printed += std::isalnum(c) || c == '/' || c == '.' || c == ' ' ? std::string(1, (char)c) : octal;
        }
        const auto record = [this, program](const char* what) {
            return "'" +
                   work.getChildFile(juce::String(program) + "." + what).getFullPathName().toStdString() +
                   "'";
        };
        std::ostringstream script;
        script << "#!" << interpreter << "\n"
               << "printf '%s\\n' \"$@\" > " << record("args") << "\n"
               << "pwd -P > " << record("cwd") << "\n"
               << "echo $$ > " << record("pid") << "\n";
        if (sleeps)
            script << "exec /bin/sleep 600\n";
        script << "printf '" << printed << "'\n"
               << "exit " << status << "\n";
        const std::string file = bin.getChildFile(program).getFullPathName().toStdString();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << script.str();
        ASSERT_EQ(::chmod(file.c_str(), 0755), 0);
    }
    // What a stand-in wrote down, one line an entry.
    std::vector<std::string> recorded(const char* program, const char* what)
    {
        std::ifstream in(
            work.getChildFile(juce::String(program) + "." + what).getFullPathName().toStdString());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    PresetFileChooser::Answer record()
    {
        return [this](const juce::File& f, const juce::String& why)
        {
            ++answers;
            answer = f;
            failure = why;
        };
    }
    bool waitForAnswer()
    {
        for (int round = 0; round < 400 && answers == 0; ++round)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(25);
        return answers > 0;
    }

    static std::string home()
    {
        char resolved[PATH_MAX];
        return ::realpath(std::getenv("HOME"), resolved) ? resolved : "";
    }
    static std::string processState(pid_t pid)
    {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        std::getline(in, text);
        const auto close = text.rfind(')');
        return close == std::string::npos ? "gone" : text.substr(close + 2, 1);
    }

    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getChildFile("pilk-desktop-dialog-test-" + juce::Uuid().toString());
    const juce::File bin = folder.getChildFile("bin");
    const juce::File work = folder.getChildFile("work");
    std::unique_ptr<AsyncPresetFileChooser> chooser =
        std::make_unique<AsyncPresetFileChooser>("*.pilkpreset");
    std::string savedDirectory;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
    int answers = 0;
    std::optional<juce::File> answer;
    juce::String failure;

public:
    ~DesktopDialogTest() override { folder.deleteRecursively(); }
};

TEST_F(DesktopDialogTest, ZenityGetsItsArgumentsAndItsExactPathIsAnsweredOrRefusedWithAReason)
{
    const std::string target = work.getFullPathName().toStdString();
    struct Case
    {
        const char* what;
        bool save;
        std::string output;
        int status;
        std::string chosen; // empty: none
        bool fails;
        bool hostReapsChildren = false;
    };
    const Case cases[] = {
        {"a trailing space kept", true, target + "/Take .pilkpreset \n", 0, target + "/Take .pilkpreset ",
         false},
        {"one newline removed", true, target + "/odd\n\n", 0, target + "/odd\n", false},
        {"not UTF-8", false, target + "/caf\xe9.pilkpreset\n", 0, "", true},
        {"not a full path", false, "Take.pilkpreset\n", 0, "", true},
        {"a path the framework rewrites", true, target + "/x/../Take.pilkpreset\n", 0, "", true},
        {"cancelled", false, "", 1, "", false},
        {"cancelled with output", false, target + "/a.pilkpreset\n", 1, "", false},
        {"the host reaps its children", false, target + "/a.pilkpreset\n", 0, target + "/a.pilkpreset", false,
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fake("zenity", c.output, c.status);
        std::signal(SIGCHLD, c.hostReapsChildren ? SIG_IGN : SIG_DFL);
        answers = 0;
        c.save ? chooser->chooseFileToExport(record()) : chooser->chooseFileToImport(record());
        EXPECT_EQ(answers, 0); // it returned at once
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
        ASSERT_TRUE(waitForAnswer());
        EXPECT_EQ(answers, 1);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->getFullPathName().toStdString(), c.chosen);
        EXPECT_EQ(failure.isNotEmpty(), c.fails) << failure;
        EXPECT_FALSE(failure.containsAnyOf("\r\n")) << failure;
        EXPECT_FALSE(chooser->isOpen());

        EXPECT_EQ(juce::File::getCurrentWorkingDirectory(), work);
        EXPECT_EQ(recorded("zenity", "cwd"), std::vector<std::string>{home()});
        const std::vector<std::string> expected =
            c.save ? std::vector<std::string>{"--file-selection", "--confirm-overwrite",
                                              "--title=Export Preset", "--save", "--file-filter=*.pilkpreset"}
                   : std::vector<std::string>{"--file-selection", "--title=Import Preset",
                                              "--file-filter=*.pilkpreset"};
        EXPECT_EQ(recorded("zenity", "args"), expected);
    }
}

// kdialog in a KDE session or where zenity is missing, zenity otherwise, the browser without
// either; a program that cannot be started is a failure with its reason.
TEST_F(DesktopDialogTest, TheProgramIsChosenAsTheFrameworkChoosesIt)
{
    struct Case
    {
        const char* what;
        bool zenity, kdialog, kdeSession;
        const char* ran; // nullptr: the browser
    };
    const Case cases[] = {
        {"zenity alone", true, false, true, "zenity"},
        {"kdialog alone", false, true, false, "kdialog"},
        {"both in a KDE session", true, true, true, "kdialog"},
        {"both elsewhere", true, true, false, "zenity"},
        {"neither", false, false, false, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const char* program : {"zenity", "kdialog"})
        {
            bin.getChildFile(program).deleteFile();
            work.getChildFile(juce::String(program) + ".args").deleteFile();
        }
        if (c.zenity)
            fake("zenity", "", 1);
        if (c.kdialog)
            fake("kdialog", "", 1);
        c.kdeSession ? ::setenv("KDE_FULL_SESSION", "true", 1) : ::unsetenv("KDE_FULL_SESSION");
        answers = 0;
        chooser->chooseFileToImport(record());
        if (c.ran == nullptr)
        {
            EXPECT_NE(chooser->getBrowserWindow(), nullptr);
            chooser.reset();
            chooser = std::make_unique<AsyncPresetFileChooser>("*.pilkpreset");
            continue;
        }
        ASSERT_TRUE(waitForAnswer());
        EXPECT_EQ(failure, "");
        const char* other = std::string(c.ran) == "zenity" ? "kdialog" : "zenity";
        EXPECT_TRUE(recorded(other, "args").empty());
        if (std::string(c.ran) == "kdialog")
            EXPECT_EQ(recorded("kdialog", "args"),
                      (std::vector<std::string>{"--title=Import Preset", "--getopenfilename",
                                                std::getenv("HOME"), "(*.pilkpreset)"}));
        else
            EXPECT_EQ(recorded("zenity", "args").at(0), "--file-selection");
    }

    ::unsetenv("KDE_FULL_SESSION");
    fake("zenity", "", 0, false, "/nonexistent/interpreter");
    answers = 0;
    chooser->chooseFileToExport(record());
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(*answer, juce::File());
    EXPECT_EQ(failure, "The file dialog could not be started: No such file or directory");
}

// The editor closes while the dialog is open: the dialog's process is killed, never answers,
// and is reaped without the message thread waiting for it.
TEST_F(DesktopDialogTest, DestroyedWhileTheDialogIsOpenItKillsTheProgramAndNeverAnswers)
{
    fake("zenity", "", 0, true);
    chooser->chooseFileToExport(record());
    const pid_t pid = chooser->getDesktopDialogProcess();
    ASSERT_GT(pid, 0);
    for (int round = 0; round < 200 && recorded("zenity", "pid").empty(); ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(25);
    ASSERT_EQ(recorded("zenity", "pid"), std::vector<std::string>{std::to_string(pid)});
    const std::string running = processState(pid);
    EXPECT_TRUE(running == "S" || running == "R") << running;

    chooser.reset();
    std::string state;
    for (int round = 0; round < 200 && (state = processState(pid)) != "Z" && state != "gone"; ++round)
        ::usleep(10000);
    EXPECT_TRUE(state == "Z" || state == "gone") << state;
    juce::MessageManager::getInstance()->runDispatchLoopUntil(300);
    EXPECT_EQ(answers, 0);

    // The next dialog collects what is left of it.
    chooser = std::make_unique<AsyncPresetFileChooser>("*.pilkpreset");
    fake("zenity", "", 1);
    chooser->chooseFileToImport(record());
    ASSERT_TRUE(waitForAnswer());
    EXPECT_EQ(processState(pid), "gone");
}
} // namespace
