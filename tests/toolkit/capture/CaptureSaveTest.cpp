// Writing the last capture: the format by the file's extension, alpha dropped for
// JPEG, un-premultiplying in place, file captures re-encoded or copied byte for byte,
// the temporary-folder and album forms with their host requests, and saves that
// fail leaving the old file as it was and no stray file behind.
#include <filesystem>
#include <string>
#include <vector>

#include "CaptureFixture.h"
#include "platform/base/Clock.h"
#include "platform/data/FileUtils.h"
#include "platform/render/Image.h"
#include "platform/render/nodes/LayerColor.h"
#include "toolkit/QZUtils.h"

using namespace platform;
using capturetest::colourAt;
using capturetest::folderNames;
using capturetest::near;
using capturetest::readBytes;

namespace {

// A decoded file, straight colours as stored.
Image* decoded(const std::string& path) {
    // Null stands for a file that cannot be read or decoded, so callers assert on the result
    // before they use it.
    Image* image = Image::create();
    return image->initWithImageFile(path, /*premultiply=*/false) ? image : nullptr;
}

// Looks at the bytes and not at the name, so a file whose contents do not match its extension is
// noticed.
Image::Format formatOf(const std::string& path) {
    std::vector<uint8_t> bytes = readBytes(path);
    return Image::detectFormat(bytes.data(), bytes.size());
}

// Half-transparent red over nothing: premultiplied (≈50, 0, 0, 128) in the capture.
void captureHalfTransparent() {
    LayerColor* layer = LayerColor::create(Color4B(100, 0, 0, 128), 768, 1024);
    // The area is in points and the last argument is false, which gives one pixel a point: a
    // picture of 64 × 32 pixels.
    ASSERT_NE(QZUtils::captureScreen(layer, Rect(0, 0, 64, 32), false), nullptr);
}

// One save and what must come of it. The extension decides the format and jpeg does not: "a.png"
// with jpeg set stays a PNG but loses its alpha, and "a.jpg" without it is a JPEG all the same.
struct FormatCase {
    // Becomes the last part of the gtest name, so it must be unique within its suite and hold only
    // letters, digits and underscores.
    const char* name;
    const char* file;
    bool jpeg;
    Image::Format format;
    bool alphaKept;
};

class SaveFormatTest : public CaptureTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(SaveFormatTest, WritesTheFormatTheExtensionNames) {
    REQUIRE_CAPTURE_GL();
    const FormatCase& c = GetParam();
    captureHalfTransparent();
    const std::string path = dir_ + "/" + c.file;
    ASSERT_TRUE(QZUtils::saveLastScreenShot(path.c_str(), c.jpeg, false));
    EXPECT_EQ(formatOf(path), c.format);
    Image* saved = decoded(path);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getWidth(), 64);
    EXPECT_EQ(saved->getHeight(), 32);
    EXPECT_EQ(saved->hasAlpha(), c.alphaKept);
    // Without unblending the premultiplied pixels are written as they are.
    const Color4B pixel = colourAt(saved, 0.5f, 0.5f);
    // Red 100 at alpha 128 is held as 100 × 128 ÷ 255, about 50. The tolerance leaves room for
    // JPEG's losses.
    EXPECT_NEAR(pixel.r, 50, 4);
    // Alpha can be compared exactly: PNG keeps the 128 as it is, and a file without alpha reads
    // back as opaque, 255.
    EXPECT_EQ(pixel.a, c.alphaKept ? 128 : 255);
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, SaveFormatTest,
    ::testing::Values(FormatCase{"Png", "a.png", false, Image::Format::PNG, true},
                      FormatCase{"PngWithoutAlpha", "a.png", true, Image::Format::PNG, false},
                      FormatCase{"Jpg", "a.jpg", true, Image::Format::JPEG, false},
                      FormatCase{"JpgEvenWhenNotAsked", "a.jpg", false, Image::Format::JPEG, false},
                      FormatCase{"UpperCaseJpeg", "a.JPEG", true, Image::Format::JPEG, false}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

// Un-premultiplying works on the held picture itself, not on a copy, so a second save starts from
// colours that the first one has already brightened. The test pins this down by saving twice and
// following the red value.
TEST_F(CaptureTest, UnblendingChangesTheHeldPictureEachTime) {
    REQUIRE_CAPTURE_GL();
    captureHalfTransparent();
    // Read before any save, as the starting point from which both expected reds are worked out.
    const Color4B held = colourAt(QZUtils::getLastScreenShotImage(), 0.5f, 0.5f);
    ASSERT_NEAR(held.r, 50, 4);
    ASSERT_EQ(held.a, 128);

    // A name that names no format is refused before the picture is touched.
    EXPECT_FALSE(QZUtils::saveLastScreenShot((dir_ + "/u.bmp").c_str(), false, true));
    EXPECT_EQ(colourAt(QZUtils::getLastScreenShotImage(), 0.5f, 0.5f).r, held.r);

    const std::string path = dir_ + "/u.png";
    std::vector<int> reds;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(QZUtils::saveLastScreenShot(path.c_str(), false, true));
        Image* saved = decoded(path);
        ASSERT_NE(saved, nullptr);
        reds.push_back(colourAt(saved, 0.5f, 0.5f).r);
        // The file and the picture in memory must agree after a save. PNG is lossless, so they can
        // be compared without a tolerance.
        EXPECT_EQ(colourAt(QZUtils::getLastScreenShotImage(), 0.5f, 0.5f).r, reds.back());
    }
    // red ÷ (128 ÷ 255), applied to the held picture once per save.
    EXPECT_EQ(reds[0], static_cast<int>(held.r / (128 / 255.0f)));
    // The division truncates each time. From a held red of 50 the first save gives 50 ÷ 0.502 =
    // 99.6, stored as 99, and the second 99 ÷ 0.502 = 197.2, stored as 197.
    EXPECT_EQ(reds[1], static_cast<int>(reds[0] / (128 / 255.0f)));
}

// A picture file taken as the capture, and how it is saved. Only a PNG asked for as JPEG is
// encoded anew; in the other cases the bytes are copied, even when a JPEG then ends up under the
// name screenshot.png.
struct FileCase {
    const char* name;
    const char* source;  // written as a 6 × 4 picture, straight colours (90, 180, 30, 160)
    bool jpeg;
    bool copied;  // else re-encoded as a JPEG without alpha
};

class SaveFileCaptureTest : public CaptureTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SaveFileCaptureTest, ReencodesAPngForJpegAndCopiesOtherwise) {
    REQUIRE_CAPTURE_GL();
    const FileCase& c = GetParam();
    const std::string source = dir_ + "/" + c.source;
    Image* picture = Image::create();
    // Straight colours with an alpha below 255 make a wrong premultiply visible: at alpha 160 the
    // red 90 would become about 56 and the green 180 about 113, far outside the tolerance of 6
    // used at the end.
    ASSERT_TRUE(picture->initWithColor(6, 4, Color4B(90, 180, 30, 160), /*premultiplied=*/false));
    ASSERT_TRUE(picture->saveToFile(source));
    const std::vector<uint8_t> sourceBytes = readBytes(source);
    QZUtils::captureScreenFromFile(source.c_str());

