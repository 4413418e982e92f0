/*
 * Creates the scratch folder and redirects the environment to it, then deletes it when the object
 * goes.
 */
#include "ScratchHome.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

ScratchHome::ScratchHome() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the folder would land in the root directory.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-test-home.XXXXXX";
    if (!::mkdtemp(pattern.data())) return;
    // Set only after success, so an empty path_ tells the destructor that there is nothing to
    // remove.
    path_ = pattern;
    ::setenv("HOME", path_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (path_ + "/data").c_str(), 1);
    ::setenv("XDG_PICTURES_DIR", (path_ + "/Pictures").c_str(), 1);
}

ScratchHome::~ScratchHome() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace testsupport
