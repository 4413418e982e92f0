// What the desktop host answers, and that its files are what other programs expect.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/desktop/DesktopFolders.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopServices.h"
#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/host/HostReceiver.h"

using desktop::DesktopHost;

namespace {
// Temporary folders made by a test, removed when the test program ends.
std::string makeTempDir() {
    struct Cleanup {
        std::vector<std::string> folders;
        ~Cleanup() {
            for (const auto& f : folders) std::filesystem::remove_all(f);
        }
    };
    // Made at the first call and destroyed at program exit, so a folder outlives the test that
    // asked for it and its files stay readable until the end.
    static Cleanup cleanup;
    // A writable array and not a string literal, because mkdtemp replaces the X characters in
    // place with a unique ending.
    char pattern[] = "/tmp/velmora-desktop-test-XXXXXX";
    cleanup.folders.push_back(mkdtemp(pattern));
    return cleanup.folders.back();
}

// Binary mode keeps the line endings as written, which the mail tests compare. A file that can't
// be opened gives an empty string, so the caller's comparison fails and nothing is thrown.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<unsigned char> decodeBase64(const std::string& text) {
    std::vector<unsigned char> out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        int d;
        if (c >= 'A' && c <= 'Z') d = c - 'A';
        else if (c >= 'a' && c <= 'z') d = c - 'a' + 26;
        else if (c >= '0' && c <= '9') d = c - '0' + 52;
        else if (c == '+') d = 62;
        else if (c == '/') d = 63;
        else continue;  // line breaks and padding
        // Each character adds six bits and a byte leaves as soon as eight are held. For "TWFu", T
        // is 19 and W is 22, so value is 19 × 64 + 22 = 1238 with 12 bits; shifted right by 4 that
        // gives 77, the letter M, and 4 bits wait for the next character. Bits already used stay
        // in value, where the mask hides them, and fewer than eight left at the end are dropped.
        value = (value << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

struct Delivered {
    int tag;
    std::string value;
    int action;
};
// Shared by the tests that install receive, so each of them clears it first and takes the receiver
// out again at its end.
std::vector<Delivered> delivered;
void receive(int tag, const std::string& value, int action) { delivered.push_back({tag, value, action}); }
}  // namespace

TEST(DesktopHost, FoldersAreMadeOnDemandAndStayInside) {
    std::string root = makeTempDir();
    setenv("XDG_PICTURES_DIR", (root + "/Pictures").c_str(), 1);
    setenv("TMPDIR", root.c_str(), 1);
    DesktopHost host(true);
    std::string album = host.actionReturnString(5, "Pet Salon");
    EXPECT_EQ(album, root + "/Pictures/Pet Salon");
    struct stat st;
    EXPECT_EQ(stat(album.c_str(), &st), 0);
    // The slashes turn into underscores while the dots stay, which makes the whole text one folder
    // name that can't climb out of the pictures folder.
    EXPECT_EQ(host.actionReturnString(5, "../../etc"), root + "/Pictures/.._.._etc");
    std::string temp = host.actionReturnString(40, "");
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '/');
    // rfind with position 0 can match only at the start, so this asks whether the path begins with
    // that prefix.
    EXPECT_EQ(temp.rfind(root + "/velmora-", 0), 0u);
    ASSERT_EQ(stat(temp.c_str(), &st), 0);
    // The mask removes the file-type bits from st_mode; what remains must give access to the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("TMPDIR");
}

