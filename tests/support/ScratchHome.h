// A home of its own for a test process: HOME and the data and pictures folders point
// into a fresh folder under the temporary folder, so what a test stores by default
// (settings, album, analytics) never lands in the home of whoever runs the tests.
#pragma once

#include <string>

namespace testsupport {

class ScratchHome {
public:
    ScratchHome();   // sets the variables; leaves them as they were when no folder can be made
    ~ScratchHome();  // removes the folder and all in it
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace testsupport
