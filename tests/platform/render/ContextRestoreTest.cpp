// A lost GL context: what the textures and programs held is gone, and the restore
// brings back every texture that came from a file, under the same Texture2D objects.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>

#include "RenderTestSupport.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/GLContextRestore.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/Sprite.h"

using namespace platform;

namespace {
std::string writePicture(const std::string& name, const Color4B& color) {
    Image* image = Image::create();
    image->initWithColor(4, 4, color, false);
    std::string path = testing::TempDir() + name;
    EXPECT_TRUE(image->saveToPNG(path));
    return path;
}

// What a sprite of the texture draws at its centre.
Color4B drawn(Texture2D* texture) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Point(0, 0));
    Image* image = rendertest::renderToImage(sprite, 4, 4);
    return image ? image->getPixel(2, 2) : Color4B();
}
}  // namespace

TEST(ContextRestore, TexturesFromFilesComeBackUnderTheSameObjects) {
    REQUIRE_GL();
    AutoreleasePool pool;
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* fromFile = cache->addImage(writePicture("velmora-restore-green.png", Color4B(0, 255, 0, 255)));
    ASSERT_NE(fromFile, nullptr);
    Image* memory = Image::create();
    memory->initWithColor(4, 4, Color4B(0, 0, 255, 255));
    Texture2D* fromMemory = cache->addUIImage(memory, "made-in-memory");
    ASSERT_EQ(drawn(fromFile), Color4B(0, 255, 0, 255));

    // The context goes: its texture objects with it.
    for (Texture2D* t : {fromFile, fromMemory}) {
        GLuint name = t->getName();
        glDeleteTextures(1, &name);
    }
    EXPECT_NE(drawn(fromFile), Color4B(0, 255, 0, 255)) << "a dead texture name draws nothing useful";

    ScopedLogCapture log;
    restoreGLResources();
    EXPECT_EQ(drawn(fromFile), Color4B(0, 255, 0, 255));
    EXPECT_EQ(log.sink().countContaining("made-in-memory"), 1u) << "what cannot come back is said";
    TextureCache::destroyInstance();
}

namespace {
int hookRuns = 0;
void countHook() {
    ++hookRuns;
}
}  // namespace

TEST(ContextRestore, HooksOfOtherGLOwnersRunOnceEach) {
    REQUIRE_GL();
    addGLRestoreHook(countHook);
    addGLRestoreHook(countHook);
    addGLRestoreHook(nullptr);
    hookRuns = 0;
    restoreGLResources();
    EXPECT_EQ(hookRuns, 1);
    TextureCache::destroyInstance();
}
