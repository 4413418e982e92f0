// Runs a program (the game program, in the end-to-end tests) and keeps what it printed
// and its exit status.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace programtest {

struct ProgramRun {
    int status = -1;     // as pclose answers it: 0 for a clean exit
    std::string output;  // standard output and error together
};

// `command` goes to the shell as it is: quote what needs quoting.
ProgramRun runProgram(const std::string& command);

// Starts args[0] with `args` in the folder `dir` (empty: this one), with this process's
// environment in which each "NAME=value" of `own` replaces the inherited NAME (of two
// equal names the first would win); both of its streams go to the file `log`.
// Answers its process id, or -1 when it could not be started. No shell is involved.
pid_t startProgram(const std::vector<std::string>& args, const std::vector<std::string>& own,
                   const std::string& dir, const std::string& log);
// Waits for a started program: its exit status, or -1 when it did not exit by itself.
int waitProgram(pid_t pid);

}  // namespace programtest
