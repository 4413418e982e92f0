/*
 * Turns atlas text into pages and named regions, then into texture coordinates. The parser fills
 * the pages and regions as it reads, and its finishing step either binds textures, which also
 * supplies missing page sizes, or places the regions with the sizes the text gave. Coordinates can
 * only be worked out once a page has a size, so in a binding run placement comes last. Acquired
 * pages are counted and the destructor releases that many, which keeps a half-bound atlas
 * balanced.
 */
#include "platform/skeletal/Atlas.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/skeletal/AtlasTextureSource.h"
#include "platform/skeletal/SkeletalFiles.h"

namespace platform {

namespace {

std::string trim(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    size_t end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

// Gives at least one part and keeps empty ones: "1," becomes "1" and an empty string, which the
// count checks or parseNumber then refuse.
std::vector<std::string> splitValues(const std::string& value) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = value.find(',', start);
        parts.push_back(
            trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// Accepts the text only when strtof uses all of it, so "12px" fails, as do infinity, NaN and
// values too large for a float. The output is written only on success.
bool parseNumber(const std::string& text, float* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

// Takes "3.0" but not "3.5"; the 1e9 limit keeps the cast within int range.
bool parseInteger(const std::string& text, int* out) {
    float value = 0;
    if (!parseNumber(text, &value) || value != std::floor(value) || std::fabs(value) > 1e9f) return false;
    *out = static_cast<int>(value);
    return true;
}

// Matches the whole name, case included; on failure the output keeps its value.
bool parseFormat(const std::string& s, AtlasFormat* out) {
    static const struct {
        const char* name;
        AtlasFormat format;
    } kFormats[] = {{"Alpha", AtlasFormat::Alpha},
                    {"Intensity", AtlasFormat::Intensity},
                    {"LuminanceAlpha", AtlasFormat::LuminanceAlpha},
                    {"RGB565", AtlasFormat::RGB565},
                    {"RGBA4444", AtlasFormat::RGBA4444},
                    {"RGB888", AtlasFormat::RGB888},
                    {"RGBA8888", AtlasFormat::RGBA8888}};
    for (const auto& f : kFormats) {
        if (s == f.name) {
            *out = f.format;
            return true;
        }
    }
    return false;
}

bool parseFilter(const std::string& s, AtlasFilter* out) {
    static const struct {
        const char* name;
        AtlasFilter filter;
    } kFilters[] = {{"Nearest", AtlasFilter::Nearest},
                    {"Linear", AtlasFilter::Linear},
                    {"MipMap", AtlasFilter::MipMap},
                    {"MipMapNearestNearest", AtlasFilter::MipMapNearestNearest},
                    {"MipMapLinearNearest", AtlasFilter::MipMapLinearNearest},
                    {"MipMapNearestLinear", AtlasFilter::MipMapNearestLinear},
                    {"MipMapLinearLinear", AtlasFilter::MipMapLinearLinear}};
    for (const auto& f : kFilters) {
        if (s == f.name) {
            *out = f.filter;
            return true;
        }
    }
    return false;
}

// An absolute name ignores the directory; otherwise a slash is added only where the directory
// lacks one: "ui" and "a.png" give "ui/a.png".
std::string joinPath(const std::string& directory, const std::string& name) {
    if (directory.empty() || (!name.empty() && name[0] == '/')) return name;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

}  // namespace

// Reads the text line by line: a page starts at the first non-blank line after a
// blank one (or at the very first line), its "key: value" lines follow, then every
// line without a colon names a region whose indented "key: value" lines follow it.
class AtlasParser {
public:
    AtlasParser(Atlas* atlas, const std::string& source) : atlas_(atlas), source_(source) {}

    // Binds the page textures at the end unless `bind` is false.
    bool parse(const std::string& text, const std::string& directory, bool bind = true);

private:
    bool fail(const char* message) {
        PLATFORM_LOG_ERROR("Atlas: %s:%d: %s", source_.c_str(), lineNumber_, message);
        return false;
    }
    // Needs exactly count values. On failure the output may be partly filled, so callers read into
    // locals and copy afterwards.
    bool numbers(const std::vector<std::string>& values, size_t count, float* out) {
        if (values.size() != count) return false;
        for (size_t i = 0; i < count; ++i) {
            if (!parseNumber(values[i], &out[i])) return false;
        }
        return true;
    }
    bool pageProperty(AtlasPage* page, const std::string& key, const std::string& value);
    bool regionProperty(AtlasRegion* region, const std::string& key, const std::string& value);
    bool finish(bool bind);

    Atlas* atlas_;
    std::string source_;
    int lineNumber_ = 0;
    // Runs parallel to the atlas's regions, one flag each, since an orig of 0, 0 given in the text
    // could not be told from a missing one by its value.
    std::vector<bool> regionHasOrig_;
};

bool AtlasParser::pageProperty(AtlasPage* page, const std::string& key, const std::string& value) {
    std::vector<std::string> values = splitValues(value);
    if (key == "size") {
        float size[2];
        // A zero size passes here and is filled in from the texture when binding. Fractions are
        // cut off, so 512.7 becomes 512.
        if (!numbers(values, 2, size) || size[0] < 0 || size[1] < 0 || size[0] > 1e6f || size[1] > 1e6f)
            return fail("bad page size");
        page->width = static_cast<int>(size[0]);
        page->height = static_cast<int>(size[1]);
    } else if (key == "format") {
        if (values.size() != 1 || !parseFormat(values[0], &page->format)) return fail("unknown page format");
    } else if (key == "filter") {
        if (values.size() != 2 || !parseFilter(values[0], &page->minFilter) ||
            !parseFilter(values[1], &page->magFilter))
            return fail("bad page filter");
    } else if (key == "repeat") {
        if (values.size() != 1) return fail("bad page repeat");
        const std::string& r = values[0];
        if (r != "none" && r != "x" && r != "y" && r != "xy") return fail("bad page repeat");
        page->uWrap = r.find('x') != std::string::npos ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;
        page->vWrap = r.find('y') != std::string::npos ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;
    } else {
        PLATFORM_LOG_DEBUG("Atlas: %s:%d: page key \"%s\" ignored", source_.c_str(), lineNumber_,
                           key.c_str());
    }
    return true;
}

bool AtlasParser::regionProperty(AtlasRegion* region, const std::string& key, const std::string& value) {
    std::vector<std::string> values = splitValues(value);
    float pair[2];
    if (key == "rotate") {
        if (values.size() != 1) return fail("bad region rotate");
        const std::string& r = values[0];
        if (r == "true" || r == "90") {
            region->rotate = true;
        } else if (r == "false" || r == "0") {
            region->rotate = false;
        } else {
            return fail("bad region rotate");
        }
    } else if (key == "xy") {
        if (!numbers(values, 2, pair) || pair[0] < 0 || pair[1] < 0) return fail("bad region xy");
        region->x = pair[0];
        region->y = pair[1];
    } else if (key == "size") {
        if (!numbers(values, 2, pair) || pair[0] < 0 || pair[1] < 0) return fail("bad region size");
        region->width = pair[0];
        region->height = pair[1];
    } else if (key == "orig") {
        if (!numbers(values, 2, pair) || pair[0] < 0 || pair[1] < 0) return fail("bad region orig");
        region->originalWidth = pair[0];
        region->originalHeight = pair[1];
        // The last flag belongs to this region, because parse passes in only the newest one.
        regionHasOrig_.back() = true;
    } else if (key == "offset") {
        if (!numbers(values, 2, pair)) return fail("bad region offset");
        region->offsetX = pair[0];
        region->offsetY = pair[1];
    } else if (key == "index") {
        if (values.size() != 1 || !parseInteger(values[0], &region->index)) return fail("bad region index");
    } else if (key == "split" || key == "pad") {
        std::vector<int>& out = key == "split" ? region->splits : region->pads;
        out.assign(4, 0);
        if (values.size() != 4) return fail("bad region split or pad");
        for (size_t i = 0; i < 4; ++i) {
            if (!parseInteger(values[i], &out[i])) return fail("bad region split or pad");
        }
    } else {
        PLATFORM_LOG_DEBUG("Atlas: %s:%d: region key \"%s\" ignored", source_.c_str(), lineNumber_,
                           key.c_str());
    }
    return true;
}

// The page and region pointers are the parser's state: with no page the next line names one, a
// page without a region takes page keys, and once there is a region the keys go to it.
bool AtlasParser::parse(const std::string& text, const std::string& directory, bool bind) {
    AtlasPage* page = nullptr;
    AtlasRegion* region = nullptr;
    size_t pos = 0;
    // The bound includes the end of the text, so a last line without a closing break is still
    // read; after it the position moves to size + 1, which stops the loop.
    while (pos <= text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (end == std::string::npos) {
            pos = text.size() + 1;
        } else {
            // A CR LF pair counts as one break. Taken as two it would give an empty line, which
            // ends the page.
            pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        }
        ++lineNumber_;
        if (line.find('\0') != std::string::npos) return fail("binary data in atlas text");
        std::string trimmed = trim(line);
        if (trimmed.empty()) {
            page = nullptr;
            region = nullptr;
            continue;
        }
        // Tested before the colon is looked for, so a page name may contain one, while a region
        // name may not.
        if (!page) {
            auto newPage = std::make_unique<AtlasPage>();
            newPage->name = trimmed;
            newPage->path = joinPath(directory, trimmed);
            page = newPage.get();
            // Moving the owner leaves the page itself where it is, so region->page stays valid as
            // more pages are added.
            atlas_->pages_.push_back(std::move(newPage));
            continue;
        }
        size_t colon = trimmed.find(':');
        if (colon == std::string::npos) {
            atlas_->regions_.emplace_back();
            regionHasOrig_.push_back(false);
            // Taken again after each append, as growth may move the regions; only the newest is
            // used.
            region = &atlas_->regions_.back();
            region->page = page;
            region->name = trimmed;
            continue;
        }
        std::string key = trim(trimmed.substr(0, colon));
        std::string value = trim(trimmed.substr(colon + 1));
        if (key.empty()) return fail("a value without a key");
        if (region) {
            if (!regionProperty(region, key, value)) return false;
        } else if (!pageProperty(page, key, value)) {
            return false;
        }
    }
    return finish(bind);
}

bool AtlasParser::finish(bool bind) {
    if (atlas_->pages_.empty()) return fail("no pages");
    // Left until the whole text is read, so size and orig may come in either order.
    for (size_t i = 0; i < atlas_->regions_.size(); ++i) {
        AtlasRegion& r = atlas_->regions_[i];
        if (!regionHasOrig_[i]) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
    }
    atlas_->source_ = source_;
    if (bind) return atlas_->bindTextures();
    atlas_->placeRegions();
    return true;
}

bool Atlas::pageSizesKnown() const {
    for (const auto& page : pages_)
        if (page->width <= 0 || page->height <= 0) return false;
    return true;
}

// Makes one attempt only: the source is stored before the loop, so a later call returns the first
// result, a failure included. Pages acquired before a failure stay acquired until the destructor
// runs.
bool Atlas::bindTextures() {
    if (textureSource_) return bound_;
    AtlasTextureSource* source = getAtlasTextureSource();
    textureSource_ = source;
    for (auto& page : pages_) {
        int width = 0, height = 0;
        Texture2D* texture = nullptr;
        if (!source->acquire(page->path, &texture, &width, &height)) {
            PLATFORM_LOG_ERROR("Atlas: %s: no texture for page \"%s\"", source_.c_str(), page->path.c_str());
            return false;
        }
        page->texture = texture;
        // Counted before the size check, so a page refused below is still released.
        ++acquiredPages_;
        // If either side is 0, both come from the texture, so a given side is not paired with a
        // measured one.
        if (page->width == 0 || page->height == 0) {
            page->width = width;
            page->height = height;
        }
        if (page->width <= 0 || page->height <= 0) {
            PLATFORM_LOG_ERROR("Atlas: %s: page \"%s\" has no size", source_.c_str(), page->path.c_str());
            return false;
        }
    }
    placeRegions();
    bound_ = true;
    return true;
}

void Atlas::placeRegions() {
    for (AtlasRegion& r : regions_) {
        if (r.page->width <= 0 || r.page->height <= 0) continue;  // waits for its texture
        float pw = static_cast<float>(r.page->width), ph = static_cast<float>(r.page->height);
        // Width and height are those of the upright region, so a rotated one takes up the swapped
        // size. A rotated 30 by 50 region at (10, 20) on a 100 by 200 page covers 50 by 30: u runs
        // from 0.1 to 0.6 and v from 0.1 to 0.25.
        float packedWidth = r.rotate ? r.height : r.width;
        float packedHeight = r.rotate ? r.width : r.height;
        r.u = r.x / pw;
        r.v = r.y / ph;
        r.u2 = (r.x + packedWidth) / pw;
        r.v2 = (r.y + packedHeight) / ph;
    }
}

// Needs the textures too: when parsing or binding fails the atlas is destroyed, which releases the
// pages already acquired, and null is returned.
std::unique_ptr<Atlas> Atlas::createFromText(const std::string& text, const std::string& directory) {
    std::unique_ptr<Atlas> atlas(new Atlas());
    AtlasParser parser(atlas.get(), "(text)");
    if (!parser.parse(text, directory)) return nullptr;
    return atlas;
}

// Acquires no textures, so regions on a page without a size get no computed coordinates until
// bindTextures runs.
std::unique_ptr<Atlas> Atlas::readFromText(const std::string& text, const std::string& directory) {
    std::unique_ptr<Atlas> atlas(new Atlas());
    AtlasParser parser(atlas.get(), "(text)");
    if (!parser.parse(text, directory, false)) return nullptr;
    return atlas;
}

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& path) {
    std::string text;
    if (!readSkeletalFile(path, &text, "Atlas")) return nullptr;
    std::unique_ptr<Atlas> atlas(new Atlas());
    AtlasParser parser(atlas.get(), path);
    if (!parser.parse(text, folderOf(path))) return nullptr;
    return atlas;
}

// Pages are acquired in list order, so the first acquiredPages_ are exactly the ones to give back;
// without binding there are none.
Atlas::~Atlas() {
    for (size_t i = 0; i < acquiredPages_ && textureSource_; ++i)
        textureSource_->release(pages_[i]->texture);
}

// With duplicate names the first in the text wins. The pointer goes into the atlas's own list, so
// it must not outlive the atlas.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& region : regions_) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

}  // namespace platform
