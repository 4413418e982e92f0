/*
 * Opens a salon for a pet and drives it with simulated touches, then reads back what happened from
 * the tufts, the recorded sound calls and the skeleton. SetUp skips without headless GL, resets
 * the shared game state and opens pet 1, after which the helpers work on the salon pointer and
 * must not run before it is set. Picking a tool goes from its number to a page and key, then to a
 * tap at the icon's centre in world space. Strokes step one frame between moves so that the salon
 * handles them one by one, and a stroke left unlifted keeps its finger in a field for the test to
 * raise.
 */
#include "ToolsFixture.h"

#include <cmath>

#include "RenderTestSupport.h"
#include "app/ScreenScale.h"
#include "game/Common.h"
#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/HairModel.h"
#include "game/Haircut.h"
#include "layout/QZLayerPList.h"
#include "platform/render/Image.h"
#include "platform/scene/Scene.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

using namespace platform;

namespace toolstest {

// Rotation and scale are compared with a small tolerance, so float noise does not count as a
// change; the other fields must match exactly.
bool TuftState::operator==(const TuftState& o) const {
    return std::fabs(rotation - o.rotation) < 0.01f && std::fabs(scaleX - o.scaleX) < 0.001f &&
           status == o.status && curl == o.curl && colorNo == o.colorNo && wet == o.wet && grey == o.grey &&
           bubbles == o.bubbles;
}

void ToolsFixture::SetUp() {
    if (!rendertest::renderer()) GTEST_SKIP() << "no headless GL";
    uitest::UiFixture::SetUp();
    // A skip in the base set-up returns from that function alone, so it has to be checked here
    // before anything is opened.
    if (IsSkipped()) return;
    TO_SCALE_WIDTH = 1.0f;
    Common::loadEffect();
    Common::resetForTests();
    openSalon(1);
}

void ToolsFixture::TearDown() {
    salon_ = nullptr;
    held_ = nullptr;
    g_modelNo = 1;
    Common::resetForTests();
    uitest::UiFixture::TearDown();
}

void ToolsFixture::openSalon(int pet) {
    // Cleared first, so that a failed assertion below leaves null and not a pointer into the
    // previous scene.
    salon_ = nullptr;
    // Must be set before the scene is built, since the pet is not passed to it in any other way.
    g_modelNo = pet;
    Scene* next = Haircut::scene(nullptr);
    ASSERT_NE(next, nullptr);
    salon_ = dynamic_cast<Haircut*>(next->getChildren()[0]);
    ASSERT_NE(salon_, nullptr);
    director()->replaceScene(next);
    // The replacement takes effect on the next frame; the assertion after it makes sure the new
    // scene is the running one before time is run on it.
    step(1.0f / 60);
    ASSERT_EQ(director()->getRunningScene(), next);
    run(0.5f);  // the scissors have lifted
}

QZLayerPList* ToolsFixture::page(int index) const {
    return salon_->getToolbarPage(index);
}

QZLayerPList* ToolsFixture::showPage(int index) {
    salon_->getToolbar()->showPage(static_cast<float>(index), true, false);
    step(1.0f / 60);
    return page(index);
}

QZSprite* ToolsFixture::item(int pageIndex, const std::string& key) const {
    QZLayerPList* layout = page(pageIndex);
    return layout ? layout->getSubSpriteByKey(key) : nullptr;
}

// Builds the key with three digits, so 7 becomes "tool_007", and takes the first page that has it.
// When it returns false, both outputs keep the caller's values.
bool ToolsFixture::findTool(int number, int& pageIndex, std::string& key) const {
    const std::string wanted = QZUtils::createFileName("tool_", number, 3, "");
    for (int i = 0; i < Haircut::kToolbarPages; ++i)
        if (item(i, wanted)) {
            pageIndex = i;
            key = wanted;
            return true;
        }
    return false;
}

Point ToolsFixture::centreOf(Node* node) const {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

// The tap lands wherever the icon's centre is at the moment, so its page has to be on the screen
// already.
void ToolsFixture::tapItem(QZSprite* sprite) {
    ASSERT_NE(sprite, nullptr);
    const Point c = centreOf(sprite);
    tap(c.x, c.y);
}

// For a dx of -150 the finger goes to -50, -100 and -150 with a frame before each move. The sprite
// must not be null, and the caller has to lift the returned touch.
Touch* ToolsFixture::dragFromItem(QZSprite* sprite, float dx, float dy) {
    const Point c = centreOf(sprite);
    Touch* t = touches_.down(nextTouchId_++, c.x, c.y);
    for (int i = 1; i <= 3; ++i) {
        step(1.0f / 60);
        touches_.move(t, c.x + dx * i / 3, c.y + dy * i / 3);
    }
    step(1.0f / 60);
    return t;
}

// Arriving on the page may already select this tool, in which case the tap changes nothing and
// makes no click.
void ToolsFixture::selectTool(int number) {
    int index = 0;
    std::string key;
    ASSERT_TRUE(findTool(number, index, key)) << "tool " << number;
    showPage(index);
    tapItem(item(index, key));
}

// Stays 10 points inside both sides of the hair. A rectangle 200 wide at spacing 25 gives x from
// 10 to 185, eight points; a spacing of 1000 is the way to ask for the first point alone. The
// spacing must be above zero or the loop would not end.
std::vector<Point> ToolsFixture::acrossHair(float spacing, float yFraction) const {
    const HairInfo* info = salon_->getHairInfo();
    const Rect r = *info->hairRect;
    Node* space = salon_->getFrontHairLayer();
    std::vector<Point> points;
    for (float x = r.getMinX() + 10; x <= r.getMaxX() - 10; x += spacing)
        points.push_back(space->convertToWorldSpace(Point(x, r.getMinY() + r.size.height * yFraction)));
    return points;
}

void ToolsFixture::stroke(const std::vector<Point>& points, bool lift) {
    if (points.empty()) return;
    Touch* t = touches_.down(nextTouchId_++, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) {
        step(1.0f / 60);
        touches_.move(t, points[i].x, points[i].y);
    }
    // Gives the last move a frame of its own before the finger is lifted or left resting.
    step(1.0f / 60);
    if (lift) {
        touches_.up(t);
        step(1.0f / 60);
        held_ = nullptr;
    } else {
        held_ = t;
    }
}

// Follows the salon's order of tufts, so two snapshots can be compared index by index as long as
// that list stays the same.
std::vector<TuftState> ToolsFixture::tufts() const {
    std::vector<TuftState> out;
    for (Hair* hair : salon_->getHairs()) {
        TuftState s;
        s.rotation = hair->getRotation();
        s.scaleX = hair->getScaleX();
        s.status = hair->debug_getHairStatusNo();
        s.curl = hair->debug_getHairCurly();
        s.colorNo = hair->getHairColorNo();
        s.wet = hair->isWet();
        s.grey = hair->getColor().r;
        s.bubbles = hair->getBubbleCount();
        out.push_back(s);
    }
    return out;
}

int ToolsFixture::changed(const std::vector<TuftState>& before, const std::vector<TuftState>& after) {
    int n = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (!(before[i] == after[i])) ++n;
    return n;
}

// Counts since the last clear of the recording. The recorded argument is a file, so it is turned
// back into its key before comparing.
size_t ToolsFixture::plays(const std::string& key) const {
    size_t n = 0;
    for (const AudioCall& call : audio_.calls())
        if (call.name == "playEffect" && !call.args.empty() &&
            QZUtils::effectKeyOfFile(call.args[0].c_str()) == key)
            ++n;
    return n;
}

bool ToolsFixture::looped(const std::string& key) const {
    for (const AudioCall& call : audio_.calls())
        if (call.name == "playEffect" && call.args.size() > 1 &&
            QZUtils::effectKeyOfFile(call.args[0].c_str()) == key && call.args[1] == "loop=1")
            return true;
    return false;
}

bool ToolsFixture::stopped(unsigned soundId) const {
    for (const AudioCall& call : audio_.calls())
        if (call.name == "stopEffect" && !call.args.empty() && call.args[0] == std::to_string(soundId))
            return true;
    return false;
}

std::string ToolsFixture::animation() const {
    return salon_->getSkeleton()->getAnimationName(0);
}

Image* ToolsFixture::shotOfPet() {
    std::vector<std::pair<Node*, bool>> hidden;
    for (Node* child : salon_->getChildren()) {
        if (child == salon_->getBgLayer() || child == salon_->getModelLayer()) continue;
        hidden.emplace_back(child, child->isVisible());
        child->setVisible(false);
    }
    // Drawn at full size (particles live in world space, so the scene cannot be scaled
    // for the shot), then averaged down to a quarter.
    Image* full = rendertest::renderToImage(director()->getRunningScene(), 768, 1024, Color4F(0, 0, 0, 1));
    // Visibility is restored before the null check, so a failed render does not leave the salon's
    // other layers hidden.
    for (auto& [node, visible] : hidden)
        node->setVisible(visible);
    if (!full) return nullptr;
    const int w = 192, h = 256;
    std::vector<uint8_t> small(static_cast<size_t>(w) * h * 4);
    const uint8_t* src = full->getData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                // Sums one channel over a 4 by 4 block: target pixel (1, 0) reads columns 4 to 7
                // of rows 0 to 3. Sixteen bytes add up to 4080 at most, and a sixteenth of that
                // fits a byte again.
                int sum = 0;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        sum += src[((y * 4 + dy) * 768 + x * 4 + dx) * 4 + c];
                small[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(sum / 16);
            }
    Image* image = Image::create();
    if (!image || !image->initWithRawData(small.data(), w, h, full->isPremultipliedAlpha())) return nullptr;
    return image;
}

}  // namespace toolstest
