#pragma once

#include "DesktopFileDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// How the preset manager asks the user for a file to import or export. Both calls return at
// once; the answer comes later on the message thread: the chosen file with an empty failure,
// an empty juce::File and an empty failure when the user cancelled, or an empty juce::File
// with a one-line reason when the dialog could not give a file that can be used. A chooser
// destroyed before it answered never answers.
class PresetFileChooser
{
public:
    using Answer = std::function<void(const juce::File& chosen, const juce::String& failure)>;

    virtual ~PresetFileChooser() = default;

    // An existing file to read.
    virtual void chooseFileToImport(Answer answer) = 0;
    // A file to write; the dialog asks before an existing file is replaced.
    virtual void chooseFileToExport(Answer answer) = 0;
};

// The dialogs of a plug-in, where nothing may wait for the user and nothing may be modal:
//
// - the desktop's dialog (zenity, kdialog) where one is installed, run as a child process of
//   our own (DesktopFileDialog), which leaves the host's working directory alone and answers
//   the exact path chosen;
// - otherwise a file browser (PresetFileBrowser) in a window of its own that does not enter a
//   modal state. The framework's chooser would show its browser modally, and the framework's
//   VST client then keeps an editor that the host closes alive on the host's window, which
//   the host destroys at once; the editor would go on drawing into a window that is gone.
//
// Titles "Import Preset" and "Export Preset"; the export asks before it replaces a file. One
// dialog at a time: a request while a dialog is open is ignored (the framework's own browser
// comes to the front), and the open dialog keeps its answer. Destroying the chooser closes an
// open dialog without answering.
class AsyncPresetFileChooser : public PresetFileChooser
{
public:
    // filePatterns as the framework's chooser takes them, for example "*.pilkpreset".
    // useDesktopDialog: whether the desktop's dialog is used where there is one; tests pass
    // false to drive the browser.
    explicit AsyncPresetFileChooser(juce::String filePatterns, bool useDesktopDialog = true);
    ~AsyncPresetFileChooser() override;

    void chooseFileToImport(Answer answer) override;
    void chooseFileToExport(Answer answer) override;

    bool isOpen() const { return open; }

    // The browser's window while it is open, else null.
    juce::Component* getBrowserWindow() const;
    // The desktop dialog's process while it runs, else -1.
    pid_t getDesktopDialogProcess() const;

    class BrowserWindow;

private:
    void launch(const juce::String& title, bool save, Answer answer);
    void finished(const juce::File& chosen, const juce::String& failure, const Answer& answer);

    juce::String patterns;
    bool desktopDialog;
    // Kept after they answered, until the next dialog.
    std::unique_ptr<DesktopFileDialog> desktop;
    std::unique_ptr<BrowserWindow> browser;
    bool open = false;

    JUCE_DECLARE_NON_COPYABLE(AsyncPresetFileChooser)
};
