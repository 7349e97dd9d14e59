// The preset manager's file dialogs with the framework's own file browser (the desktop's
// dialog is left out), in windows of their own on a private Xvfb.
#include "PresetFileChooser.h"

#include <gtest/gtest.h>

#include <optional>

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
        return [this](const juce::File& f, const juce::String&)
        {
            ++answers;
            answer = f;
        };
    }

    juce::Component& openWindow()
    {
        auto* window = chooser.getBrowserWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // As a path typed into the file-name box.
    void type(const juce::File& file)
    {
        auto* browser = find<juce::FileBrowserComponent>(openWindow());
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
        auto* browser = find<juce::FileBrowserComponent>(openWindow());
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
            find<juce::FileBrowserComponent>(*window)->setFileName(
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
} // namespace
