#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// How the preset manager asks the user for a file to import or export. Both calls return at
// once; the answer comes later on the message thread: the chosen file, or an empty
// juce::File when the user cancelled. A chooser destroyed before it answered never answers.
class PresetFileChooser
{
public:
    using Answer = std::function<void(const juce::File& chosen)>;

    virtual ~PresetFileChooser() = default;

    // An existing file to read.
    virtual void chooseFileToImport(Answer answer) = 0;
    // A file to write; the dialog asks before an existing file is replaced.
    virtual void chooseFileToExport(Answer answer) = 0;
};

// The framework's asynchronous file chooser: the desktop's dialog where the framework finds
// one (zenity, kdialog), otherwise its own file browser in a window of its own. Modal loops
// are out of the question inside a host, so nothing here waits for the user.
//
// One dialog at a time: a request while a dialog is open is ignored, and the open dialog keeps
// its answer. Destroying the chooser closes an open dialog without answering.
class AsyncPresetFileChooser : public PresetFileChooser
{
public:
    // filePatterns as the framework's chooser takes them, for example "*.pilkpreset".
    explicit AsyncPresetFileChooser(juce::String filePatterns);
    ~AsyncPresetFileChooser() override;

    void chooseFileToImport(Answer answer) override;
    void chooseFileToExport(Answer answer) override;

    bool isOpen() const { return open; }

private:
    void launch(const juce::String& title, int flags, Answer answer);

    juce::String patterns;
    // The framework's chooser must outlive its dialog; it is kept until the next dialog.
    std::unique_ptr<juce::FileChooser> chooser;
    bool open = false;

    JUCE_DECLARE_NON_COPYABLE(AsyncPresetFileChooser)
};
