// The framework's asynchronous chooser behind the preset manager's file seam, with the
// framework's own file browser (no desktop dialog is installed here) on a private Xvfb.
#include "PresetFileChooser.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// The chooser's window, found among the desktop's windows by its title.
juce::FileChooserDialogBox* dialogTitled(const juce::String& title)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*>(desktop.getComponent(i)))
            if (box->getName() == title)
                return box;
    return nullptr;
}

int openDialogs()
{
    int n = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        n += dynamic_cast<juce::FileChooserDialogBox*>(desktop.getComponent(i)) != nullptr;
    return n;
}

juce::FileBrowserComponent* browserIn(juce::Component& c)
{
    if (auto* browser = dynamic_cast<juce::FileBrowserComponent*>(&c))
        return browser;
    for (auto* child : c.getChildren())
        if (auto* browser = browserIn(*child))
            return browser;
    return nullptr;
}

void runMessages(int milliseconds = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}

class AsyncPresetFileChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "a desktop file dialog is installed; these tests drive the framework's own";
        folder.createDirectory();
    }
    void TearDown() override { folder.deleteRecursively(); }

    PresetFileChooser::Answer record()
    {
        return [this](const juce::File& f)
        {
            ++answers;
            answer = f;
        };
    }

    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("pilk-chooser-test", "", false);
    int answers = 0;
    std::optional<juce::File> answer;
};

TEST_F(AsyncPresetFileChooserTest, ImportAndExportOpenTheirDialogsAndAnswerWithTheChosenFile)
{
    const auto existing = folder.getChildFile("mine.pilkpreset");
    existing.replaceWithText("x");

    struct Case
    {
        const char* title;
        bool save;
        juce::File typed;
    };
    const Case cases[] = {
        {"Import Preset", false, existing},
        {"Export Preset", true, folder.getChildFile("new.pilkpreset")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        AsyncPresetFileChooser chooser("*.pilkpreset");
        answers = 0;
        if (c.save)
            chooser.chooseFileToExport(record());
        else
            chooser.chooseFileToImport(record());
        runMessages();

        // Returned at once; the dialog waits for the user.
        EXPECT_EQ(answers, 0);
        EXPECT_TRUE(chooser.isOpen());
        auto* box = dialogTitled(c.title);
        ASSERT_NE(box, nullptr);
        auto* browser = browserIn(*box);
        ASSERT_NE(browser, nullptr);
        EXPECT_EQ(browser->isSaveMode(), c.save);
        EXPECT_TRUE(browser->isFileSuitable(existing));
        EXPECT_FALSE(browser->isFileSuitable(folder.getChildFile("other.txt")));

        browser->setFileName(c.typed.getFullPathName());
        box->exitModalState(1);
        runMessages();
        EXPECT_EQ(answers, 1);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.typed);
        EXPECT_FALSE(chooser.isOpen());
        EXPECT_EQ(dialogTitled(c.title), nullptr);
    }
}

TEST_F(AsyncPresetFileChooserTest, ACancelledDialogAnswersWithNoFileAndTheNextOneOpensAgain)
{
    AsyncPresetFileChooser chooser("*.pilkpreset");
    chooser.chooseFileToImport(record());
    runMessages();
    auto* box = dialogTitled("Import Preset");
    ASSERT_NE(box, nullptr);
    box->exitModalState(0);
    runMessages();
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, juce::File());

    chooser.chooseFileToExport(record());
    runMessages();
    ASSERT_NE(dialogTitled("Export Preset"), nullptr);
    dialogTitled("Export Preset")->exitModalState(0);
    runMessages();
    EXPECT_EQ(answers, 2);
}

TEST_F(AsyncPresetFileChooserTest, ASecondRequestWhileADialogIsOpenIsIgnored)
{
    AsyncPresetFileChooser chooser("*.pilkpreset");
    chooser.chooseFileToImport(record());
    runMessages();
    int secondAnswers = 0;
    chooser.chooseFileToExport([&](const juce::File&) { ++secondAnswers; });
    runMessages();

    EXPECT_EQ(openDialogs(), 1);
    EXPECT_NE(dialogTitled("Import Preset"), nullptr);
    dialogTitled("Import Preset")->exitModalState(0);
    runMessages();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(secondAnswers, 0);
}

// The editor closes (and with it the chooser) while the user still looks at the dialog.
TEST_F(AsyncPresetFileChooserTest, DestroyedWhileItsDialogIsOpenItClosesTheDialogAndNeverAnswers)
{
    for (const bool save : {false, true})
    {
        auto chooser = std::make_unique<AsyncPresetFileChooser>("*.pilkpreset");
        answers = 0;
        if (save)
            chooser->chooseFileToExport(record());
        else
            chooser->chooseFileToImport(record());
        runMessages();
        ASSERT_EQ(openDialogs(), 1);

        chooser.reset();
        runMessages(200);
        EXPECT_EQ(openDialogs(), 0);
        EXPECT_EQ(answers, 0);
    }
}

// An answer that asks again (as a user who picks a bad file and tries once more) gets a new
// dialog while the framework is still inside the old one.
TEST_F(AsyncPresetFileChooserTest, AnAnswerMayOpenTheNextDialog)
{
    AsyncPresetFileChooser chooser("*.pilkpreset");
    bool askedAgain = false;
    chooser.chooseFileToImport(
        [&](const juce::File&)
        {
            chooser.chooseFileToImport(record());
            askedAgain = true;
        });
    runMessages();
    dialogTitled("Import Preset")->exitModalState(0);
    runMessages();
    ASSERT_TRUE(askedAgain);
    EXPECT_TRUE(chooser.isOpen());
    ASSERT_NE(dialogTitled("Import Preset"), nullptr);
    dialogTitled("Import Preset")->exitModalState(0);
    runMessages();
    EXPECT_EQ(answers, 1);
}
} // namespace
