// Runs a command line (the game program, in the end-to-end tests) to its end and keeps
// what it printed on both streams, and its exit status.
#pragma once

#include <string>

namespace programtest {

struct ProgramRun {
    int status = -1;     // as pclose answers it: 0 for a clean exit
    std::string output;  // standard output and error together
};

// `command` goes to the shell as it is: quote what needs quoting.
ProgramRun runProgram(const std::string& command);

}  // namespace programtest
