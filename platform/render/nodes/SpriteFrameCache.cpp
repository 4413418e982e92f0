/*
 * Turns sprite sheet plists into frames filed by name, one reference held for each. The file
 * loaders resolve the plist path, settle on a texture and pass the parsed dictionary on to be
 * decoded record by record, with every accepted frame going through addSpriteFrame. Four
 * containers work together: the frames, aliases that point at frame names, the names each plist
 * listed, and the marks of plists that need no second read. Removing frames also drops marks, so
 * that a later load reads the sheet again. No lock is taken here, so calls from several threads
 * need ordering by the caller.
 */
#include "platform/render/nodes/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/SpriteFrame.h"

namespace platform {

namespace {

SpriteFrameCache* s_instance = nullptr;

// Pulls every number out of "{{1,2},{3,4}}"; answers false on anything but
// braces, commas, spaces and numbers.
bool parseNumbers(const std::string& text, std::vector<float>& out) {
    out.clear();
    const char* p = text.c_str();
    while (*p) {
        char c = *p;
        // Punctuation is skipped wherever it stands, so nesting is not checked: "{{1,2},{3,4}}"
        // and "1 2 3 4" both give four numbers. Callers judge the shape by the count alone.
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        // strtof leaves end at p when no number starts there, and without this test the loop would
        // never advance. It also accepts "inf" and "nan", hence the finiteness test.
        if (end == p || !std::isfinite(v)) return false;
        out.push_back(v);
        p = end;
    }
    return true;
}

// Keeps the slash so that a file name can be appended directly: "ui/a.plist" gives "ui/", while a
// bare "a.plist" gives an empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

// Writes to out only on success, so the caller's value survives a malformed text. The count must
// match exactly: "{3,4}" passes, "{3}" and "{3,4,5}" are refused.
bool SpriteFrameCache::parsePoint(const std::string& text, Point& out) {
    std::vector<float> n;
    if (!parseNumbers(text, n) || n.size() != 2) return false;
    out = Point(n[0], n[1]);
    return true;
}

bool SpriteFrameCache::parseSize(const std::string& text, Size& out) {
    std::vector<float> n;
    if (!parseNumbers(text, n) || n.size() != 2) return false;
    out = Size(n[0], n[1]);
    return true;
}

bool SpriteFrameCache::parseRect(const std::string& text, Rect& out) {
    std::vector<float> n;
    if (!parseNumbers(text, n) || n.size() != 4) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_instance) s_instance = new SpriteFrameCache();
    return s_instance;
}

// Clearing the pointer lets the next getInstance build a new, empty cache instead of handing out
// the deleted one. A second call in a row does nothing.
void SpriteFrameCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// The map holds plain pointers, so destroying it alone would not give back the references taken in
// addSpriteFrame.
SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return loadFromFile(plist, nullptr, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return loadFromFile(plist, nullptr, textureFile);
}

// Null is refused here because loadFromFile reads a null texture as a request to find one by file
// name.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        PLATFORM_LOG_ERROR("SpriteFrameCache: '%s' given a null texture", plist.c_str());
        return false;
    }
    return loadFromFile(plist, texture, "");
}

// Asks with the resolved path, the same key loadFromFile marks, so different spellings of one file
// agree. The answer turns false again once a removal has dropped the mark.
bool SpriteFrameCache::isPlistLoaded(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return loadedPlists_.count(full.empty() ? plist : full) != 0;
}

