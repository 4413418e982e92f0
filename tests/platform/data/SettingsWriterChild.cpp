// Writes the settings file in a loop until it is killed: the kill -9 test's child.
// Each round stores a counter and a text derived from it, so a reader can tell a
// whole file from a torn one. It carries on from the counter the file holds.
#include <cstdio>
#include <string>

#include "platform/data/UserDefault.h"

std::string settingsCheckText(int counter) {
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += std::to_string(counter * 31 + i) + ",";
    return text;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s settings-file\n", argv[0]);
        return 2;
    }
    platform::UserDefault* settings = platform::UserDefault::getInstance();
    settings->setFilePathForTests(argv[1]);
    for (int counter = settings->getIntegerForKey("counter", 0) + 1;; ++counter) {
        settings->setIntegerForKey("counter", counter);
        settings->setStringForKey("check", settingsCheckText(counter));
        settings->setBoolForKey("isEffectMute", counter % 2 == 0);
        if (!(counter % 5 == 0 ? settings->flushAndWait() : settings->flush())) return 1;
    }
}
