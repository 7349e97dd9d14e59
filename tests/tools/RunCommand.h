/*
 * Runs a shell command to its end and returns its exit status and output together; quoted keeps a
 * path with spaces one argument.
 */
#pragma once

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace vsttest
{
struct CommandResult
{
    // -1 when the pipe could not be opened or the shell ended without exiting.
    int status;
    std::string output; // standard output and standard error together
};

inline CommandResult runCommand(const std::string& command)
{
    CommandResult result{-1, {}};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        result.output += line;
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}
} // namespace vsttest
