// Screen capture and photo saving: the one last capture of the process, kept either as
// an image in memory (its texture cached under "_K_QZ_SC") or as the name of the file
// it came from, and written out as PNG or JPEG. Pictures are replaced whole or not at
// all, and a save that did not happen is never reported as one.
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "platform/render/GLView.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/RenderTexture.h"
#include "platform/runtime/Director.h"
#include "platform/scene/Node.h"
#include "toolkit/QZGraphics.h"
#include "toolkit/QZUtilsSafeNames.h"
#include "toolkit/QZUtils.h"

using platform::Image;
using platform::Node;
using platform::Point;
using platform::Rect;
using platform::RenderTexture;
using platform::Texture2D;
using platform::TextureCache;

bool QZUtils::s_isCaptureScreen = false;

namespace {

const char* const kCaptureKey = "_K_QZ_SC";
const char* const kAlbumMessage = "Success!|The picture that created has been added into your Photos Album!";

// At most one of the two is set.
Image* s_lastImage = nullptr;  // retained
std::string s_lastFile;

// Raises the capture flag for the draw and puts back what was there, even on an early return.
class CaptureFlag {
public:
    CaptureFlag() : previous_(QZUtils::s_isCaptureScreen) { QZUtils::s_isCaptureScreen = true; }
    ~CaptureFlag() { QZUtils::s_isCaptureScreen = previous_; }
    CaptureFlag(const CaptureFlag&) = delete;
    CaptureFlag& operator=(const CaptureFlag&) = delete;

private:
    bool previous_;
};

// The node's geometry as a capture finds it, put back in the order anchor, position, scale.
struct NodeGeometry {
    explicit NodeGeometry(Node* node)
        : scaleX(node->getScaleX()),
          scaleY(node->getScaleY()),
          position(node->getPosition()),
          anchor(node->getAnchorPoint()) {}
    void restore(Node* node) const {
        node->setAnchorPoint(anchor);
        node->setPosition(position);
        node->setScaleX(scaleX);
        node->setScaleY(scaleY);
    }
    float scaleX, scaleY;
    Point position, anchor;
};

// A render-target side from an area side: whole pixels, finite and drawable.
bool targetSide(float side, int& out) {
    if (!std::isfinite(side) || side < 1.0f || side > static_cast<float>(Image::kMaxSide)) return false;
    out = static_cast<int>(side);
    return true;
}

// Draws the node into a fresh render target shifted (and in screen-pixel mode scaled) so
// the box lands on the target, then reads it back top row first; the caller owns the
// image's one reference. The node's geometry is put back whatever happens.
Image* drawIntoImage(Node* node, const Rect& box, int width, int height, float sx, float sy,
                     bool toScreenPixels) {
    // The target is a screen-sized picture with depth and stencil: it goes as soon as
    // it has been read, not at the end of the frame.
    platform::AutoreleasePool pool;
    RenderTexture* target = RenderTexture::create(width, height, Texture2D::PixelFormat::RGBA8888, true);
    if (!target) {
        qzLog("captureScreen", "no render target (is GL up?)");
        return nullptr;
    }
    const NodeGeometry saved(node);
    if (toScreenPixels) {
        node->setScaleX(saved.scaleX * sx);
        node->setScaleY(saved.scaleY * sy);
        node->setAnchorPoint(Point(0, 0));
        node->setPosition(Point(saved.position.x - sx * box.origin.x, saved.position.y - sy * box.origin.y));
    } else {
        node->setPosition(Point(saved.position.x - box.origin.x, saved.position.y - box.origin.y));
    }
    target->beginWithClear(0, 0, 0, 0, 1, 0);
    {
        CaptureFlag flag;
        target->renderNode(node);
    }
    target->end();
    saved.restore(node);

    Image* image = target->newImage(/*flipImage=*/true);
    if (!image) qzLog("captureScreen", "the picture could not be read back");
    return image;
}

// Holds the picture as the last capture and caches its texture under the capture key.
// The key is free by now (the previous capture was released), so the cache takes this image.
Texture2D* holdCapture(Image* image) {
    s_lastImage = image;  // takes the caller's reference
    Texture2D* texture = TextureCache::getInstance()->addUIImage(image, kCaptureKey);
    if (!texture) qzLog("captureScreen", "the captured picture could not become a texture");
    return texture;
}

bool pathEndsWith(const std::string& path, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    if (path.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = path[path.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// The held image to path, by the path's extension; alpha dropped when asked.
bool saveHeldImage(const std::string& path, bool dropAlpha, bool unblend) {
    // A name that can never be written leaves the picture untouched.
    if (!pathEndsWith(path, ".png") && !pathEndsWith(path, ".jpg") && !pathEndsWith(path, ".jpeg")) {
        qzLog("saveLastScreenShot", "the file name names no picture format (.png or .jpg)");
        return false;
    }
    if (unblend) {
        // In place: a later save of this capture starts from the changed pixels.
        QZGraphics::unblendAlpha(s_lastImage);
        s_lastImage->setPremultipliedAlpha(false);
    }
    if (!s_lastImage->saveToFile(path, dropAlpha)) {
        qzLog("saveLastScreenShot", "the picture could not be written");
        return false;
    }
    return true;
}

// The recorded file to path: a PNG re-encoded without alpha when a JPEG is wanted,
// otherwise its bytes as they are. Either way the target is replaced in one step.
bool saveRecordedFile(const std::string& path, bool jpeg) {
    platform::FileUtils* files = platform::FileUtils::getInstance();
    if (jpeg && QZUtils::endWith(s_lastFile, ".png")) {
        platform::Image* image = new Image();
        // Straight colours: premultiplying on load would darken what is not opaque.
        bool ok = image->initWithImageFile(s_lastFile, /*premultiply=*/false);
        if (!ok) {
            qzLog("saveLastScreenShot", "the captured file could not be decoded");
        } else if (!(ok = image->saveToFile(path, /*isToRGB=*/true))) {
            qzLog("saveLastScreenShot", "the picture could not be written");
        }
        image->release();
        return ok;
    }
    std::vector<uint8_t> bytes;
    if (!files->getFileData(s_lastFile, bytes)) {
        qzLog("saveLastScreenShot", "the captured file could not be read");
        return false;
    }
    if (!files->writeFileAtomically(path, bytes)) {
        qzLog("saveLastScreenShot", "the copy could not be written");
        return false;
    }
    return true;
}

}  // namespace

Texture2D* QZUtils::captureScreen(Node* node, bool toScreenPixels) {
    return captureScreen(node, Rect(0, 0, 0, 0), toScreenPixels);
}

Texture2D* QZUtils::captureScreen(Node* node, const Rect& area, bool toScreenPixels) {
    assert(node && "captureScreen needs a node");
    // Whatever happens below, the previous capture is gone afterwards: a failed capture
    // must not leave an older picture behind to be saved or shared by mistake.
    releaseLastScreenShot();
    if (!node) {
        qzLog("captureScreen", "no node");
        return nullptr;
    }
    platform::Director* director = platform::Director::getInstance();
    Rect box = area;
    if (box.size.width == 0) box = director->getVisibleRect();

    float sx = 1, sy = 1;
    if (toScreenPixels) {
        platform::GLView* view = director->getOpenGLView();
        if (!view) {
            qzLog("captureScreen", "no GL view for the screen's pixel scale");
            return nullptr;
        }
        sx = view->getScaleX();
        sy = view->getScaleY();
    }
    int width = 0, height = 0;
    if (!targetSide(box.size.width * sx, width) || !targetSide(box.size.height * sy, height)) {
        qzLog("captureScreen", "the area is not drawable");
        return nullptr;
    }
    Image* image = drawIntoImage(node, box, width, height, sx, sy, toScreenPixels);
    if (!image) return nullptr;
    return holdCapture(image);
}

Texture2D* QZUtils::captureScreenFromRender(RenderTexture* render) {
    releaseLastScreenShot();
    if (!render) {
        qzLog("captureScreenFromRender", "no render texture");
        return nullptr;
    }
    Image* image = render->newImage(/*flipImage=*/true);
    if (!image) {
        qzLog("captureScreenFromRender", "the picture could not be read back");
        return nullptr;
    }
    return holdCapture(image);
}

Texture2D* QZUtils::captureScreenFromFile(const char* file) {
    releaseLastScreenShot();
    if (!file || !*file) {
        qzLog("captureScreenFromFile", "no file name");
        return nullptr;
    }
    // The name is kept even when the load fails; asking for the texture again retries.
    s_lastFile = file;
    Texture2D* texture = TextureCache::getInstance()->addImage(s_lastFile);
    if (!texture) qzLog("captureScreenFromFile", "the file could not be loaded");
    return texture;
}

void QZUtils::releaseLastScreenShot() {
    TextureCache* cache = TextureCache::getInstance();
    if (s_lastImage) {
        s_lastImage->release();
        s_lastImage = nullptr;
    }
    // Always: the cache hands back an existing entry rather than replacing it.
    cache->removeTextureForKey(kCaptureKey);
    if (!s_lastFile.empty()) {
        cache->removeTextureForKey(s_lastFile);  // looked up by the name and by its full path
        s_lastFile.clear();
    }
}

Texture2D* QZUtils::getLastScreenShotTexture() {
    TextureCache* cache = TextureCache::getInstance();
    if (s_lastImage) {
        // A purge of unused textures may have dropped it; the held image brings it back.
        return cache->addUIImage(s_lastImage, kCaptureKey);
    }
    if (!s_lastFile.empty()) return cache->addImage(s_lastFile);
    return nullptr;
}

Image* QZUtils::getLastScreenShotImage() {
    return s_lastImage;
}

bool QZUtils::saveLastScreenShot(const char* path, bool jpeg, bool unblend) {
    if (!path || !*path) {
        qzLog("saveLastScreenShot", "no file name");
        return false;
    }
    if (s_lastImage) return saveHeldImage(path, jpeg, unblend);
    if (!s_lastFile.empty()) return saveRecordedFile(path, jpeg);
    qzLog("saveLastScreenShot", "there is no capture to save");
    return false;
}

std::string QZUtils::saveLastScreenShot(bool jpeg, bool unblend) {
    std::string folder = getTemporaryFolderPath();
    if (folder.empty()) {
        qzLog("saveLastScreenShot", "the host named no temporary folder");
        return "";
    }
    if (folder.back() != '/') folder += '/';
    std::string path = folder + "screenshot" + (jpeg ? ".jpg" : ".png");
    return saveLastScreenShot(path.c_str(), jpeg, unblend) ? path : "";
}

bool QZUtils::saveLastScreenShotToSystemAlbum(const char* album, bool jpeg, bool unblend) {
    std::string folder = callaction_retstr(5, album ? album : "");
    if (folder.empty()) {
        // Without the host's folder the picture would land at the root of the file system.
        qzLog("saveLastScreenShotToSystemAlbum", "the host named no album folder");
        return false;
    }
    // The album name becomes part of a file name: it must not lead out of the folder.
    std::string path =
        folder + "/" + qzAsPathComponent(album ? album : "") + getSystemYMDHMS() + (jpeg ? ".jpg" : ".png");
    if (!saveLastScreenShot(path.c_str(), jpeg, unblend)) {
        // Neither the gallery nor the child is told about a picture that is not there.
        qzLog("saveLastScreenShotToSystemAlbum", "the picture was not saved");
        return false;
    }
    callaction_void(17, path.c_str());
    showMessage(kAlbumMessage);
    return true;
}
