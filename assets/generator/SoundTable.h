// The game's sound effects, in the order the game registers them at start-up.
// Header-only so that the generator and the pack's tests read the one list; each
// entry is a path relative to the pack's root, and its key is the base name.
#pragma once

#include <cstddef>

namespace assets {

inline constexpr const char* kSoundEffectFiles[] = {
    // Scenery and interface.
    "sound/spring.mp3",
    "sound/bg1_bird.mp3",
    "sound/bg1_car.mp3",
    "sound/bg1_flower.mp3",
    "sound/bg1_picture.mp3",
    "sound/bg2_grass.mp3",
    "sound/bg2_hobbyhorse.mp3",
    "sound/bg2_radish.mp3",
    "sound/bg3_brush.mp3",
    "sound/bg3_pallet.mp3",
    "sound/birds.mp3",
    "sound/button.mp3",
    "sound/camera.wav",
    "sound/car.mp3",
    "sound/children1.mp3",
    "sound/children2.mp3",
    "sound/close.mp3",
    "sound/ferrisWheel.mp3",
    "sound/monkey_hi.mp3",
    "sound/bg_guidepost.mp3",
    // Salon tools.
    "sound/tools/towel_click.mp3",
    "sound/tools/bell.mp3",
    "sound/tools/bubble.mp3",
    "sound/tools/clipper.mp3",
    "sound/tools/clipper_click.mp3",
    "sound/tools/comb.mp3",
    "sound/tools/comb_click.mp3",
    "sound/tools/curlers.mp3",
    "sound/tools/curlers_click.mp3",
    "sound/tools/decorate_drag.mp3",
    "sound/tools/decorate_on.mp3",
    "sound/tools/decorate_trash.mp3",
    "sound/tools/dryer.mp3",
    "sound/tools/dryer_click.mp3",
    "sound/tools/forfex.mp3",
    "sound/tools/hair_dye.mp3",
    "sound/tools/hair_dye_click.mp3",
    "sound/tools/hair_restorer.mp3",
    "sound/tools/hair_restorer_click.mp3",
    "sound/tools/hair_straightener.mp3",
    "sound/tools/hair_straightener_click.mp3",
    "sound/tools/perm.mp3",
    "sound/tools/perm_click.mp3",
    "sound/tools/razor.mp3",
    "sound/tools/razor_click.mp3",
    "sound/tools/shampoo.mp3",
    "sound/tools/shampoo_click.mp3",
    "sound/tools/shower.mp3",
    "sound/tools/towel.mp3",
    // The pets' voices: nine expressions for each kind.
    "sound/expression/cat_a.mp3",
    "sound/expression/cat_happy.mp3",
    "sound/expression/cat_hello.mp3",
    "sound/expression/cat_hi.mp3",
    "sound/expression/cat_idle.mp3",
    "sound/expression/cat_malaise.mp3",
    "sound/expression/cat_smile.mp3",
    "sound/expression/cat_surprise.mp3",
    "sound/expression/cat_well.mp3",
    "sound/expression/dog_a.mp3",
    "sound/expression/dog_happy.mp3",
    "sound/expression/dog_hello.mp3",
    "sound/expression/dog_hi.mp3",
    "sound/expression/dog_idle.mp3",
    "sound/expression/dog_malaise.mp3",
    "sound/expression/dog_smile.mp3",
    "sound/expression/dog_surprise.mp3",
    "sound/expression/dog_well.mp3",
    "sound/expression/monkey_a.mp3",
    "sound/expression/monkey_happy.mp3",
    "sound/expression/monkey_hello.mp3",
    "sound/expression/monkey_hi.mp3",
    "sound/expression/monkey_idle.mp3",
    "sound/expression/monkey_malaise.mp3",
    "sound/expression/monkey_smile.mp3",
    "sound/expression/monkey_surprise.mp3",
    "sound/expression/monkey_well.mp3",
    "sound/expression/rabbit_a.mp3",
    "sound/expression/rabbit_happy.mp3",
    "sound/expression/rabbit_hello.mp3",
    "sound/expression/rabbit_hi.mp3",
    "sound/expression/rabbit_idle.mp3",
    "sound/expression/rabbit_malaise.mp3",
    "sound/expression/rabbit_smile.mp3",
    "sound/expression/rabbit_surprise.mp3",
    "sound/expression/rabbit_well.mp3",
};

inline constexpr std::size_t kSoundEffectCount = sizeof(kSoundEffectFiles) / sizeof(kSoundEffectFiles[0]);
static_assert(kSoundEffectCount == 85, "the game registers 85 effects");

// The background tracks the scenes ask for by number ("sound/background%d.mp3").
inline constexpr int kMusicTrackNumbers[] = {1, 2, 11, 12, 13};

// The scenery sound the title plays for the monkey's greeting (registered before the
// pets' voices, so its key wins): the monkey's own "hi", made with the pets' voices.
inline constexpr const char* kMonkeyGreetingFile = "sound/monkey_hi.mp3";

}  // namespace assets
