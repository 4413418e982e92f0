// The title scene on the shared ui test set-up: the sounds registered as at
// start-up, a welcome layer in the running scene (its entrance finished), and a
// recording salon seam that counts how often the scene asked for the salon.
#pragma once

#include "tests/ui/menus/UiFixture.h"

#include <string>

class Welcome;

namespace welcometest {

class WelcomeFixture : public uitest::UiFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new welcome scene replaces the running one; welcome_ is its layer.
    void freshWelcome();
    // Presses play and lets the view slide until the wheel turns.
    void pressPlayAndWait();
    // Taps the centre of cabin i (1 … 4), in world space.
    void tapCabin(int cabin);
    // How often the effect with that key was started (its file's base name).
    bool stopped(unsigned soundId) const;

    Welcome* welcome_ = nullptr;
    static int s_salonRequests;
    static bool s_salonBuilds;  // false: the seam answers null
    static platform::Scene* buildSalon();
};

}  // namespace welcometest
