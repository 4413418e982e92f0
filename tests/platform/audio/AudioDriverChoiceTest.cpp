// Which drivers SDL is asked to try when nobody named one: its own order, without
// an ALSA that has nothing to play on, and never the drivers it only uses by name.
#include "platform/audio/AudioDriverChoice.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(AudioDriverChoiceTest, AnAlsaWithNothingToPlayOnIsLeftOutOfSdlsOwnOrder) {
    const std::vector<std::string> built{"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"};
    struct Case {
        bool chosenByUser, alsaMayPlay;
        std::string expected;
    } cases[] = {
        {false, true, ""},  // SDL chooses, as it always did
        {true, false, ""},  // SDL_AUDIODRIVER says which
        {true, true, ""},
        {false, false, "pulseaudio,pipewire,dsp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultAudioDrivers(built, c.chosenByUser, c.alsaMayPlay), c.expected)
            << c.chosenByUser << c.alsaMayPlay;
    EXPECT_EQ(defaultAudioDrivers({"alsa", "dummy"}, false, false), "") << "nothing left: SDL chooses";
    EXPECT_EQ(defaultAudioDrivers({}, false, false), "");
}

}  // namespace
}  // namespace platform
