// The pack's skeletons load through the platform's own atlas and skeleton readers
// and carry what the game looks up: for the pets the bone "root" with the head's
// and body's bones right under it, the slots "Face", "Body" and "clothes" with
// region attachments, and every reaction; the pets' hair layouts fit the head.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/data/PlistReader.h"
#include "platform/skeletal/AnimationClip.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/AtlasTextureSource.h"
#include "platform/skeletal/RegionAttachment.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonJson.h"
#include "tests/assets/PackFiles.h"
#include "tests/assets/PngFile.h"

using namespace assets_test;

namespace {

// Pages are measured from the pack's PNGs; no GL context is needed.
class PngSizeSource : public platform::AtlasTextureSource {
public:
    // Reports only the page's size and hands out a null texture, so nothing in these tests may
    // draw with it. An unreadable page returns false and leaves the outputs untouched.
    bool acquire(const std::string& path, platform::Texture2D** texture, int* w, int* h) override {
        const Rgba img = readPng(path);
        if (!img.ok) return false;
        *texture = nullptr;
        *w = static_cast<int>(img.width);
        *h = static_cast<int>(img.height);
        return true;
    }
    // Nothing to free, because acquire only ever hands out null.
    void release(platform::Texture2D*) override {}
};

// Installs the size-only texture source for the length of each test. The setting is global and
// points at a member of this fixture, so TearDown clears it before the fixture is destroyed;
// otherwise a later atlas load would reach a dead object.
class Skeletons : public ::testing::Test {
protected:
    void SetUp() override { platform::setAtlasTextureSource(&source_); }
    void TearDown() override { platform::setAtlasTextureSource(nullptr); }

    // Members are destroyed in reverse order, so the skeleton data goes before the atlas it was
    // read against. Keep the atlas declared first.
    struct Loaded {
        std::unique_ptr<platform::Atlas> atlas;
        std::unique_ptr<platform::SkeletonData> data;
    };

    // base: the path without ".json" / ".atlas".
    Loaded load(const std::string& base) {
        // The result shows how far loading got: both pointers are null if either file is
        // unreadable, and data stays null if the atlas does not parse. Callers therefore assert on
        // data before using it.
        Loaded l;
        std::vector<std::uint8_t> atlasText, json;
        if (!readFile(packDir() + "/" + base + ".atlas", atlasText) ||
            !readFile(packDir() + "/" + base + ".json", json)) {
            return l;
        }
        // The atlas gets the folder its files lie in: "haircut/model1/skeleton" gives
        // "haircut/model1" under the pack's root. The base must contain a slash for this to work.
        const std::string folder = packDir() + "/" + base.substr(0, base.rfind('/'));
        l.atlas = platform::Atlas::createFromText(std::string(atlasText.begin(), atlasText.end()), folder);
        if (!l.atlas) return l;
        platform::SkeletonJson reader(*l.atlas);
        l.data = reader.readSkeletonData(std::string(json.begin(), json.end()));
        // A reader error is recorded as a failure without ending the load, so the message appears
        // along with whatever the caller's own assertions report.
        EXPECT_EQ(reader.getError(), "");
        return l;
    }

    // Follows the slot to the attachment it names for the setup pose, looked up in the default
    // skin. Null covers every way this can fail: no such slot, no default skin, no attachment, or
    // one that is not a region.
    const platform::RegionAttachment* setupRegion(const platform::SkeletonData& d, const std::string& slot) {
        const platform::SlotData* s = d.findSlot(slot);
        if (!s || !d.getDefaultSkin()) return nullptr;
        return dynamic_cast<const platform::RegionAttachment*>(
            d.getDefaultSkin()->getAttachment(s->index, s->attachmentName));
    }

    PngSizeSource source_;
};

// An unreadable file gives an empty dictionary and no failure here, so the caller notices it by
// the keys it then misses.
platform::ValueDict loadDict(const std::string& file) {
    std::vector<std::uint8_t> bytes;
    platform::ValueDict d;
    if (readFile(packDir() + "/" + file, bytes)) {
        platform::PlistReader::readDictionaryFromBytes(bytes.data(), bytes.size(), d);
    }
    return d;
}

// True only if both numbers convert: "{12.5,-3}" gives x = 12.5 and y = -3. On false the outputs
// may be partly written and should not be used.
bool pairOf(const std::string& text, float& x, float& y) {
    return std::sscanf(text.c_str(), "{%f,%f}", &x, &y) == 2;
}

}  // namespace

