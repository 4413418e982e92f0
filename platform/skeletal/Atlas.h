// Texture atlases for skeletons: pages (one image each) and the named regions cut
// from them, read from the page/region text format, from a file (page images found
// beside it) or from text in memory. Pages hold their textures for the atlas's life.
// Reading can be split from binding: readFromText makes the plain data on any thread
// (no texture, no reference count), bindTextures later gives the pages their
// textures on the rendering thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Texture2D;
class AtlasTextureSource;

enum class AtlasFormat { Alpha, Intensity, LuminanceAlpha, RGB565, RGBA4444, RGB888, RGBA8888 };
enum class AtlasFilter {
    Nearest,
    Linear,
    MipMap,
    MipMapNearestNearest,
    MipMapLinearNearest,
    MipMapNearestLinear,
    MipMapLinearLinear
};
enum class AtlasWrap { ClampToEdge, Repeat };

struct AtlasPage {
    std::string name;  // the image name as written in the atlas
    std::string path;  // the name joined to the atlas's folder
    AtlasFormat format = AtlasFormat::RGBA8888;
    AtlasFilter minFilter = AtlasFilter::Linear;
    AtlasFilter magFilter = AtlasFilter::Linear;
    AtlasWrap uWrap = AtlasWrap::ClampToEdge;
    AtlasWrap vWrap = AtlasWrap::ClampToEdge;
    int width = 0;  // pixels; the texture's size when the atlas gives none
    int height = 0;
    Texture2D* texture = nullptr;  // retained while the atlas lives
};

struct AtlasRegion {
    const AtlasPage* page = nullptr;
    std::string name;
    float x = 0, y = 0;           // top-left corner in the page, pixels
    float width = 0, height = 0;  // packed size before rotation
    float u = 0, v = 0, u2 = 0, v2 = 0;
    float offsetX = 0, offsetY = 0;  // where the packed pixels sit inside the original picture
    float originalWidth = 0, originalHeight = 0;
    int index = -1;
    bool rotate = false;  // stored turned 90 degrees clockwise in the page
    std::vector<int> splits, pads;
};

class Atlas {
public:
    // Null with one log line when the file cannot be read, the text is malformed or a
    // page texture cannot be found.
    static std::unique_ptr<Atlas> createFromFile(const std::string& path);
    // Page images are looked up as `directory` + "/" + name, or as the bare name when
    // `directory` is empty.
    static std::unique_ptr<Atlas> createFromText(const std::string& text, const std::string& directory);
    // The pages and regions without textures; null with one log line when the text is
    // malformed. Safe on any thread. Regions of pages whose size the text gives are
    // complete, so skeleton data can be read against them before the textures come.
    static std::unique_ptr<Atlas> readFromText(const std::string& text, const std::string& directory);
    // Every page's size is known (from the text, or from its bound texture).
    bool pageSizesKnown() const;
    // Rendering thread, once: takes each page's texture from the texture source and
    // completes the regions of pages the text gave no size. False with a log line
    // when a page texture cannot be found; a second call answers as the first did.
    bool bindTextures();
    bool texturesBound() const { return bound_; }
    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    const AtlasRegion* findRegion(const std::string& name) const;  // the first of that name, or null
    const std::vector<std::unique_ptr<AtlasPage>>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }

private:
    Atlas() = default;
    friend class AtlasParser;
    void placeRegions();  // texture coordinates of the regions whose page has a size

    AtlasTextureSource* textureSource_ = nullptr;  // the source the page textures came from
    size_t acquiredPages_ = 0;                     // pages (from the first) holding a texture
    bool bound_ = false;                           // every page holds its texture
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::vector<AtlasRegion> regions_;
    std::string source_;  // the file or "(text)", for log lines
};

}  // namespace platform
