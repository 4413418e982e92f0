// The program's command line. Each flag is one entry of a table in Options.cpp,
// so a new flag is a new row and a new field here. Bad arguments are reported
// with one line each and make parse() answer false.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora_host {

struct Options {
    bool headless = false;
    long frames = 60;            // --frames N: how many fixed steps a headless run takes
    bool framesGiven = false;    // --frames was on the command line
    bool help = false;           // --help
    std::string screenshot;      // --screenshot PATH: the last frame as PNG
    std::string screenshots;     // --screenshots DIR: a series named by frame (see ScreenshotSeries.h)
    long screenshotEvery = 120;  // --screenshot-every N: frames between two of the series
    int width = 768;             // --size WxH: the frame (window) size in pixels
    int height = 1024;
    std::string scene;                // --scene NAME: "game" (the default) or the platform's "demo"
    std::string script;               // --script PATH: a scripted headless session
    long monkey = 0;                  // --monkey EVENTS: a run of random events instead of a script
    uint64_t seed = 1;                // --seed S: the monkey's seed
    std::string gate;                 // --gate on|off: the grown-up's gate for this run ("" = as stored)
    std::string assets;               // --assets DIR: the resource pack (default: the build's)
    bool stats = false;               // --stats: per-frame and start-up figures at the end
    std::vector<std::string> errors;  // one line a bad argument

    // Parses argv (argv[0] is the program). False when anything was wrong.
    bool parse(int argc, const char* const* argv);
    static std::string usage(const char* program);
};

}  // namespace velmora_host