TEST_F(Skeletons, PetsHaveTheBonesSlotsAndReactionsTheSalonUses) {
    for (int pet = 1; pet <= 4; ++pet) {
        SCOPED_TRACE(pet);
        const Loaded l = load("haircut/model" + std::to_string(pet) + "/skeleton");
        ASSERT_TRUE(l.atlas);
        ASSERT_TRUE(l.data);
        const platform::BoneData* root = l.data->findBone("root");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->parent, nullptr);
        for (const char* slot : {"Face", "Body", "clothes"}) {
            // An assertion rather than an expectation, because the parent checks after this loop
            // dereference the "Face" and "Body" slots directly.
            const platform::SlotData* s = l.data->findSlot(slot);
            ASSERT_NE(s, nullptr) << slot;
            EXPECT_NE(setupRegion(*l.data, slot), nullptr) << slot << " has no region attachment";
        }
        // The salon glues the head and body layers using these bones' own
        // positions added to the root's, so they must hang straight off the root.
        EXPECT_EQ(l.data->findSlot("Face")->boneData->parent, root);
        EXPECT_EQ(l.data->findSlot("Body")->boneData->parent, root);
        for (const char* anim :
             {"Idle", "Smill", "Surprise", "surprise", "Well", "Very Happy", "Hair drier"}) {
            const platform::AnimationClip* a = l.data->findAnimation(anim);
            ASSERT_NE(a, nullptr) << anim;
            EXPECT_GT(a->getDuration(), 0.2f) << anim;
        }
    }
}

TEST_F(Skeletons, HairLayoutsFitTheHeadAndHoldTheirParts) {
    for (int pet = 1; pet <= 4; ++pet) {
        SCOPED_TRACE(pet);
        const std::string dir = "haircut/model" + std::to_string(pet);
        const Loaded l = load(dir + "/skeleton");
        ASSERT_TRUE(l.data);
        const platform::RegionAttachment* face = setupRegion(*l.data, "Face");
        ASSERT_NE(face, nullptr);
        for (const char* layout : {"/model_hair_front.plist", "/model_hair_back.plist"}) {
            SCOPED_TRACE(layout);
            const platform::ValueDict d = loadDict(dir + layout);
            float w = 0, h = 0;
            ASSERT_TRUE(pairOf(d.getString("contentSize"), w, h));
            // The layout's canvas must have the size of the "Face" region, so that a position in
            // the layout means the same point on the head without any scaling.
            EXPECT_FLOAT_EQ(w, face->width);
            EXPECT_FLOAT_EQ(h, face->height);
            const platform::ValueDict* rects = d.getDict("rects");
            const platform::ValueDict* subs = d.getDict("subSprite");
            ASSERT_TRUE(rects && subs);
            const platform::ValueDict* hair = rects->getDict("rect_hair");
            ASSERT_NE(hair, nullptr);
            ASSERT_NE(rects->getDict("rect_face"), nullptr);
            float rx = 0, ry = 0, rw = 0, rh = 0;
            ASSERT_TRUE(pairOf(hair->getString("position"), rx, ry));
            ASSERT_TRUE(pairOf(hair->getString("size"), rw, rh));
            int tufts = 0;
            for (const auto& [key, entry] : subs->entries()) {
                // Only keys starting with "hair" are tufts. Other entries, such as the eyes in the
                // back layout, are not bound to the hair rectangle.
                if (key.rfind("hair", 0) != 0) continue;
                ++tufts;
                float x = 0, y = 0;
                ASSERT_TRUE(pairOf(entry.asDict().getString("position"), x, y)) << key;
                // Off the rectangle's left and bottom edges: a tuft's stacking
                // order divides by its distance from them.
                EXPECT_GE(x - rx, 1.0f) << key;
                // With the rectangle's left edge at 100 and a width of 300, x may run from 101 to
                // 400; y is bounded the same way from the bottom edge.
                EXPECT_GE(y - ry, 1.0f) << key;
                EXPECT_LE(x, rx + rw) << key;
                EXPECT_LE(y, ry + rh) << key;
            }
            // Without this, a layout with no tufts at all would pass, as the loop would have
            // nothing to check.
            EXPECT_GT(tufts, 0);
        }
        const platform::ValueDict back = loadDict(dir + "/model_hair_back.plist");
        for (const char* eye : {"eyeWhite", "eyeLeft", "eyeRight"}) {
            EXPECT_NE(back.getDict("subSprite")->getDict(eye), nullptr) << eye;
        }
    }
}

