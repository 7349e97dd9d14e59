#include "DesktopFileDialog.h"

#include <PresetFolders.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
constexpr int pollMilliseconds = 100;

std::string findOnPath(const char* name)
{
    const char* searchPath = std::getenv("PATH");
    // What execvp searches without PATH.
    const std::string folders = searchPath != nullptr ? searchPath : "/bin:/usr/bin";
    std::size_t start = 0;
    while (start <= folders.size())
    {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder[0] != '/')
            continue;
        const std::string candidate = folder + "/" + name;
        struct stat info = {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The home folder in bytes, as the framework finds it: HOME, else the password entry's.
std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0)
        return home;
    return passwordEntryHome();
}

bool isFolder(const std::string& path)
{
    struct stat info = {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The window the dialog should stay above, as the framework passes it: the active top-level
// window of ours, if any.
juce::uint64 topWindowId()
{
    if (auto* top = juce::TopLevelWindow::getActiveTopLevelWindow())
        return (juce::uint64)(juce::pointer_sized_uint)top->getWindowHandle();
    return 0;
}

// The framework's arguments for each program.
std::vector<std::string> argumentsFor(bool kdialog, const juce::String& title, bool save,
                                      const juce::String& patterns, const std::string& home,
                                      juce::uint64 windowId)
{
    std::vector<std::string> args;
    const auto add = [&args](const juce::String& s) { args.push_back(s.toStdString()); };
    if (kdialog)
    {
        add("kdialog");
        add("--title=" + title);
        if (windowId != 0)
        {
            add("--attach");
            add(juce::String(windowId));
        }
        add(save ? "--getsavefilename" : "--getopenfilename");
        if (!home.empty())
            args.push_back(home); // where it opens; bytes, as the system gave them
        add("(" + patterns.replaceCharacter(';', ' ') + ")");
        return args;
    }

    add("zenity");
    add("--file-selection");
    if (save)
        add("--confirm-overwrite");
    add("--title=" + title);
    if (save)
        add("--save");
    if (patterns.isNotEmpty() && patterns != "*" && patterns != "*.*")
        add("--file-filter=" + juce::StringArray::fromTokens(patterns, ";,|", "\"").joinIntoString(" "));
    return args;
}

// Children killed when their dialog went, until they are reaped: the kill is sent, but
// waiting for the child to go would hold up the message thread (a dialog stuck on a hung
// network folder may take long to die).
std::vector<pid_t>& killedChildren()
{
    static std::vector<pid_t> pids;
    return pids;
}

void reapKilledChildren()
{
    auto& pids = killedChildren();
    pids.erase(std::remove_if(pids.begin(), pids.end(),
                              [](pid_t pid)
                              {
                                  int status = 0;
                                  return ::waitpid(pid, &status, WNOHANG) != 0;
                              }),
               pids.end());
}

juce::String notStarted(int error)
{
    return "The file dialog could not be started: " + juce::String::fromUTF8(std::strerror(error));
}

// The answer to the bytes a dialog printed: exactly one newline ends the path.
void interpret(std::string path, juce::File& chosen, juce::String& failure)
{
    if (!path.empty() && path.back() == '\n')
        path.pop_back();
    if (path.empty())
        return; // cancelled
    if (path.find('\0') != std::string::npos || !isValidUtf8(path.c_str()))
    {
        failure = "The chosen file's name is not valid UTF-8, so it cannot be used.";
        return;
    }
    const juce::String text = juce::String::fromUTF8(path.c_str());
    if (path[0] != '/')
    {
        failure = "The file dialog did not give a full path: " + text;
        return;
    }
    const juce::File file(text);
    if (file.getFullPathName().toStdString() != path)
    {
        failure = "The chosen path cannot be used as it is: " + text;
        return;
    }
    chosen = file;
}
} // namespace

std::optional<DesktopFileDialog::Program> DesktopFileDialog::find()
{
    const std::string kdialog = findOnPath("kdialog");
    const std::string zenity = findOnPath("zenity");
    const char* session = std::getenv("KDE_FULL_SESSION");
    const bool kdeSession = session != nullptr && ::strcasecmp(session, "true") == 0;
    if (!kdialog.empty() && (kdeSession || zenity.empty()))
        return Program{kdialog, true};
    if (!zenity.empty())
        return Program{zenity, false};
    return std::nullopt;
}

DesktopFileDialog::DesktopFileDialog(const Program& program, const juce::String& title, bool save,
                                     const juce::String& filePatterns, Answer onAnswer)
    : answer(std::move(onAnswer))
{
    reapKilledChildren();

    const std::string home = homeFolder();
    const juce::uint64 windowId = topWindowId();
    std::vector<std::string> args =
        argumentsFor(program.isKDialog, title, save, filePatterns, home, windowId);

    // The host's environment, with the window zenity should stay above for the child alone.
    std::vector<std::string> ownEnvironment;
    std::vector<char*> environment;
    if (!program.isKDialog && windowId != 0)
    {
        ownEnvironment.push_back("WINDOWID=" + std::to_string(windowId));
        environment.push_back(ownEnvironment.back().data());
    }
    for (char** e = environ; e != nullptr && *e != nullptr; ++e)
        if (ownEnvironment.empty() || std::strncmp(*e, "WINDOWID=", 9) != 0)
            environment.push_back(*e);
    environment.push_back(nullptr);

    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        answerLater({}, notStarted(errno));
        return;
    }

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // zenity opens in its working directory, which the framework makes the home folder; here
    // only the child goes there. kdialog is given the folder among its arguments.
    if (!program.isKDialog && home[0] == '/' && isFolder(home))
        ::posix_spawn_file_actions_addchdir_np(&actions, home.c_str());
    // Nothing else of the host's reaches the dialog; the pipe then ends when the child does.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    // A host's ignored or blocked signals would stay ignored or blocked in the program.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int error =
        ::posix_spawn(&pid, program.path.c_str(), &actions, &attributes, argv.data(), environment.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);

    if (error != 0)
    {
        ::close(pipeEnds[0]);
        answerLater({}, notStarted(error));
        return;
    }

    child = pid;
    output = pipeEnds[0];
    ::fcntl(output, F_SETFL, ::fcntl(output, F_GETFL) | O_NONBLOCK);
    startTimer(pollMilliseconds);
}

