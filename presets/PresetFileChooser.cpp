#include "PresetFileChooser.h"

#include "PresetFileBrowser.h"

// The file browser with Cancel and Open or Save, laid out as the framework lays out its own
// dialog, in a desktop window that never enters a modal state: the plug-in's window stays
// usable meanwhile, and the window goes with its owner. Replacing an existing file is asked
// about in the same window.
class AsyncPresetFileChooser::BrowserWindow : public juce::DocumentWindow
{
public:
    BrowserWindow(const juce::String& title, bool save, const juce::String& patterns,
                  std::function<void(const juce::File&)> onChosen)
        : juce::DocumentWindow(title,
                               juce::LookAndFeel::getDefaultLookAndFeel().findColour(backgroundColourId),
                               juce::DocumentWindow::closeButton),
          browser(save, patterns, PresetFileBrowser::defaultFolder()), warnAboutOverwrite(save),
          chosen(std::move(onChosen))
    {
        content.onResized = [this] { layOut(); };
        content.addAndMakeVisible(header);
        header.setText(title, juce::dontSendNotification);
        header.setJustificationType(juce::Justification::centred);
        header.setFont(juce::Font(17.0f, juce::Font::bold));

        content.addAndMakeVisible(browser);
        browser.onSelectionChanged = [this] { selectionChanged(); };
        browser.onFileChosen = [this](const juce::File&) { fileChosen(); };

        actionButton.setButtonText(browser.getActionVerb());
        actionButton.addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
        actionButton.onClick = [this] { accept(); };
        cancelButton.addShortcut(juce::KeyPress(juce::KeyPress::escapeKey));
        cancelButton.onClick = [this] { finish({}); };
        replaceButton.onClick = [this] { finish(toReplace); };
        keepButton.onClick = [this] { ask(false); };
        for (auto* b : {&cancelButton, &actionButton})
            content.addAndMakeVisible(b);
        for (auto* c : std::initializer_list<juce::Component*>{&question, &replaceButton, &keepButton})
            content.addChildComponent(c);
        question.setJustificationType(juce::Justification::centredLeft);

        content.setSize(600, 500);
        setUsingNativeTitleBar(true);
        setContentNonOwned(&content, true);
        setResizable(true, false);
        setResizeLimits(300, 300, 1200, 1000);
        selectionChanged();

        centreWithSize(getWidth(), getHeight());
        setVisible(true);
        toFront(true);
        focusFilenameBox();
    }

    // The window can take the keyboard only once the window server shows it.
    void broughtToFront() override
    {
        juce::DocumentWindow::broughtToFront();
        if (!asking)
            focusFilenameBox();
    }

    void closeButtonPressed() override { finish({}); }

private:
    struct Content : juce::Component
    {
        std::function<void()> onResized;
        void resized() override
        {
            if (onResized)
                onResized();
        }
    };

    void layOut()
    {
        constexpr int buttonHeight = 26;
        auto area = content.getLocalBounds();
        header.setBounds(area.removeFromTop(30).reduced(6, 0));
        browser.setBounds(area.removeFromTop(area.getHeight() - buttonHeight - 20));
        auto buttons = area.reduced(16, 10);

        for (auto* b : {&actionButton, &replaceButton})
        {
            b->changeWidthToFitText(buttonHeight);
            b->setBounds(buttons.getRight() - b->getWidth() - 16, buttons.getY(), b->getWidth() + 16,
                         buttonHeight);
        }
        const int right = actionButton.getX() - 16;
        for (auto* b : {&cancelButton, &keepButton})
        {
            b->changeWidthToFitText(buttonHeight);
            b->setBounds(right - b->getWidth(), buttons.getY(), b->getWidth(), buttonHeight);
        }
        question.setBounds(buttons.withRight(cancelButton.getX() - 8));
    }

    // Ready for a name or a path to be typed.
    void focusFilenameBox()
    {
        if (auto& box = browser.getFileNameBox(); !box.hasKeyboardFocus(false))
            box.grabKeyboardFocus();
    }

    void selectionChanged() { actionButton.setEnabled(browser.currentFileIsValid()); }