// The texture is the one passed in, else textureFile, else the metadata's name, else the plist's
// own name with ".png". The plist is marked only at the very end, so a failed load can be tried
// again.
bool SpriteFrameCache::loadFromFile(const std::string& plist, Texture2D* texture,
                                    const std::string& textureFile) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) {
        PLATFORM_LOG_ERROR("SpriteFrameCache: no sprite sheet '%s'", plist.c_str());
        return false;
    }
    // A marked sheet answers before anything is read, so a different texture passed on a second
    // call has no effect.
    if (loadedPlists_.count(full)) return true;
    ValueDict dict;
    std::string error;
    if (!PlistReader::readDictionary(full, dict, &error)) {
        PLATFORM_LOG_ERROR("SpriteFrameCache: cannot read '%s': %s", plist.c_str(), error.c_str());
        return false;
    }
    if (!texture) {
        std::string path = textureFile;
        if (path.empty()) {
            const ValueDict* meta = dict.getDict("metadata");
            std::string name = meta ? meta->getString("textureFileName") : "";
            if (name.empty() && meta) name = meta->getString("realTextureFileName");
            if (!name.empty()) {
                // For "/res/ui/a.plist" the name "a.png" becomes "/res/ui/a.png"; a name starting
                // with a slash is used as it stands.
                path = (name[0] == '/') ? name : folderOf(full) + name;
            } else {
                size_t dot = full.find_last_of('.');
                path = (dot == std::string::npos ? full : full.substr(0, dot)) + ".png";
            }
        }
        texture = TextureCache::getInstance()->addImage(path);
        if (!texture) {
            PLATFORM_LOG_ERROR("SpriteFrameCache: no texture '%s' for '%s'", path.c_str(), plist.c_str());
            return false;
        }
    }
    size_t before = frames_.size();
    std::set<std::string> names;
    const ValueDict* frames = dict.getDict("frames");
    if (frames) {
        for (const auto& entry : frames->entries())
            names.insert(entry.first);
    }
    size_t added = addSpriteFramesWithDictionary(dict, texture);
    if (added == 0 && before == frames_.size()) {
        PLATFORM_LOG_ERROR("SpriteFrameCache: '%s' holds no readable frame", plist.c_str());
        return false;
    }
    framesOfPlist_[full] = names;
    loadedPlists_.insert(full);
    return true;
}

// Counts only the frames it adds: records that are malformed or whose name is already taken are
// passed over without ending the load. With no metadata the format is taken as 0.
size_t SpriteFrameCache::addSpriteFramesWithDictionary(const ValueDict& dictionary, Texture2D* texture) {
    const ValueDict* frames = dictionary.getDict("frames");
    if (!frames) {
        PLATFORM_LOG_ERROR("SpriteFrameCache: no \"frames\" dictionary");
        return 0;
    }
    const ValueDict* meta = dictionary.getDict("metadata");
    int format = meta ? meta->getInt("format", 0) : 0;
    // Refusing other formats before the loop is what lets the final else branch below mean format
    // 3.
    if (format < 0 || format > 3) {
        PLATFORM_LOG_ERROR("SpriteFrameCache: sprite sheet format %d is not supported", format);
        return 0;
    }
    size_t added = 0;
    for (const auto& entry : frames->entries()) {
        const std::string& name = entry.first;
        if (!entry.second.isDict()) {
            PLATFORM_LOG_WARN("SpriteFrameCache: frame '%s' is not a dictionary", name.c_str());
            continue;
        }
        const ValueDict& f = entry.second.asDict();
        if (frames_.count(name)) continue;  // the first sheet to name a frame keeps it
        Rect rect;
        Point offset;
        Size original;
        bool rotated = false;
        bool ok = true;
        if (format == 0) {
            rect = Rect(f.getFloat("x"), f.getFloat("y"), f.getFloat("width"), f.getFloat("height"));
            offset = Point(f.getFloat("offsetX"), f.getFloat("offsetY"));
            original = Size(std::abs(f.getFloat("originalWidth")), std::abs(f.getFloat("originalHeight")));
        } else if (format == 1 || format == 2) {
            ok = parseRect(f.getString("frame"), rect);
            // An absent offset leaves the default, but one that is present and malformed rejects
            // the whole frame. The source size follows the same rule, with the frame's own size as
            // its fallback.
            if (ok && f.contains("offset")) ok = parsePoint(f.getString("offset"), offset);
            if (ok) {
                if (f.contains("sourceSize"))
                    ok = parseSize(f.getString("sourceSize"), original);
                else
                    original = rect.size;
            }
            if (format == 2) rotated = f.getBool("rotated");
        } else {
            Size spriteSize;
            ok = parseSize(f.getString("spriteSize"), spriteSize) &&
                 parseRect(f.getString("textureRect"), rect);
            if (ok && f.contains("spriteOffset")) ok = parsePoint(f.getString("spriteOffset"), offset);
            if (ok) {
                if (f.contains("spriteSourceSize"))
                    ok = parseSize(f.getString("spriteSourceSize"), original);
                else
                    original = spriteSize;
            }
            // Only the origin of textureRect is kept, since SpriteFrame wants the unrotated size:
            // "{{10,20},{40,30}}" with a spriteSize of "{30,40}" gives 30 by 40 at (10,20).
            rect = Rect(rect.origin, spriteSize);
            rotated = f.getBool("textureRotated");
            if (const ValueArray* aliases = f.getArray("aliases")) {
                // An alias stores the frame's name, not a pointer, so it holds no reference. If
                // two records claim one alias, the later one takes it.
                for (const Value& alias : *aliases)
                    if (alias.isString() && !alias.asString().empty()) aliases_[alias.asString()] = name;
            }
        }
        const float numbers[] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height,
                                 offset.x,      offset.y,      original.width,  original.height};
        // NaN compares false with everything, so the sign tests below would let it through. Format
        // 0 values come straight from getFloat and have not been through parseNumbers.
        for (float v : numbers)
            ok = ok && std::isfinite(v);
        if (!ok || rect.size.width < 0 || rect.size.height < 0) {
            PLATFORM_LOG_WARN("SpriteFrameCache: frame '%s' is malformed; skipped", name.c_str());
            continue;
        }
        // One unusable side replaces both: an original of 0 by 40 around a 30 by 40 rectangle
        // becomes 30 by 40.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        addSpriteFrame(frame, name);
        ++added;
    }
    return added;
}

