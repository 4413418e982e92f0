/*
 * Runs other programs in two ways. runProgram goes through the shell, blocks until the program
 * ends and returns the output in memory. startProgram returns at once with a process id, sends the
 * output to a file, and needs waitProgram afterwards to collect the exit status.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

namespace programtest {

ProgramRun runProgram(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    // The status keeps its initial -1 here.
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

namespace {
bool sameName(const std::string& a, const std::string& b) {
    // Compares up to and including the "=", so "HOME=/x" matches "HOME=/y" but not "HOMEDIR=/y".
    const size_t end = a.find('=');
    return end != std::string::npos && b.size() > end && b.compare(0, end + 1, a, 0, end + 1) == 0;
}
}  // namespace

pid_t startProgram(const std::vector<std::string>& args, const std::vector<std::string>& own,
                   const std::string& dir, const std::string& log) {
    if (args.empty()) return -1;
    std::vector<std::string> env(own);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& mine : own)
            replaced = replaced || sameName(mine, entry);
        if (!replaced) env.push_back(entry);
    }
    // The pointers lead into the strings of args and env, so env must be complete before they are
    // taken and must not change until the spawn.
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // File actions run in the order they are added: the folder changes first, so a relative log
    // path is resolved inside dir.
    if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&files, dir.c_str());
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    return started == 0 ? pid : -1;
}

int waitProgram(pid_t pid) {
    int status = 0;
    // waitpid reads 0 and negative ids as groups of children, so the -1 of a failed start must not
    // reach it.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace programtest