TEST(DesktopHost, AnswersTheDeviceFactsADesktopHas) {
    DesktopHost host(true);
    struct Case { int action; const char* answer; } cases[] = {
        {33, "Desktop"}, {36, "N"}, {57, "N"}, {64, "Y"}, {79, "0"}, {32, "0"}, {102, "{0,0}"}, {99, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(host.actionReturnString(c.action, ""), c.answer) << c.action;
    EXPECT_FALSE(host.actionReturnString(18, "").empty());
}

TEST(DesktopHost, MailIsAMimeMessageWithTheAttachmentIntact) {
    std::string root = makeTempDir();
    std::vector<uint8_t> picture;
    // The cast wraps at 256, and as 37 is odd, 256 steps in a row meet every byte value, zero and
    // line-break bytes included. A length of 1000 leaves one byte over after 333 groups of three,
    // so the base64 padding is exercised too.
    for (int i = 0; i < 1000; ++i) picture.push_back(static_cast<uint8_t>(i * 37 + 11));
    ASSERT_TRUE(platform::FileUtils::getInstance()->writeFileAtomically(root + "/photo.jpg", picture));
    DesktopHost host(true);
    host.setDataFolder(root);
    // The fields are recipient, subject, body and attachment path, parted by bars. The subject
    // carries a line break that would begin a header of its own if it were copied unchanged.
    host.actionVoid(2, "parent@example.org|Our pet\r\nBcc: x@example.org|Look at this!|" + root + "/photo.jpg");
    ASSERT_FALSE(host.journal().empty());
    std::string line = host.journal().back();
    ASSERT_EQ(line.rfind("mail ", 0), 0u) << line;
    std::string eml = readAll(line.substr(5));

    EXPECT_NE(eml.find("To: parent@example.org\r\n"), std::string::npos);
    // The carriage return and the line feed each become a space, hence the two spaces before Bcc.
    EXPECT_NE(eml.find("Subject: Our pet  Bcc: x@example.org\r\n"), std::string::npos);  // no header injection
    EXPECT_EQ(eml.find("\r\nBcc:"), std::string::npos);
    EXPECT_NE(eml.find("Content-Type: multipart/mixed; boundary=\"velmora-part-boundary\""), std::string::npos);
    EXPECT_NE(eml.find("Look at this!"), std::string::npos);
    size_t header = eml.find("Content-Disposition: attachment; filename=\"photo.jpg\"");
    ASSERT_NE(header, std::string::npos);
    // The first blank line after the attachment's header ends the part's headers; adding 4 steps
    // over its two line breaks to the encoded data. The decoder skips the line breaks within that
    // data.
    size_t bodyStart = eml.find("\r\n\r\n", header) + 4;
    size_t bodyEnd = eml.find("--velmora-part-boundary--", bodyStart);
    ASSERT_NE(bodyEnd, std::string::npos);
    EXPECT_EQ(decodeBase64(eml.substr(bodyStart, bodyEnd - bodyStart)),
              std::vector<unsigned char>(picture.begin(), picture.end()));
}

TEST(DesktopHost, AnalyticsEventsAreJsonLines) {
    std::string root = makeTempDir();
    DesktopHost host(true);
    host.setDataFolder(root);
    // The text is split at commas: the first piece names the event and the rest become its
    // attributes, with quotes escaped. The second call has no comma and so gives an empty list, on
    // a line added after the first.
    host.actionVoid(43, "survey,girl,age \"5\"");
    host.actionVoid(43, "gate_passed");
    EXPECT_EQ(readAll(root + "/analytics/events.jsonl"),
              "{\"event\":\"survey\",\"attributes\":[\"girl\",\"age \\\"5\\\"\"]}\n"
              "{\"event\":\"gate_passed\",\"attributes\":[]}\n");
}

TEST(DesktopHost, QuestionsAreAnsweredOnTheNextDelivery) {
    delivered.clear();
    platform::HostReceiver::install(receive, nullptr);
    DesktopHost host(false);
    std::vector<std::string> shownButtons;
    host.setMessageBox([&](const std::string&, const std::string&, const std::vector<std::string>& buttons) {
        // Overwritten by each question, so after both calls it holds the buttons of the second
        // one.
        shownButtons = buttons;
        return 0;
    });
    host.actionVoidCallback(3, 42, "Go home?");
    host.actionVoidCallback(27, 8, "Contest|Enter the photo?|Later|Enter");
    EXPECT_TRUE(delivered.empty());  // nothing arrives during the call itself
    host.deliverAnswers();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].tag, 42);
    // The box answers 0 both times, but what is delivered depends on the action: Y for action 3,
    // and 1 for the first button of action 27.
    EXPECT_EQ(delivered[0].value, "Y");
    EXPECT_EQ(delivered[1].value, "1");
    EXPECT_EQ(shownButtons, (std::vector<std::string>{"Later", "Enter"}));
    platform::HostReceiver::install(nullptr, nullptr);
}