// Replaces whatever frame already has the name, unlike sheet loading, which checks first and
// leaves the existing one.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // Retaining before the release matters when the same frame is filed again under its name: if
    // the cache held the last reference, releasing first would destroy it.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) it->second->release();
    frames_[name] = frame;
}

// A frame's own name wins over an alias, and an alias is followed one step only. The result is not
// retained for the caller, who must retain it to keep it past a removal.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second;
    auto alias = aliases_.find(name);
    if (alias != aliases_.end()) {
        it = frames_.find(alias->second);
        if (it != frames_.end()) return it->second;
    }
    return nullptr;
}

// Given an alias, removes that alias and the frame behind it. Other aliases of the frame stay, and
// find nothing until a frame of that name is filed again.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto alias = aliases_.find(name);
    // This has to be a copy, because erasing the alias on the next line destroys the string it
    // came from.
    std::string key = alias != aliases_.end() ? alias->second : name;
    if (alias != aliases_.end()) aliases_.erase(alias);
    auto it = frames_.find(key);
    if (it == frames_.end()) return;
    it->second->release();
    frames_.erase(it);
    loadedPlists_.clear();  // a sheet missing a frame may be loaded again
}

// Works from the names recorded at load time, so the plist is not read again. Names that have
// already gone are passed over.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = framesOfPlist_.find(full.empty() ? plist : full);
    if (it == framesOfPlist_.end()) return;
    for (const std::string& name : it->second) {
        auto f = frames_.find(name);
        if (f != frames_.end()) {
            f->second->release();
            frames_.erase(f);
        }
    }
    // The mark goes first because its key, it->first, lives in the entry that the next line
    // erases.
    loadedPlists_.erase(it->first);
    framesOfPlist_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    for (auto& entry : frames_)
        entry.second->release();
    frames_.clear();
    aliases_.clear();
    framesOfPlist_.clear();
    loadedPlists_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    bool removed = false;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one means only the cache's own reference is left, so nobody else is holding
        // the frame. Continuing from what erase returns is needed, as the erased iterator is no
        // longer valid.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed) loadedPlists_.clear();
}

}  // namespace platform
