#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

// The desktop's own file dialog, zenity or kdialog, run as a child process of ours.
//
// Not through the framework's chooser: for zenity it changes the working directory of the
// whole host process to the home folder (and leaves it there) and sets WINDOWID in the host's
// environment, and it reads the chosen path back as text, trimmed (a trailing space goes) and
// converted from UTF-8 without a check (other bytes are rewritten), so the file written would
// be another than the one the dialog confirmed. Putting the working directory back afterwards
// would still leave it changed for every thread of the host while the dialog is open, and the
// bytes of the path would be lost before they could be compared. So the program gets its
// arguments as an argv, the home folder (where the dialog opens) as its own working directory
// only, and its output is read as bytes; a path is answered only when a juce::File holds it
// exactly, and refused with a reason otherwise.
class DesktopFileDialog : private juce::Timer
{
public:
    // failure is empty on a choice and on a cancel (chosen is empty on a cancel).
    using Answer = std::function<void(const juce::File& chosen, const juce::String& failure)>;

    struct Program
    {
        std::string path; // as found on PATH, in bytes
        bool isKDialog;
    };

    // The program the framework would pick: kdialog in a KDE session or where zenity is
    // missing, else zenity; none when neither is installed. Looked up on PATH at each call,
    // without starting anything; entries that are not absolute are passed over, so no
    // program is ever run from wherever the host's working directory happens to be.
    static std::optional<Program> find();

    // Starts the program's dialog for one file to open, or to save (the dialog then asks
    // before an existing file is replaced). Returns at once; the answer comes later on the
    // message thread, from a timer that polls the child, so nothing waits and nothing is
    // modal. A program that cannot be started is answered as a failure.
    DesktopFileDialog(const Program& program, const juce::String& title, bool save,
                      const juce::String& filePatterns, Answer answer);
    // An open dialog is killed; it never answers.
    ~DesktopFileDialog() override;

    // The child's process id while it runs, else -1.
    pid_t getProcessId() const { return child; }

private:
    void timerCallback() override;
    // Reads what the child has written so far; closes the pipe at its end.
    void readOutput();
    void answerLater(const juce::File& chosen, const juce::String& failure);

    pid_t child = -1;
    int output = -1; // the read end of the child's standard output
    std::string bytes;
    Answer answer;

    JUCE_DECLARE_WEAK_REFERENCEABLE(DesktopFileDialog)
    JUCE_DECLARE_NON_COPYABLE(DesktopFileDialog)
};