TEST_F(Skeletons, FaceMaskCoversTheFaceButNotTheEyes) {
    for (int pet = 1; pet <= 4; ++pet) {
        SCOPED_TRACE(pet);
        const std::string dir = packDir() + "/haircut/model" + std::to_string(pet);
        const Rgba mask = readPng(dir + "/facePasterMask.png");
        ASSERT_TRUE(mask.ok);
        // Measure the eyes from the layout: the back layout places the pupils.
        const platform::ValueDict back =
            loadDict("haircut/model" + std::to_string(pet) + "/model_hair_back.plist");
        float ex = 0, ey = 0;
        ASSERT_TRUE(pairOf(back.getDict("subSprite")->getDict("eyeLeft")->getString("position"), ex, ey));
        // Layout positions count up from the bottom while picture rows count down from the top, so
        // y is flipped: in a mask 400 high, a pupil at y = 150 is on row 250. This treats mask and
        // layout as the same size.
        const unsigned px = static_cast<unsigned>(ex), py = mask.height - static_cast<unsigned>(ey);
        EXPECT_EQ(mask.alphaAt(px, py), 0) << "sticker would cover the eye";
        // Rows run top to bottom, so seven tenths of the height lies below the middle: row 280 of
        // 400. Multiplying before dividing keeps the integer result from becoming zero.
        EXPECT_GT(mask.alphaAt(mask.width / 2, mask.height * 7 / 10), 200) << "muzzle not covered";
        EXPECT_EQ(mask.alphaAt(0, 0), 0);
    }
}

TEST_F(Skeletons, PosesNameTuftsAndAccessoriesThatExist) {
    const auto manifest = readManifest(packDir());
    const std::set<std::string> pack(manifest.begin(), manifest.end());
    for (int pet = 1; pet <= 4; ++pet) {
        const std::string dir = "haircut/model" + std::to_string(pet);
        // A pose is optional: a pet whose pose file is not in the manifest is skipped, not failed.
        if (!pack.count(dir + "/hairs/pose.plist")) continue;
        SCOPED_TRACE(pet);
        const platform::ValueDict pose = loadDict(dir + "/hairs/pose.plist");
        // Tufts are counted over the front and back layouts together, because the pose numbers
        // them in one sequence across both.
        int tufts = 0;
        for (const char* layout : {"/model_hair_front.plist", "/model_hair_back.plist"}) {
            for (const auto& k : loadDict(dir + layout).getDict("subSprite")->keys())
                tufts += k.rfind("hair", 0) == 0;
        }
        const platform::ValueDict* hairs = pose.getDict("hairs");
        ASSERT_NE(hairs, nullptr);
        for (const auto& [key, entry] : hairs->entries()) {
            // Keys are tuft numbers counted from zero, so with 40 tufts the highest one allowed is
            // 39. stoi throws on a key that does not start with a number, which also fails the
            // test.
            EXPECT_LT(std::stoi(key), tufts) << key;
            for (const char* field : {"color", "curly", "rotation", "scale", "status"}) {
                EXPECT_TRUE(entry.asDict().contains(field)) << key << " " << field;
            }
        }
        const platform::ValueDict* toppers = pose.getDict("topper");
        ASSERT_NE(toppers, nullptr);
        // Looking up "0" to "size - 1" proves the numbering has no gaps: three entries keyed 0, 1
        // and 3 fail at 2.
        for (std::size_t i = 0; i < toppers->size(); ++i) {
            const platform::ValueDict* t = toppers->getDict(std::to_string(i));
            ASSERT_NE(t, nullptr) << "numbering has a gap at " << i;
            // The file is written as a path from the pack's root, the same form the manifest uses,
            // so it can be compared directly.
            EXPECT_TRUE(pack.count(t->getString("file"))) << t->getString("file");
        }
    }
}

namespace {

// Setup-pose world position of a bone (y up), through its parents' rotations.
void boneWorld(const platform::BoneData* b, double& x, double& y) {
    // A null bone counts as the origin. A bone without a parent is already in world coordinates,
    // so its position is taken as it stands, and this is where the recursion ends.
    if (!b) {
        x = y = 0;
        return;
    }
    if (!b->parent) {
        x = b->x;
        y = b->y;
        return;
    }
    double px = 0, py = 0, rotation = 0;
    boneWorld(b->parent, px, py);
    // Adds up the rotations of all ancestors but not the bone's own, which turns its children and
    // does not move the bone itself. Scale is not applied, so the result holds for bones whose
    // ancestors are unscaled.
    for (const platform::BoneData* p = b->parent; p; p = p->parent)
        rotation += p->rotation;
    const double r = rotation * 3.14159265358979323846 / 180.0;
    // Turns the local offset by that angle and adds the parent's position: with the parent at
    // (100, 50) and 90 degrees in total, an offset of (10, 0) lands at (100, 60).
    x = px + b->x * std::cos(r) - b->y * std::sin(r);
    y = py + b->x * std::sin(r) + b->y * std::cos(r);
}

}  // namespace

