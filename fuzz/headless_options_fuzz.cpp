// Splits arbitrary bytes into a command line (NUL separates arguments) and
// parses it as the velmora program would.
#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/Options.cpp"  // the program's parser is not part of a library

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"velmora"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    velmora_host::Options options;
    bool ok = options.parse(static_cast<int>(argv.size()), argv.data());
    if (ok && (options.frames < 0 || !options.errors.empty())) __builtin_trap();
    return 0;
}
