// A whole visit played by the program itself, headless, from a checked-in script:
// the title scene, a pet from the wheel, a haircut, the show, a photo saved into the
// album, mailed, entered in the contest and uploaded, a photo through the camera
// overlay, back to the salon, start over and the title scene again. The album photo
// must be a real picture of the groomed pet (a PNG copy is left beside the test), and
// every file the desktop host wrote on the way must hold a picture that decodes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/render/Image.h"
#include "tests/support/ProgramRun.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program with `args` and the environment plus `extra`; its output goes to `log`.
int run(const std::vector<std::string>& args, const std::vector<std::string>& extra, const std::string& log) {
    return programtest::waitProgram(programtest::startProgram(args, extra, "", log));
}

std::vector<uint8_t> decodeBase64(const std::string& text) {
    std::vector<uint8_t> out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        int d = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (d < 0) continue;  // line breaks and padding
        value = (value << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((value >> bits) & 0xFF));
        }
    }
    return out;
}

// The photo attached to a MIME message written by the desktop host, decoded.
platform::Image* attachedPhoto(const std::string& eml) {
    size_t header = eml.find("Content-Type: image/jpeg; name=\"screenshot.jpg\"");
    if (header == std::string::npos) return nullptr;
    size_t start = eml.find("\r\n\r\n", header);
    size_t end = eml.find("--velmora-part-boundary--", start);
    if (start == std::string::npos || end == std::string::npos) return nullptr;
    std::vector<uint8_t> bytes = decodeBase64(eml.substr(start + 4, end - start - 4));
    platform::Image* image = platform::Image::create();
    return image->initWithImageData(bytes.data(), bytes.size(), false) ? image : nullptr;
}

// All the paths that follow `label` in the output, in order.
std::vector<std::string> pathsAfter(const std::string& output, const std::string& label) {
    std::vector<std::string> paths;
    std::regex line(label + " (\\S+)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        paths.push_back((*it)[1]);
    return paths;
}

// The dog's fur and the salon's purple sofa are not in the photo's frame colours:
// count the tan pixels of the middle of the picture.
double furShare(platform::Image* photo) {
    int fur = 0, all = 0;
    for (int y = photo->getHeight() / 4; y < photo->getHeight() * 3 / 4; y += 4)
        for (int x = photo->getWidth() / 4; x < photo->getWidth() * 3 / 4; x += 4) {
            platform::Color4B c = photo->getPixel(x, y);
            ++all;
            fur += c.r > 170 && c.r > c.g + 25 && c.g > c.b + 20 && c.b < 170;
        }
    return all ? static_cast<double>(fur) / all : 0;
}

TEST(HeadlessSession, AVisitFromTheTitleSceneToAnAlbumPhotoAndBack) {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("velmora-visit-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const std::string log = "visit.log";
    int status = run({VELMORA_PROGRAM, "--headless", "--frames", "1002", "--script", VELMORA_VISIT_SCRIPT},
                     {"HOME=" + root, "XDG_PICTURES_DIR=" + root + "/Pictures", "XDG_DATA_HOME=" + root + "/data",
                      "TMPDIR=" + root, "SDL_AUDIODRIVER=dummy"},
                     log);
    const std::string output = readAll(log);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("\nE/"), std::string::npos) << output;
    EXPECT_NE(output.find("ran 1002 frames"), std::string::npos);

    // The album photo, then the question, then the title scene asking for its more-games button again.
    std::smatch saved;
    ASSERT_TRUE(std::regex_search(output, saved, std::regex("album saved (\\S+\\.jpg)"))) << output;
    const size_t question = output.find("ask 3 107 Are you sure you want to start over?");
    ASSERT_NE(question, std::string::npos) << output;
    EXPECT_GT(question, static_cast<size_t>(saved.position(0)));
    EXPECT_NE(output.find("action 19 ", question), std::string::npos) << "no title scene after start over";

    const std::string photoPath = saved[1];
    EXPECT_EQ(photoPath.rfind(root + "/Pictures/Velmora/Velmora", 0), 0u) << photoPath;
    platform::Image* photo = platform::Image::create();
    ASSERT_TRUE(photo->initWithImageFile(photoPath, false)) << photoPath;
    EXPECT_EQ(photo->getWidth(), 768);
    EXPECT_EQ(photo->getHeight(), 1024);
    EXPECT_GT(furShare(photo), 0.15) << "the photo does not look like the pet";
    photo->saveToPNG("visit-album-photo.png");  // to look at

    // The share mail and the contest mail, each with the photo attached.
    std::vector<std::string> mails = pathsAfter(output, "mail");
    ASSERT_EQ(mails.size(), 2u) << output;
    const std::string share = readAll(mails[0]), contest = readAll(mails[1]);
    EXPECT_NE(share.find("To: \r\nSubject: Velmora!\r\n"), std::string::npos) << share.substr(0, 200);
    EXPECT_NE(share.find("Here is a link to Velmora in the App Store: https://"), std::string::npos);
    EXPECT_NE(contest.find("To: contest@velmora-games.example\r\nSubject: Submit for Pet Contest\r\n"),
              std::string::npos);
    for (const std::string* eml : {&share, &contest}) {
        platform::Image* attached = attachedPhoto(*eml);
        ASSERT_NE(attached, nullptr);
        EXPECT_EQ(attached->getWidth(), 768);
        EXPECT_GT(furShare(attached), 0.15);
    }
    // The stand-ins: the upload kept, the camera's photo composed and then shown.
    std::vector<std::string> kept = pathsAfter(output, "social upload stand-in kept");
    std::vector<std::string> composed = pathsAfter(output, "camera overlay stand-in photo");
    ASSERT_EQ(kept.size(), 1u) << output;
    ASSERT_EQ(composed.size(), 1u) << output;
    for (const std::string& path : {kept[0], composed[0]}) {
        platform::Image* picture = platform::Image::create();
        ASSERT_TRUE(picture->initWithImageFile(path, false)) << path;
        EXPECT_GT(furShare(picture), 0.1) << path;
    }
    EXPECT_NE(output.find("ask 30 112 " + root), std::string::npos);

    for (const char* shot : {"visit-show.png", "visit-photo.png", "visit-overlay.png", "visit-salon-again.png",
                             "visit-welcome-again.png"})
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    std::filesystem::remove_all(root);
}

}  // namespace