    // This form takes no path: it writes screenshot.jpg or screenshot.png into the folder the host
    // answers for request 40 and returns the full path, or an empty string on failure.
    const std::string saved = QZUtils::saveLastScreenShot(c.jpeg, false);
    EXPECT_EQ(saved, dir_ + (c.jpeg ? "/screenshot.jpg" : "/screenshot.png"));
    ASSERT_FALSE(saved.empty());
    if (c.copied) {
        // Equal bytes settle the matter, and the format check below must not run here, because a
        // copy keeps the format of its source whatever its new name says.
        EXPECT_EQ(readBytes(saved), sourceBytes);
        return;
    }
    EXPECT_EQ(formatOf(saved), Image::Format::JPEG);
    Image* image = decoded(saved);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 6);
    // The colours as the file holds them, not darkened by its alpha.
    EXPECT_TRUE(near(colourAt(image, 0.5f, 0.5f), Color4B(90, 180, 30, 255), 6));
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFileCaptureTest,
                         ::testing::Values(FileCase{"PngToJpeg", "a.png", true, false},
                                           FileCase{"JpegCopied", "a.jpg", true, true},
                                           FileCase{"PngCopiedAsPng", "a.png", false, true},
                                           FileCase{"JpegCopiedAsPngName", "a.jpg", false, true}),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             return std::string(info.param.name);
                         });

