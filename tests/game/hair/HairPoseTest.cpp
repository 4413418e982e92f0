// Restoring a tuft from a saved pose: every status, curl and colour, the pose's
// length kept whatever state the tuft was in, and entries that are missing or
// malformed leaving the tuft as it was.
#include <gtest/gtest.h>

#include "HairFixture.h"
#include "platform/base/Value.h"
#include "platform/scene/Node.h"

using platform::Point;
using platform::Value;
using platform::ValueDict;

namespace hairtest {
namespace {

// Builds a pose with its values as text. A null argument leaves that key out altogether, which is
// how the tests below make poses with a missing entry.
ValueDict pose(const char* color, const char* curly, const char* rotation, const char* scale,
               const char* status) {
    ValueDict d;
    if (color) d.set("color", Value(color));
    if (curly) d.set("curly", Value(curly));
    if (rotation) d.set("rotation", Value(rotation));
    if (scale) d.set("scale", Value(scale));
    if (status) d.set("status", Value(status));
    return d;
}

// The two codes that vary from row to row and what the tuft must show for them; colour 2, rotation
// 120 and scale {1.1,-1} are the same for every row.
struct PoseCase {
    const char* status;
    const char* curly;
    const char* file;
    int statusNo;
    float rotation, scaleX, scaleY;
};

// The rotation and scale expected depend on the state: root ends at rotation 0 and scale 1, short
// and shaved keep 120 but show scale 1, and long shows the pose's own scale.
TEST_F(HairTest, PoseGivesStateCurlColourRotationAndLength) {
    const PoseCase cases[] = {
        {"0", "1", "haircut/model1/hairs/long_curly/002.png", 0, 120, 1.1f, -1},
        {"0", "2", "haircut/model1/hairs/long_curly2/002.png", 0, 120, 1.1f, -1},
        {"0", "0", "haircut/model1/hairs/long/002.png", 0, 120, 1.1f, -1},
        {"7", "9", "haircut/model1/hairs/long/002.png", 0, 120, 1.1f, -1},  // unknown codes: long, straight
        {"1", "1", "haircut/model1/hairs/short_curly/002.png", 1, 120, 1, 1},
        {"2", "2", "haircut/model1/hairs/root/002.png", 2, 0, 1, 1},
        {"3", "1", "haircut/hair_none.png", 3, 120, 1, 1},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "status " << c.status << " curly " << c.curly);
        // Starts at rotation 90 and colour 1, so neither can match the pose by chance.
        Hair* hair = makeTuft(90);
        // Set before the pose is applied, because the order is worked out from these two and the
        // rotation the pose brings.
        hair->setDefaultZOrderX(15);
        hair->setDefaultZOrderY(25);
        EXPECT_TRUE(hair->restoreHairFromDict(pose("2", c.curly, "120", "{1.1,-1}", c.status)));
        EXPECT_EQ(hair->getFileName(), c.file);
        EXPECT_EQ(hair->debug_getHairStatusNo(), c.statusNo);
        EXPECT_EQ(hair->debug_getHairColorNo(), 2);
        EXPECT_FLOAT_EQ(hair->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(hair->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(hair->getScaleY(), c.scaleY);
        EXPECT_EQ(hair->getZOrder(), c.statusNo == 2 ? 0 : Hair::zOrderFor(c.rotation, 15, 25));
        // Whatever the state, growing back gives the pose's length.
        hair->restoreNormalHairStatus();
        // In the short, root and shaved rows the scale read 1 just above, so the pose's 1.1 and -1
        // must have been stored as the long length as well.
        EXPECT_FLOAT_EQ(hair->getScaleX(), 1.1f);
        EXPECT_FLOAT_EQ(hair->getScaleY(), -1.0f);
        EXPECT_EQ(hair->getAnchorPoint(), info_.normalAnchor);
    }
}

// Numbers and text are both accepted for colour, curl, rotation and status. The scale stays text
// because one entry holds two numbers.
TEST_F(HairTest, PoseValuesMayBeNumbers) {
    Hair* hair = makeTuft(90);
    ValueDict d;
    d.set("color", Value(3));
    d.set("curly", Value(1));
    d.set("rotation", Value(250.0));
    d.set("scale", Value("{0.7,1}"));
    d.set("status", Value(0));
    EXPECT_TRUE(hair->restoreHairFromDict(d));
    EXPECT_EQ(hair->getFileName(), "haircut/model1/hairs/long_curly/003.png");
    EXPECT_FLOAT_EQ(hair->getRotation(), 250.0f);
    EXPECT_FLOAT_EQ(hair->getScaleX(), 0.7f);
}

TEST_F(HairTest, PoseOnATuftAlreadyInThatStateStillShowsItsColourAndLength) {
    Hair* hair = makeTuft(90);
    hair->gotoHairShortMode();
    // Going short does nothing on a tuft that is already short, so the pose must load the picture
    // itself: colour 3 and curl 2 give short_curly2/003.png.
    EXPECT_TRUE(hair->restoreHairFromDict(pose("3", "2", "45", "{0.9,1}", "1")));
    EXPECT_EQ(hair->getFileName(), "haircut/model1/hairs/short_curly2/003.png");
    EXPECT_FLOAT_EQ(hair->getScaleX(), 1.0f);
    hair->restoreNormalHairStatus();
    EXPECT_FLOAT_EQ(hair->getScaleX(), 0.9f);

    Hair* root = makeTuft(90);
    root->gotoHairRootMode();
    // The pose's rotation of 45 is not applied to a root tuft, and that still counts as success.
    EXPECT_TRUE(root->restoreHairFromDict(pose("2", "0", "45", "{0.9,1}", "2")));
    EXPECT_EQ(root->getFileName(), "haircut/model1/hairs/root/002.png");
    EXPECT_FLOAT_EQ(root->getRotation(), 0.0f) << "a root tuft stays at rotation 0";
    EXPECT_EQ(root->getZOrder(), 0);

    // A short tuft made long by its pose takes the pose's length, not its old one.
    Hair* grown = makeTuft(90);
    grown->setScaleX(1.2f);
    // Going short saves 1.2 as the long length; the pose has to replace that saved value, or
    // growing back would bring 1.2 instead of 0.8.
    grown->gotoHairShortMode();
    EXPECT_TRUE(grown->restoreHairFromDict(pose("1", "0", "60", "{0.8,1}", "0")));
    EXPECT_TRUE(grown->isHairNormalMode());
    EXPECT_FLOAT_EQ(grown->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(grown->getRotation(), 60.0f);
}

// A long tuft given a long pose must not pass through another state on the way. Going short would
// remove a rider at 150, past the limit of 100, and growing back would divide its place by 0.5 and
// put it at 300.
TEST_F(HairTest, PoseOnALongTuftLeavesItsRidersInPlace) {
    platform::Node* layer = platform::Node::create();
    info_.frontRiderLayer = layer;
    Hair* hair = makeTuft(0);
    FakeRider* rider = FakeRider::create();
    // The drop point is given in world space and turned back into the tuft's own, so the rider is
    // bound at 150 along it.
    ASSERT_TRUE(hair->checkTopperInHair(rider, hair->convertToWorldSpace(Point(150, 20))));
    EXPECT_TRUE(hair->restoreHairFromDict(pose("1", "0", "0", "{1,1}", "0")));
    EXPECT_FLOAT_EQ(rider->positionInHair.x, 150.0f);
    EXPECT_EQ(rider->removeCalls, 0);
}

// `logged` does two jobs: it is the message to look for, and its wording tells the test which
// entry was refused.
struct BadPoseCase {
    const char* what;
    ValueDict dict;
    const char* logged;
};

TEST_F(HairTest, MissingOrMalformedPoseEntriesKeepWhatTheTuftHad) {
    // A sound pose whose rotation is then replaced by a dictionary: the key is present, but its
    // value has no text to read.
    ValueDict nested = pose("2", "0", "120", "{1.1,1}", "0");
    nested.set("rotation", Value(ValueDict()));
    // Each row spoils one entry and leaves the others good. 1e99 is well formed but too large for
    // a float, so it is refused like an infinity written out.
    const BadPoseCase cases[] = {
        {"no colour", pose(nullptr, "0", "120", "{1.1,1}", "0"), "no text for color"},
        {"no curl", pose("2", nullptr, "120", "{1.1,1}", "0"), "no text for curly"},
        {"no rotation", pose("2", "0", nullptr, "{1.1,1}", "0"), "no text for rotation"},
        {"no scale", pose("2", "0", "120", nullptr, "0"), "no text for scale"},
        {"no status", pose("2", "0", "120", "{1.1,1}", nullptr), "no text for status"},
        {"a dictionary for a rotation", nested, "no text for rotation"},
        {"colour 0", pose("0", "0", "120", "{1.1,1}", "0"), "colour number below 1"},
        {"negative colour", pose("-4", "0", "120", "{1.1,1}", "0"), "colour number below 1"},
        {"rotation nan", pose("2", "0", "nan", "{1.1,1}", "0"), "rotation out of range"},
        {"rotation inf", pose("2", "0", "inf", "{1.1,1}", "0"), "rotation out of range"},
        {"scale without comma", pose("2", "0", "120", "{1.1}", "0"), "scale is not {x,y}"},
        {"scale inf", pose("2", "0", "120", "{1e99,1}", "0"), "scale is not {x,y}"},
        {"scale nan", pose("2", "0", "120", "{1,nan}", "0"), "scale is not {x,y}"},
    };
    for (const BadPoseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each row, so that a message left by an earlier one cannot satisfy the check.
        log_.sink().clear();
        Hair* hair = makeTuft(90);
        // Differs from both the plain 1 and the pose's 1.1, so a kept scale, a reset one and an
        // applied one can be told apart.
        hair->setScaleX(1.05f);
        // False means that some entry was refused, not that nothing was applied: the checks below
        // still expect the good entries on the tuft.
        EXPECT_FALSE(hair->restoreHairFromDict(c.dict));
        EXPECT_TRUE(log_->contains(c.logged));
        // What was given is applied; what was not keeps the tuft's own value.
        bool colourOk = c.dict.contains("color") && c.dict.getInt("color") >= 1;
        // Rows with a usable colour all give 2; for a missing colour, 0 or -4 the tuft keeps its
        // own 1.
        EXPECT_EQ(hair->getHairColorNo(), colourOk ? 2 : 1);
        // Found by the word in the message: "rotation out of range" expects the old 90, while "no
        // text for scale" expects the pose's 120.
        bool rotationOk = std::string(c.logged).find("rotation") == std::string::npos;
        EXPECT_FLOAT_EQ(hair->getRotation(), rotationOk ? 120.0f : 90.0f);
        bool scaleOk = std::string(c.logged).find("scale") == std::string::npos;
        EXPECT_FLOAT_EQ(hair->getScaleX(), scaleOk ? 1.1f : 1.05f);
        EXPECT_TRUE(hair->isHairNormalMode());
        // The picture must agree with the colour number, so a refused colour leaves 001 on show
        // even though the rest of the pose went through.
        EXPECT_EQ(hair->getFileName(),
                  colourOk ? "haircut/model1/hairs/long/002.png" : "haircut/model1/hairs/long/001.png");
    }
    Hair* hair = makeTuft(90);
    // With every entry missing at once the call reports failure, and the tuft stays long at its
    // rotation of 90.
    EXPECT_FALSE(hair->restoreHairFromDict(ValueDict()));
    EXPECT_TRUE(hair->isHairNormalMode());
    EXPECT_FLOAT_EQ(hair->getRotation(), 90.0f);
}

}  // namespace
}  // namespace hairtest