TEST_F(Skeletons, WelcomeSceneryHasTheAnimationsAndCabins) {
    struct Case {
        const char* name;
        std::vector<const char*> animations;
    };
    const Case cases[] = {
        {"house", {"standby", "click"}},
        {"sun", {"standby"}},
        {"cloud", {"standby"}},
        {"skywheel", {"standby", "click", "click1", "click2", "click3", "click4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded l = load(std::string("welcome/skeleton/") + c.name);
        ASSERT_TRUE(l.atlas);
        ASSERT_TRUE(l.data);
        for (const char* a : c.animations)
            EXPECT_NE(l.data->findAnimation(a), nullptr) << a;
    }
    // A cabin is chosen by the 240-point square around its bone, the skeleton
    // standing at the centre of the 768 × 1024 design: the squares must lie on
    // the screen and not overlap, or a tap could choose two pets.
    const Loaded wheel = load("welcome/skeleton/skywheel");
    ASSERT_TRUE(wheel.data);
    std::vector<std::pair<double, double>> centres;
    for (int i = 1; i <= 4; ++i) {
        const platform::BoneData* box = wheel.data->findBone("box" + std::to_string(i));
        // boneWorld would quietly place a missing bone at the origin, so the bone has to be
        // asserted first.
        ASSERT_NE(box, nullptr) << i;
        double x = 0, y = 0;
        boneWorld(box, x, y);
        // Moves the origin from the skeleton to the screen's lower left corner: a bone at (-200,
        // 100) becomes (184, 612), and its square spans 64 to 304 across and 492 to 732 up.
        x += 384;
        y += 512;
        EXPECT_GE(x - 120, 0.0) << i;
        EXPECT_LE(x + 120, 768.0) << i;
        EXPECT_GE(y - 120, 0.0) << i;
        EXPECT_LE(y + 120, 1024.0) << i;
        // Two such squares are apart as soon as their centres differ by 240 on either axis;
        // touching edges are accepted. The centre is added only after this loop, so a cabin is not
        // compared with itself and each pair is tested once.
        for (const auto& [ox, oy] : centres)
            EXPECT_TRUE(std::fabs(ox - x) >= 240 || std::fabs(oy - y) >= 240) << i;
        centres.push_back({x, y});
    }
}

// Each backdrop's tap rectangles name, by their first six characters, an
// animation of its skeleton; there are as many as the scene has tap sounds.
TEST_F(Skeletons, BackdropRectanglesNameTheirAnimations) {
    struct Case {
        int number;
        std::size_t tapSounds;
        std::vector<const char*> alsoAnimations;
    };
    const Case cases[] = {{1, 5, {}}, {2, 6, {"cloud"}}, {3, 2, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        char base[32];
        // The folder number is padded to three digits: backdrop 2 reads from "show/002/".
        std::snprintf(base, sizeof(base), "show/%03d/", c.number);
        const Loaded l = load(std::string(base) + "skeleton");
        ASSERT_TRUE(l.data);
        for (const char* a : c.alsoAnimations)
            EXPECT_NE(l.data->findAnimation(a), nullptr) << a;
        const platform::ValueDict layout = loadDict(std::string(base) + "rects.plist");
        const platform::ValueDict* rects = layout.getDict("rects");
        ASSERT_NE(rects, nullptr);
        // The sound count is a lower limit, so a backdrop may have more rectangles than sounds but
        // not fewer.
        EXPECT_GE(rects->size(), c.tapSounds);
        std::set<int> indices;
        for (const auto& [key, entry] : rects->entries()) {
            // Ensures the key holds a full six-character name. Anything after those characters is
            // ignored, so several rectangles can name the same animation.
            ASSERT_GE(key.size(), 6u) << key;
            EXPECT_NE(l.data->findAnimation(key.substr(0, 6)), nullptr) << key;
            // A rectangle without an index enters as -1, which then fails the check that the
            // smallest is 0. Duplicates collapse in the set and make it smaller than the number of
            // rectangles.
            indices.insert(entry.asDict().getInt("index", -1));
            float x = 0, y = 0, w = 0, h = 0;
            ASSERT_TRUE(pairOf(entry.asDict().getString("position"), x, y)) << key;
            ASSERT_TRUE(pairOf(entry.asDict().getString("size"), w, h)) << key;
            EXPECT_GE(x, 0.0f) << key;
            EXPECT_GE(y, 0.0f) << key;
            EXPECT_LE(x + w, 768.0f) << key;
            EXPECT_LE(y + h, 1024.0f) << key;
        }
        // Indices 0 … n − 1, so the sound table lines up with the rectangles.
        EXPECT_EQ(indices.size(), rects->size());
        // The set is sorted, so its ends are the smallest and largest index. Together with the
        // size check this leaves no gaps: five distinct values from 0 to 4 can only be 0, 1, 2, 3
        // and 4.
        EXPECT_EQ(*indices.begin(), 0);
        EXPECT_EQ(*indices.rbegin(), static_cast<int>(rects->size()) - 1);
    }
}
