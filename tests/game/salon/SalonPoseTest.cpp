// The pet's starting hairstyle: the stored pose of each tuft and its accessories, the
// counted accessory keys, the hair blown out when a pet has no pose file, and pets
// whose required files are missing or broken refused with a log line.
#include "SalonFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "game/Topper.h"
#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZUtils.h"

using namespace platform;

namespace salontest {
namespace {

class SalonPoseTest : public SalonFixture {
protected:
    // Every Topper under the rider and body layers.
    std::vector<Topper*> accessories() const {
        std::vector<Topper*> found;
        for (Node* layer :
             {static_cast<Node*>(salon_->getFrontRiderLayer()),
              static_cast<Node*>(salon_->getBackRiderLayer()), static_cast<Node*>(salon_->getBodyLayer())})
            for (Node* child : layer->getChildren())
                if (auto* accessory = dynamic_cast<Topper*>(child)) found.push_back(accessory);
        return found;
    }

    // A copy of pet 1's folder as pet `pet`, without the files named in `drop`, and
    // with `replace` files written over.
    void makePet(int pet, const std::vector<std::string>& drop,
                 const std::vector<std::pair<std::string, std::string>>& replace = {}) {
        namespace fs = std::filesystem;
        const fs::path from = fs::path(std::getenv("VELMORA_ASSETS_DIR")) / "haircut/model1";
        // The scratch folder is first on the search path, so the game finds this copy under the
        // usual "haircut/model" name once g_modelNo is set to `pet`.
        const fs::path to = fs::path(scratchFolder()) / ("haircut/model" + std::to_string(pet));
        fs::create_directories(to.parent_path());
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Both changes come after the copy, which would otherwise bring the files back. Dropping
        // comes before replacing, so a file named in both lists ends up with the new text.
        for (const std::string& file : drop)
            fs::remove(to / file);
        for (const auto& [file, text] : replace)
            std::ofstream(to / file) << text;
        // Layout files name pictures of pet 1; they are found in the pack.
    }
};

// Reads the pose file independently and compares it with the tufts after loading. States are keyed
// by the tuft's index in the salon's whole list, front tufts first, so "0" is the first front
// tuft.
TEST_F(SalonPoseTest, EveryTuftTakesItsStoredState) {
    openSalon(1);
    ASSERT_NE(salon_, nullptr);
    ValueDict pose;
    ASSERT_TRUE(PlistReader::readDictionary("haircut/model1/hairs/pose.plist", pose));
    const ValueDict* states = pose.getDict("hairs");
    ASSERT_NE(states, nullptr);
    const std::vector<Hair*>& hairs = salon_->getHairs();
    int restored = 0;
    for (size_t i = 0; i < hairs.size(); ++i) {
        const ValueDict* state = states->getDict(std::to_string(i));
        // A tuft may have no stored state. Such tufts are passed over, and the count of the others
        // must end above zero so that the test cannot pass without comparing anything.
        if (!state) continue;
        SCOPED_TRACE("tuft " + std::to_string(i));
        ++restored;
        EXPECT_EQ(hairs[i]->debug_getHairStatusNo(), state->getInt("status"));
        EXPECT_EQ(hairs[i]->debug_getHairCurly(), state->getInt("curly"));
        EXPECT_EQ(hairs[i]->debug_getHairColorNo(), state->getInt("color"));
        EXPECT_NEAR(hairs[i]->getRotation(), state->getFloat("rotation"), 1e-3f);
        float sx = 0, sy = 0;
        QZUtils::parsePositionString(state->find("scale"), sx, sy);
        // The stored scale is compared only for status 0. For other statuses the test makes no
        // claim about the scale, while rotation, curl and colour are still checked.
        if (state->getInt("status") == 0) {
            EXPECT_NEAR(hairs[i]->getScaleX(), sx, 1e-3f);
            EXPECT_NEAR(hairs[i]->getScaleY(), sy, 1e-3f);
        }
    }
    EXPECT_GT(restored, 0);
    // The stored accessories are placed on the pet, silently.
    const ValueDict* toppers = pose.getDict("topper");
    // A pose without a "topper" dictionary counts as zero accessories, and then none may be on the
    // pet.
    const size_t stored = toppers ? toppers->size() : 0;
    EXPECT_EQ(accessories().size(), stored);
    for (Topper* accessory : accessories())
        EXPECT_GT(accessory->getZOrder(), 10000);
    // With 3 stored accessories the counter must have reached at least 10003. Only a lower bound
    // is checked.
    EXPECT_GE(salon_->getTopperZOrder(), 10000 + static_cast<int>(stored));  // placing may raise it again
}

// Saves the pose, disturbs the tufts and restores them. The expected rotations and scales are read
// from the tufts themselves, so an error in saving shows as well as one in restoring.
TEST_F(SalonPoseTest, AStoredPoseComesBackAsItWasSaved) {
    openSalon(2);
    ASSERT_NE(salon_, nullptr);
    ValueDict saved;
    salon_->debug_savePoseToDict(saved);
    const std::vector<Hair*>& hairs = salon_->getHairs();
    std::vector<float> rotations;
    for (Hair* hair : hairs)
        rotations.push_back(hair->getRotation());
    std::vector<float> scales;
    for (Hair* hair : hairs)
        scales.push_back(hair->getScaleX());
    // Wind the tufts around and cut one short, then restore the saved tufts.
    for (Hair* hair : hairs)
        hair->setRotation(0);
    // The short tuft makes the restore undo a change of mode, not just a rotation; the last check
    // asks for normal mode on this same tuft.
    hairs[1]->gotoHairShortMode();
    // Restoring accessories adds to those already on the pet, so only the "hairs" part is passed
    // on and the accessories stay out of it.
    ValueDict tuftsOnly;
    tuftsOnly.set("hairs", *saved.find("hairs"));
    ASSERT_TRUE(salon_->restoreHairPoseFromDict(tuftsOnly));
    for (size_t i = 0; i < hairs.size(); ++i) {
        EXPECT_NEAR(hairs[i]->getRotation(), rotations[i], 1e-3f) << i;
        EXPECT_NEAR(hairs[i]->getScaleX(), scales[i], 1e-3f) << i;
    }
    EXPECT_TRUE(hairs[1]->isHairNormalMode());
}

// Goes from the layer to a dictionary and back onto the same pet. Nothing is removed in between,
// so success shows as doubled accessories.
TEST_F(SalonPoseTest, SavedAccessoriesComeBackWhereTheyWere) {
    openSalon(1);
    ASSERT_NE(salon_, nullptr);
    ValueDict saved;
    int counter = 0;
    // The counter is passed in at 0 and comes back as the number of accessories written. The
    // entries are keyed "0", "1" and so on up to one below it.
    salon_->debug_saveTopperToDict(salon_->getFrontRiderLayer(), 7, saved, counter);
    std::vector<Point> places;
    for (Node* child : salon_->getFrontRiderLayer()->getChildren())
        if (dynamic_cast<Topper*>(child)) places.push_back(child->getPosition());
    // The pet must start with at least one front accessory, or the loops below would have nothing
    // to check.
    ASSERT_FALSE(places.empty());
    ASSERT_EQ(counter, static_cast<int>(places.size()));
    for (int i = 0; i < counter; ++i) {
        const ValueDict* entry = saved.getDict(std::to_string(i));
        ASSERT_NE(entry, nullptr);
        for (const char* key : {"onlyHead", "position", "scale", "rotation", "file"})
            EXPECT_TRUE(entry->contains(key)) << key;
    }
    // Restored again: one more accessory at each saved place.
    const size_t before = accessories().size();
    ValueDict pose;
    pose.set("topper", Value(saved));
    // A pose that holds only accessories is accepted: the call returns true although there is no
    // "hairs" entry.
    ASSERT_TRUE(salon_->restoreHairPoseFromDict(pose));
    EXPECT_EQ(accessories().size(), before + places.size());
    for (const Point& place : places) {
        int atPlace = 0;
        for (Node* child : salon_->getFrontRiderLayer()->getChildren())
            if (dynamic_cast<Topper*>(child) && child->getPosition().distance(place) < 0.01f) ++atPlace;
        // One is the accessory that was saved, the other its restored copy. This relies on saved
        // places lying at least 0.01 apart; two closer ones would be counted together and give 4.
        EXPECT_EQ(atPlace, 2);
    }
}

TEST_F(SalonPoseTest, AccessoryKeysAreCountedNotSearched) {
    openSalon(1);
    ASSERT_NE(salon_, nullptr);
    const size_t before = accessories().size();
    ValueDict entry;
    // Every value is text, numbers included, so this entry also relies on the restore turning
    // strings such as "15" into numbers.
    entry.set("onlyHead", Value("0"));
    entry.set("position", Value("{160,260}"));
    entry.set("scale", Value("1"));
    entry.set("rotation", Value("15"));
    // A picture the pack has: a toolbar accessory.
    std::string picture;
    // Takes the first "topper_" picture found on pages 1 to 10, which saves naming a picture of
    // the pack here. A page that cannot be read is skipped, and the inner check on `picture` keeps
    // later entries from replacing the first.
    for (int page = 1; page <= 10 && picture.empty(); ++page) {
        ValueDict layout;
        if (!PlistReader::readDictionary("haircut/toolbar/page" + std::to_string(page) + ".plist", layout))
            continue;
        if (const ValueDict* sprites = layout.getDict("subSprite"))
            for (const auto& [key, value] : sprites->entries())
                if (QZUtils::startWith(key, "topper_") && picture.empty())
                    picture = value.asDict().getString("filename");
    }
    ASSERT_FALSE(picture.empty());
    entry.set("file", Value(picture));
    ValueDict toppers;
    toppers.set("0", Value(entry));
    toppers.set("2", Value(entry));  // beyond the count of 2: never looked at
    ValueDict pose;
    pose.set("topper", Value(toppers));
    ASSERT_TRUE(salon_->restoreHairPoseFromDict(pose));
    // Two entries mean that keys "0" and "1" are asked for. "0" is placed, "1" does not exist and
    // "2" is never reached, so exactly one accessory is added.
    ASSERT_EQ(accessories().size(), before + 1);
}

TEST_F(SalonPoseTest, WithoutAPoseFileTheHairIsBlownOut) {
    makePet(5, {"hairs/pose.plist"});
    openSalon(5);
    ASSERT_NE(salon_, nullptr);
    const Rect& hairRect = *salon_->getHairInfo()->hairRect;
    const Point centre(hairRect.getMidX(), hairRect.getMidY());
    int flipped = 0;
    for (Hair* hair : salon_->getHairs()) {
        // The direction is checked for front tufts only; back tufts are left out of this test.
        if (!hair->isTopHair()) continue;
        // A tuft's picture runs along its x axis; nodes turn clockwise.
        const float radians = -hair->getRotation() * 3.14159265f / 180;
        const Point along(std::cos(radians), std::sin(radians));
        const Point outward = hair->getPosition() - centre;
        // `along` has length 1, so the sum is the length of `outward` times the cosine of the
        // angle between them. Above 0.99 means within about 8 degrees. For outward (0, -50) and
        // rotation 90 the sum is 50, above the limit of 49.5. A root exactly on the centre would
        // fail, as 0 is not greater than 0.
        EXPECT_GT(along.x * outward.x + along.y * outward.y, 0.99f * outward.length()) << hair->describe();
        if (hair->getScaleY() < 0) ++flipped;
    }
    // A missing pose file is a normal case and must not be logged, unlike a broken one, which has
    // to leave a line.
    EXPECT_FALSE(log_->contains("pose"));
    (void)flipped;  // random: either way is a blown-out tuft
    EXPECT_TRUE(accessories().empty());
}

TEST_F(SalonPoseTest, ABrokenPoseFileBlowsTheHairOutInstead) {
    // The file is present and well formed, but "hairs" holds a string where a dictionary belongs.
    // That tests the check on the content, not the handling of a missing file.
    makePet(6, {},
            {{"hairs/pose.plist", "<plist><dict><key>hairs</key><string>nope</string></dict></plist>"}});
    openSalon(6);
    ASSERT_NE(salon_, nullptr);
    EXPECT_TRUE(log_->contains("blowing the hair out"));
    // This covers back tufts too, but asks only that no tuft stands at exactly 90, not that it
    // points outward.
    for (Hair* hair : salon_->getHairs())
        EXPECT_NE(hair->getRotation(), 90.0f) << hair->describe();
}

// Pets whose required files are missing or broken: no salon, a log line, no crash.
TEST_F(SalonPoseTest, APetWithoutItsRequiredFilesIsRefused) {
    struct Case {
        int pet;
        std::vector<std::string> drop;
        std::vector<std::pair<std::string, std::string>> replace;
        const char* logged;
    };
    // Each case has its own pet number because all copies share one scratch folder, so a file left
    // by one case cannot fill the gap in another. Pet 8 has an info file whose "normal" dictionary
    // is empty, and it must be refused with the same message as pet 7, which has no info file.
    const Case cases[] = {
        {7, {"hairs/info.plist"}, {}, "no usable hair info"},
        {8,
         {},
         {{"hairs/info.plist", "<plist><dict><key>normal</key><dict/></dict></plist>"}},
         "no usable hair info"},
        {9, {"model_hair_front.plist"}, {}, "model_hair_front.plist"},
        {10, {"model_hair_back.plist"}, {}, "model_hair_back.plist"},
        {11, {"model_body.plist"}, {}, "model_body.plist"},
        {12, {"skeleton.json"}, {}, "no skeleton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        makePet(c.pet, c.drop, c.replace);
        // Set directly instead of through openSalon, which asserts that a scene comes back and
        // would fail on these pets. TearDown puts the number back to 1.
        g_modelNo = c.pet;
        // Both ways in are tried: the layer alone and the scene around it must each return null,
        // so a failed layer cannot leave an empty scene behind.
        EXPECT_EQ(Haircut::create(), nullptr);
        EXPECT_EQ(Haircut::scene(nullptr), nullptr);
        EXPECT_TRUE(log_->contains(c.logged));
        EXPECT_TRUE(log_->contains("the salon could not be built"));
    }
}

}  // namespace
}  // namespace salontest
