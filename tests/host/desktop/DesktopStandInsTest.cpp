// The desktop's stand-ins for the camera overlay and the social upload: what they
// answer, and that the files they leave are real pictures a viewer can open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopStandIns.h"
#include "platform/host/HostReceiver.h"
#include "platform/render/Image.h"

using desktop::DesktopHost;

namespace {
// Owns a scratch folder for one test. The destructor removes it with everything inside, also when
// an ASSERT returns from the test early, so each test declares it first and writes only beneath
// its path.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the generated suffix over the six X characters in place, so this has to
        // be a writable array and not a pointer to a literal.
        char pattern[] = "/tmp/velmora-standin-test-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// 40 × 30: the left half transparent, the right half opaque red.
std::string writeOverlay(const std::string& folder) {
    platform::Image overlay;
    overlay.initWithColor(40, 30, platform::Color4B(0, 0, 0, 0), false);
    // Columns 20 to 39 become red, so a sample at x = 5 falls on the transparent half and one at x
    // = 32 well inside the opaque one, away from the edge at 20.
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x) overlay.setPixel(x, y, platform::Color4B(220, 20, 30, 255));
    std::string path = folder + "/overlay.png";
    EXPECT_TRUE(overlay.saveToPNG(path));
    return path;
}

struct Delivered {
    int tag;
    std::string value;
    int action;
};
// Shared by the tests because receive is a plain function with no state of its own; a test that
// installs it must clear this list first.
std::vector<Delivered> delivered;
void receive(int tag, const std::string& value, int action) { delivered.push_back({tag, value, action}); }

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(CameraOverlayStandIn, ThePetIsComposedOverAPlainBackdropAsAJpeg) {
    TempDir dir;
    std::string photoPath = desktop::composeCameraOverlayStandIn(writeOverlay(dir.path), dir.path + "/");
    ASSERT_FALSE(photoPath.empty());
    EXPECT_EQ(photoPath.substr(photoPath.size() - 4), ".jpg");
    platform::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(photoPath, false));
    ASSERT_EQ(photo.getWidth(), 40);
    ASSERT_EQ(photo.getHeight(), 30);
    // Where the pet is not, the backdrop: light and opaque; where it is, the pet.
    platform::Color4B ground = photo.getPixel(5, 15), pet = photo.getPixel(32, 15);
    // The overlay has alpha 0 at this pixel, so a result of 255 shows that the backdrop was put
    // beneath it.
    EXPECT_EQ(ground.a, 255);
    EXPECT_GT(ground.r, 180);
    EXPECT_GT(ground.g, 180);
    EXPECT_GT(ground.b, 200);
    // JPEG is lossy, so the red written as 220 may come back slightly changed; anything from 208
    // to 232 passes.
    EXPECT_NEAR(pet.r, 220, 12);
    EXPECT_LT(pet.g, 50);
}

TEST(CameraOverlayStandIn, TheHostAnswersTheCameraRequestWithTheComposedPhoto) {
    TempDir dir;
    // A temporary folder looked up through TMPDIR now resolves inside the scratch folder, so what
    // is put there goes away with dir. The variable belongs to the whole process and is unset
    // again at the end.
    setenv("TMPDIR", dir.path.c_str(), 1);
    delivered.clear();
    platform::HostReceiver::install(receive, nullptr);
    DesktopHost host(true);
    // The request is one string split by bars, with the overlay's path first. The second request
    // names a picture that does not exist.
    host.actionVoidCallback(30, 112, writeOverlay(dir.path) + "|1|0|0|1|0|true");
    host.actionVoidCallback(30, 112, dir.path + "/missing.png|1|0|0|1|0|");
    host.deliverAnswers();
    // Both requests get an answer, in the order they were made; the failed one is not dropped.
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].tag, 112);
    EXPECT_EQ(delivered[0].action, 30);
    platform::Image photo;
    EXPECT_TRUE(photo.initWithImageFile(delivered[0].value, false)) << delivered[0].value;
    // No overlay to compose: the answer says no photo, as a closed camera would.
    EXPECT_EQ(delivered[1].value, "");
    bool named = false;
    for (const std::string& line : host.journal()) named = named || line.find("camera overlay stand-in") != std::string::npos;
    EXPECT_TRUE(named);
    // The receiver is installed for the process, not for this host, so it is taken out before
    // other tests run.
    platform::HostReceiver::install(nullptr, nullptr);
    unsetenv("TMPDIR");
}

TEST(SocialUploadStandIn, ThePhotoIsKeptWithANoteNamingTheApplication) {
    TempDir dir;
    std::string photo = writeOverlay(dir.path);
    DesktopHost host(true);
    host.setDataFolder(dir.path);
    host.actionVoid(8, "493027561184290|" + photo + "|");
    ASSERT_FALSE(host.journal().empty());
    const std::string line = host.journal().back();
    const std::string prefix = "social upload stand-in kept ";
    // rfind with position 0 can match only at the start, which makes it a starts-with check.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // The journal line is the only place the test learns the kept file's path from, so its wording
    // is part of what is checked.
    const std::string kept = line.substr(prefix.size());
    EXPECT_EQ(kept.rfind(dir.path + "/social-upload-stand-in/", 0), 0u) << kept;
    // The photo is kept byte for byte, not decoded and encoded again.
    EXPECT_EQ(readAll(kept), readAll(photo));
    const std::string note = readAll(kept + ".json");
    EXPECT_NE(note.find("\"appId\":\"493027561184290\""), std::string::npos) << note;
    EXPECT_NE(note.find("stand"), std::string::npos);

    // A photo that cannot be found is reported in the journal as a failure, and no kept path is
    // given.
    host.actionVoid(8, "493027561184290|" + dir.path + "/gone.jpg|");
    EXPECT_EQ(host.journal().back(), "social upload stand-in failed");
}
