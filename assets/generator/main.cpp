// velmora_assets: generates the game's resource pack into a folder.
//   velmora_assets <out-dir> [--threads N]
//   velmora_assets --contact-sheet <pack-dir> <sheet.png>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "assets/generator/ContactSheet.h"
#include "assets/generator/Families.h"
#include "assets/generator/Pack.h"

// Under the thread checker: cairo recycles its pattern and surface objects through
// lock-free pools whose atomics live in the uninstrumented library, so the checker
// sees each reuse on another thread as a race. Only races inside cairo are waived.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libcairo.so\n";
}

namespace {

// Cairo's font caches and fontconfig's would otherwise outlive the program as
// allocations a leak checker reports; nothing of cairo is alive any more here.
int finish(int status) {
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--contact-sheet") == 0) {
        return finish(assets::writeContactSheet(argv[2], argv[3]) ? 0 : 1);
    }
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--threads") == 0)) {
        std::fprintf(stderr,
                     "usage: velmora_assets <out-dir> [--threads N]\n"
                     "       velmora_assets --contact-sheet <pack-dir> <sheet.png>\n");
        return 2;
    }
    unsigned threads = std::thread::hardware_concurrency();
    if (argc == 4) {
        char* end = nullptr;
        const long n = std::strtol(argv[3], &end, 10);
        if (!end || *end || n < 1 || n > 256) {
            std::fprintf(stderr, "velmora_assets: bad thread count '%s'\n", argv[3]);
            return 2;
        }
        threads = static_cast<unsigned>(n);
    }
    if (threads == 0) threads = 2;

    assets::Pack pack;
    assets::addBasePictures(pack);
    assets::addSoundEffects(pack);
    assets::addPetVoices(pack);
    assets::addMusic(pack);
    assets::addButtonPictures(pack);
    assets::addWelcomePictures(pack);
    assets::addDialogs(pack);
    assets::addSurveys(pack);
    assets::addHairTufts(pack);
    assets::addToolbar(pack);
    assets::addSalon(pack);
    assets::addParticles(pack);
    assets::addPets(pack);
    assets::addWelcomeScenery(pack);
    assets::addShowBackdrops(pack);
    if (!pack.run(argv[1], threads)) {
        std::fprintf(stderr, "velmora_assets: the pack is incomplete\n");
        return finish(1);
    }
    return finish(0);
}