DesktopFileDialog::~DesktopFileDialog()
{
    stopTimer();
    if (output >= 0)
        ::close(output);
    if (child > 0)
    {
        int status = 0;
        // Not killed when it has gone already: its number may belong to another process.
        if (::waitpid(child, &status, WNOHANG) == 0)
        {
            ::kill(child, SIGKILL);
            killedChildren().push_back(child);
        }
    }
    reapKilledChildren();
}

void DesktopFileDialog::readOutput()
{
    char buffer[4096];
    while (output >= 0)
    {
        const ssize_t got = ::read(output, buffer, sizeof(buffer));
        if (got > 0)
            bytes.append(buffer, (std::size_t)got);
        else if (got < 0 && errno == EINTR)
            continue;
        else
        {
            if (got == 0)
            {
                ::close(output);
                output = -1;
            }
            return; // nothing more for now
        }
    }
}

void DesktopFileDialog::timerCallback()
{
    reapKilledChildren();
    readOutput(); // so a long answer never fills the pipe and stalls the child
    int status = 0;
    const pid_t gone = ::waitpid(child, &status, WNOHANG);
    if (gone == 0 || (gone < 0 && errno == EINTR))
        return;

    // Gone: reaped here with its status, or reaped by the host (one that ignores SIGCHLD or
    // collects every child), whose status is lost; its output then decides alone.
    stopTimer();
    child = -1;
    readOutput();
    if (output >= 0)
    {
        // Something the program started still holds the pipe; what was written counts.
        ::close(output);
        output = -1;
    }

    const bool refused = gone > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    juce::File chosen;
    juce::String failure;
    if (!refused)
        interpret(std::move(bytes), chosen, failure);
    answerLater(chosen, failure);
}

// From the message loop, not from inside this object: the answer may open the next dialog,
// which replaces this one.
void DesktopFileDialog::answerLater(const juce::File& chosen, const juce::String& failure)
{
    juce::MessageManager::callAsync(
        [dialog = juce::WeakReference<DesktopFileDialog>(this), chosen, failure]
        {
            if (dialog == nullptr || !dialog->answer)
                return;
            const auto a = std::move(dialog->answer);
            dialog->answer = nullptr;
            a(chosen, failure);
        });
}
