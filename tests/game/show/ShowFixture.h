// The salon and show scenes on the shared ui test set-up and real GL: the resource
// pack, the manual clock, recorded sound, a recording host that names private
// temporary and album folders, and a running salon for pet 1. Helpers press the
// scenes' buttons through real touches and hand host answers back as a host would.
#pragma once

#include "tests/ui/menus/UiFixture.h"

#include <string>

#include "platform/base/Log.h"

class Haircut;
class Show;
class ZRPopupMenu;
class ZRSnapshotLayer;

namespace platform {
class Image;
}

namespace showtest {

// The scene a test of the shared controls runs in.
enum class Where { Salon, Show };
const char* nameOf(Where where);

// The controls of the running scene.
struct Controls {
    platform::Node* layer = nullptr;
    ZRPopupMenu* menu = nullptr;
    ZRSnapshotLayer* snapshot = nullptr;
};

class ShowFixture : public uitest::UiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void openSalon();
    // The salon's next button, then the fade: the running show layer (null on failure).
    Show* goToShow();
    // The salon as it is, or the show scene entered from it.
    Controls enter(Where where);
    // Presses the button with that tag in the running scene's menu or photo layer.
    void press(ZRPopupMenu* menu, int tag);
    void pressShare(ZRSnapshotLayer* snapshot, int tag);
    // The host answers (tag, value) for `action`, delivered on the next frame.
    void answer(int tag, int action, const std::string& value);
    // The running scene's first layer.
    platform::Node* runningLayer() const;
    // The running scene drawn at a quarter of its size.
    platform::Image* quarterShot();
    // Plays of the effect with that key (a file's base name).
    // The background tracks started, in order.
    std::vector<std::string> musicPlayed() const;

    platform::ScopedLogCapture log_;
    Haircut* salon_ = nullptr;
    std::string temporary_;  // the host's temporary folder, ending with "/"
    std::string album_;      // the host's album folder
};

// A decoded picture from a file written by the game (null when it does not decode).
platform::Image* decodeFile(const std::string& path);

}  // namespace showtest