// The file name is fixed for each format, so a new capture replaces the file of the one before,
// while the JPEG and the PNG lie side by side.
TEST_F(CaptureTest, TheTemporaryFolderFormOverwritesOneFilePerFormat) {
    REQUIRE_CAPTURE_GL();
    ASSERT_NE(QZUtils::captureScreen(capturetest::markedScene(), true), nullptr);
    const std::string first = QZUtils::saveLastScreenShot(true, false);
    ASSERT_EQ(first, dir_ + "/screenshot.jpg");
    const std::vector<uint8_t> firstBytes = readBytes(first);
    // An all-blue picture, so that its bytes must differ from those of the red marked scene if the
    // file was really written again.
    ASSERT_NE(QZUtils::captureScreen(LayerColor::create(Color4B(0, 0, 255, 255), 768, 1024), true), nullptr);
    EXPECT_EQ(QZUtils::saveLastScreenShot(true, false), first);
    EXPECT_NE(readBytes(first), firstBytes);
    EXPECT_EQ(QZUtils::saveLastScreenShot(false, false), dir_ + "/screenshot.png");
    EXPECT_EQ(formatOf(dir_ + "/screenshot.png"), Image::Format::PNG);

    // A host folder without its separator still gets one.
    host_.setAnswer(40, dir_);
    EXPECT_EQ(QZUtils::saveLastScreenShot(true, false), dir_ + "/screenshot.jpg");
}

// SetUp has released any earlier capture, so both forms of saving find nothing to write. The
// listing may hold only the album folder that SetUp made, which also rules out a leftover
// temporary file.
TEST_F(CaptureTest, NothingToSaveAnswersFalseAndWritesNothing) {
    REQUIRE_CAPTURE_GL();
    EXPECT_FALSE(QZUtils::saveLastScreenShot((dir_ + "/a.png").c_str(), false, false));
    EXPECT_EQ(QZUtils::saveLastScreenShot(true, false), "");
    EXPECT_EQ(folderNames(dir_), std::vector<std::string>{"album"});
}

struct FailedSave {
    const char* name;
    const char* file;  // under the test folder
    bool interrupted;  // the write stops just before its rename, as a crash would
};

class FailedSaveTest : public CaptureTest, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(FailedSaveTest, LeavesTheOldFileAndNoOtherBehind) {
    REQUIRE_CAPTURE_GL();
    const FailedSave& c = GetParam();
    const std::string path = dir_ + "/" + c.file;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::vector<uint8_t> oldPhoto = {'o', 'l', 'd'};
    // False only for the MissingFolder case, where there is no old file to protect. There the test
    // checks instead that the save did not create the folder.
    const bool folderExists = std::filesystem::exists(folder);
    if (folderExists) capturetest::writeBytes(path, oldPhoto);
    // Taken after the old file is written, so the listing includes it and must be the same once
    // the save has failed.
    const std::vector<std::string> before = folderExists ? folderNames(folder) : std::vector<std::string>{};
    if (c.interrupted) {
        // The hook gets the path of the finished temporary file, and its false makes the write
        // give up before the old file is replaced. Removing the file here keeps the later listing
        // equal to the first one.
        FileUtils::getInstance()->setBeforeRenameHookForTests([](const std::string& temp) {
            std::filesystem::remove(temp);  // what is left of a write cut short is cleaned up elsewhere
            return false;
        });
    }