TEST(DesktopHost, HeadlessQuestionsTakeOnlyScriptedAnswers) {
    delivered.clear();
    platform::HostReceiver::install(receive, nullptr);
    DesktopHost host(true);
    // Asked before any reply is scripted, so it is never answered: three questions lead to two
    // deliveries, the first with tag 2. Action 30 gets its delivery without a script.
    host.actionVoidCallback(3, 1, "unanswered");
    host.scriptReply(3, "N");
    host.actionVoidCallback(3, 2, "scripted");
    host.actionVoidCallback(30, 5, "pet.png|1|0|0|0|0|");
    host.deliverAnswers();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].tag, 2);
    EXPECT_EQ(delivered[0].value, "N");
    EXPECT_EQ(delivered[1].action, 30);
    platform::HostReceiver::install(nullptr, nullptr);
}

TEST(DesktopHost, ListsFolderFilesAsTheBridgeExpects) {
    std::string root = makeTempDir();
    // Just two of these names may come back. The others are a different ending, a hidden file and
    // a name holding the bar that separates the reply; the folder made below has the right ending
    // but is no file.
    for (const char* name : {"a.png", "b.png", "c.jpg", ".hidden.png", "bar|x.png"})
        std::ofstream(root + "/" + name) << "x";
    mkdir((root + "/dir.png").c_str(), 0755);
    DesktopHost host(true);
    std::string reply = host.actionReturnString(28, root + "|.png");
    std::vector<std::string> names;
    size_t start = 0;
    // Takes a name only when a bar follows it, so the reply must end each name with one, the last
    // included.
    for (size_t bar; (bar = reply.find('|', start)) != std::string::npos; start = bar + 1)
        names.push_back(reply.substr(start, bar - start));
    // The order in which a folder lists its files is not fixed, so the names are sorted before
    // comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(host.actionReturnString(28, root + "/missing|.png"), "");
}

TEST(DesktopServices, OnlyWebAndMailAddressesAreOpened) {
    platform::ScopedLogCapture capture;
    struct Case { const char* address; bool opened; } cases[] = {
        {"https://example.org/page", true}, {"http://example.org", true}, {"mailto:a@example.org", true},
        {"file:///etc/passwd", false}, {"; rm -rf /", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop::openAddress(c.address, true), c.opened) << c.address;
    // One log line for each of the three refused addresses, the empty one included.
    EXPECT_EQ(capture.sink().countContaining("refusing"), 3u);
}

TEST(DesktopHost, MailBodyLinesEndWithCarriageReturnAndLineFeed) {
    std::string root = makeTempDir();
    DesktopHost host(true);
    host.setDataFolder(root);
    // Mixes bare line feeds with one complete line ending. The bare ones must gain a carriage
    // return, while the complete one must not get a second. Recipient and attachment are left
    // empty, and a mail is still written.
    host.actionVoid(2, "|Velmora!|Look!\n\nIt's fun.\r\nBye|");
    std::string line = host.journal().back();
    ASSERT_EQ(line.rfind("mail ", 0), 0u) << line;
    std::string eml = readAll(line.substr(5));
    EXPECT_NE(eml.find("\r\n\r\nLook!\r\n\r\nIt's fun.\r\nBye\r\n"), std::string::npos) << eml;
    EXPECT_EQ(eml.find("\r\r\n"), std::string::npos);
    // Visits each line feed in the file, headers included; the ++i steps past the one just found,
    // or the search would return it again.
    for (size_t i = 0; (i = eml.find('\n', i)) != std::string::npos; ++i) EXPECT_EQ(eml[i - 1], '\r') << i;
}
