// Shared main for every test executable: quiet debug lines unless asked for, and a
// scratch home for the run.
#include <cstdlib>

#include <gtest/gtest.h>

#include "ScratchHome.h"
#include "platform/base/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("VELMORA_VERBOSE")) platform::setStderrLogLevel(platform::LogPriority::Warn);
    testsupport::ScratchHome home;
    return RUN_ALL_TESTS();
}