    ASSERT_NE(QZUtils::captureScreen(capturetest::markedScene(), true), nullptr);
    // The JPEG flag is set in every case, yet "photo.bmp" and "photo" are still refused: the flag
    // does not stand in for an extension that names a format.
    EXPECT_FALSE(QZUtils::saveLastScreenShot(path.c_str(), true, false));
    if (folderExists) {
        EXPECT_EQ(readBytes(path), oldPhoto);
        EXPECT_EQ(folderNames(folder), before);
    } else {
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedSaveTest,
                         ::testing::Values(FailedSave{"NoPictureFormat", "photo.bmp", false},
                                           FailedSave{"NoExtension", "photo", false},
                                           FailedSave{"MissingFolder", "nowhere/photo.jpg", false},
                                           FailedSave{"Interrupted", "photo.jpg", true}),
                         [](const ::testing::TestParamInfo<FailedSave>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(CaptureTest, AFailedSaveIntoTheTemporaryFolderAnswersEmpty) {
    REQUIRE_CAPTURE_GL();
    ASSERT_NE(QZUtils::captureScreen(capturetest::markedScene(), true), nullptr);
    // The capture is valid and stays held, so the folder, which does not exist, is the only reason
    // for this save to fail.
    host_.setAnswer(40, dir_ + "/nowhere/");
    EXPECT_EQ(QZUtils::saveLastScreenShot(true, false), "");
    host_.setAnswer(40, "");  // no folder named: not the working folder either
    EXPECT_EQ(QZUtils::saveLastScreenShot(true, false), "");
    // A bare file name would resolve against the working folder, which is where a save without a
    // folder could have landed.
    EXPECT_FALSE(std::filesystem::exists("screenshot.jpg"));
}

// Adds a stopped clock to the capture set-up. The album file name contains the time, so a test can
// ask for the stamp after the save and still get the one used in the name.
class AlbumTest : public CaptureTest {
protected:
    void SetUp() override {
        CaptureTest::SetUp();
        Clock::useManual(1767225600000);  // a fixed moment, so the file name is known
    }
    void TearDown() override {
        // The clock is shared by the whole program, so the wall clock has to be back before other
        // tests run.
        Clock::useWall();
        CaptureTest::TearDown();
    }
};

TEST_F(AlbumTest, SavesIntoTheHostsFolderThenRegistersAndTells) {
    REQUIRE_CAPTURE_GL();
    ASSERT_NE(QZUtils::captureScreen(capturetest::markedScene(), true), nullptr);
    // Drops the calls recorded so far, so that the full list can be compared below. The answers
    // set in SetUp stay in force: the picture still goes to albumDir_.
    host_.clear();
    ASSERT_TRUE(QZUtils::saveLastScreenShotToSystemAlbum("Velmora", true, false));

    const std::string stamp = QZUtils::getSystemYMDHMS();
    ASSERT_EQ(stamp.size(), 14u);
    const std::string path = albumDir_ + "/Velmora" + stamp + ".jpg";
    EXPECT_EQ(formatOf(path), Image::Format::JPEG);
    EXPECT_EQ(folderNames(albumDir_), std::vector<std::string>{"Velmora" + stamp + ".jpg"});
    // Comparing the whole list checks the order as well: first the folder is asked for, then the
    // written file is registered by its path, and the message comes last. Any further host call
    // would fail the test.
    const std::vector<Call> expected = {
        {Kind::ReturnString, 5, 0, "Velmora"},
        {Kind::Void, 17, 0, path},
        {Kind::VoidCallback, 7, -1,
         "Success!|The picture that created has been added into your Photos Album!"},
    };
    EXPECT_EQ(host_.calls(), expected);
}

TEST_F(AlbumTest, WithoutAnAlbumNameTheStampAloneNamesThePicture) {
    REQUIRE_CAPTURE_GL();
    ASSERT_NE(QZUtils::captureScreen(capturetest::markedScene(), false), nullptr);
    // A null album name reaches the host as an empty argument and adds nothing in front of the
    // stamp in the file name.
    ASSERT_TRUE(QZUtils::saveLastScreenShotToSystemAlbum(nullptr, false, false));
    const std::string path = albumDir_ + "/" + QZUtils::getSystemYMDHMS() + ".png";
    EXPECT_EQ(formatOf(path), Image::Format::PNG);
    ASSERT_EQ(host_.callsOf(5).size(), 1u);
    EXPECT_EQ(host_.callsOf(5)[0].argument, "");
    ASSERT_EQ(host_.callsOf(17).size(), 1u);
    EXPECT_EQ(host_.callsOf(17)[0].argument, path);
}

TEST_F(AlbumTest, AnAlbumNameCannotLeadOutOfTheAlbumFolder) {
    REQUIRE_CAPTURE_GL();
    ASSERT_NE(QZUtils::captureScreen(capturetest::markedScene(), false), nullptr);
    ASSERT_TRUE(QZUtils::saveLastScreenShotToSystemAlbum("../../outside/", false, false));
    // Each "/" of the album name turns into "_" and the dots stay, so "../../outside/" becomes
    // ".._.._outside_" in front of the stamp. Without separators the dots are only part of a file
    // name and the picture stays in the album folder.
    const std::string name = ".._.._outside_" + QZUtils::getSystemYMDHMS() + ".png";
    EXPECT_EQ(folderNames(albumDir_), std::vector<std::string>{name});
    ASSERT_EQ(host_.callsOf(5).size(), 1u);
    EXPECT_EQ(host_.callsOf(5)[0].argument, "../../outside/") << "the host is asked with the name it was given";
    EXPECT_EQ(host_.callsOf(17)[0].argument, albumDir_ + "/" + name);
}

struct AlbumFailure {
    const char* name;
    bool capture;
    const char* folderBelowTest;  // the host's answer: a folder under the test folder, or null for ""
};

// Built on AlbumTest for its fixed clock and host answers; each case takes away one thing that a
// successful album save needs.
class AlbumFailureTest : public AlbumTest, public ::testing::WithParamInterface<AlbumFailure> {};

TEST_P(AlbumFailureTest, NeitherRegistersNorTellsOfSuccess) {
    REQUIRE_CAPTURE_GL();
    const AlbumFailure& c = GetParam();
    if (c.capture) {
        ASSERT_NE(QZUtils::captureScreen(capturetest::markedScene(), true), nullptr);
    }
    // NoCapture is given the album folder that does exist, so the absent picture is the only cause
    // of its failure.
    host_.setAnswer(5, c.folderBelowTest ? dir_ + "/" + c.folderBelowTest : "");
    host_.clear();
    EXPECT_FALSE(QZUtils::saveLastScreenShotToSystemAlbum("Velmora", true, false));
    // The folder is asked for even when no capture is held. Registering and the message depend on
    // a file having been written, so neither may appear.
    EXPECT_EQ(host_.callsOf(5).size(), 1u);
    EXPECT_TRUE(host_.callsOf(17).empty());
    EXPECT_TRUE(host_.callsOf(7).empty());
    EXPECT_TRUE(folderNames(albumDir_).empty());
}

INSTANTIATE_TEST_SUITE_P(Failures, AlbumFailureTest,
                         ::testing::Values(AlbumFailure{"NoCapture", false, "album"},
                                           AlbumFailure{"AlbumFolderMissing", true, "gone"},
                                           AlbumFailure{"HostNamesNoFolder", true, nullptr}),
                         [](const ::testing::TestParamInfo<AlbumFailure>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