    // A double click on a file, or Return in the file-name box with a file's name in it.
    void fileChosen()
    {
        selectionChanged();
        accept();
    }

    void accept()
    {
        if (asking || !browser.currentFileIsValid())
            return;
        const juce::File file = browser.getSelectedFile();
        if (warnAboutOverwrite && file.exists())
        {
            toReplace = file;
            question.setText(file.getFileName() + " already exists. Replace it?", juce::dontSendNotification);
            ask(true);
            return;
        }
        finish(file);
    }

    // Shows or hides the question about replacing the chosen file, in place of the buttons.
    void ask(bool shouldAsk)
    {
        asking = shouldAsk;
        for (auto* c : std::initializer_list<juce::Component*>{&question, &replaceButton, &keepButton})
            c->setVisible(shouldAsk);
        cancelButton.setVisible(!shouldAsk);
        actionButton.setVisible(!shouldAsk);
        browser.setEnabled(!shouldAsk);
        (shouldAsk ? static_cast<juce::Component&>(replaceButton) : static_cast<juce::Component&>(browser))
            .grabKeyboardFocus();
    }

    // The answer goes out from the message loop, not from inside this window's buttons: the
    // owner may replace the window as it hears it.
    void finish(const juce::File& file)
    {
        if (done)
            return;
        done = true;
        setVisible(false);
        juce::MessageManager::callAsync(
            [window = juce::Component::SafePointer<BrowserWindow>(this), file]
            {
                if (window == nullptr || !window->chosen)
                    return;
                const auto answer = std::move(window->chosen);
                window->chosen = nullptr;
                answer(file);
            });
    }

    PresetFileBrowser browser;
    Content content;
    juce::Label header;
    juce::TextButton actionButton, cancelButton{"Cancel"};
    juce::Label question;
    juce::TextButton replaceButton{"Replace"}, keepButton{"Cancel"};
    bool warnAboutOverwrite;
    juce::File toReplace; // the file the question is about
    bool asking = false;
    bool done = false;
    std::function<void(const juce::File&)> chosen;
};

AsyncPresetFileChooser::AsyncPresetFileChooser(juce::String filePatterns, bool useDesktopDialog)
    : patterns(std::move(filePatterns)), desktopDialog(useDesktopDialog)
{
}

// The desktop dialog and the browser window both answer from the message loop and check
// there that they still exist: nothing calls back into an object that is gone.
AsyncPresetFileChooser::~AsyncPresetFileChooser() = default;

juce::Component* AsyncPresetFileChooser::getBrowserWindow() const
{
    return open ? browser.get() : nullptr;
}

pid_t AsyncPresetFileChooser::getDesktopDialogProcess() const
{
    return open && desktop != nullptr ? desktop->getProcessId() : -1;
}

void AsyncPresetFileChooser::chooseFileToImport(Answer answer)
{
    launch("Import Preset", false, std::move(answer));
}

void AsyncPresetFileChooser::chooseFileToExport(Answer answer)
{
    launch("Export Preset", true, std::move(answer));
}

void AsyncPresetFileChooser::launch(const juce::String& title, bool save, Answer answer)
{
    // One dialog at a time; a second click on Load... or Export... while one is open (neither
    // blocks the plug-in's window) leaves the open one alone.
    if (open)
    {
        if (browser != nullptr && browser->isVisible())
            browser->toFront(true);
        return;
    }
    open = true;

    auto onAnswer = [this, answer = std::move(answer)](const juce::File& f, const juce::String& failure)
    { finished(f, failure, answer); };

    if (desktopDialog)
        if (const auto program = DesktopFileDialog::find())
        {
            browser.reset();
            desktop =
                std::make_unique<DesktopFileDialog>(*program, title, save, patterns, std::move(onAnswer));
            return;
        }

    desktop.reset();
    browser = std::make_unique<BrowserWindow>(
        title, save, patterns, [onAnswer = std::move(onAnswer)](const juce::File& f) { onAnswer(f, {}); });
}

void AsyncPresetFileChooser::finished(const juce::File& chosen, const juce::String& failure,
                                      const Answer& answer)
{
    open = false;
    if (answer)
        answer(chosen, failure);
}
