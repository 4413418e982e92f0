/*
 * Supplies the pack's tests with their inputs. The pack's folder and the generator's path come
 * from environment variables, and files are read whole into memory. The generator runs as a child
 * process that is waited for, so its output is complete when runGenerator returns.
 */
#include "tests/assets/PackFiles.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace assets_test {

namespace {

std::string fromEnv(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable becomes an empty string, which the tests can check for.
    return v ? v : "";
}

}  // namespace

std::string packDir() {
    return fromEnv("VELMORA_ASSETS_DIR");
}
std::string generatorPath() {
    return fromEnv("VELMORA_ASSETS_GENERATOR");
}

std::vector<std::string> readManifest(const std::string& dir) {
    std::vector<std::string> lines;
    // A manifest that can't be opened gives an empty list.
    std::ifstream in(dir + "/manifest.txt");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool runGenerator(const std::string& dir, int threads) {
    const std::string program = generatorPath();
    const std::string count = std::to_string(threads);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(dir.c_str()),
                               const_cast<char*>("--threads"), const_cast<char*>(count.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // The exit code has meaning only after a normal exit, so a child ended by a signal counts as
    // failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace assets_test
