// Sprite frames by name, read from texture-packer style plists: a "frames"
// dictionary of frame records (formats 0 to 3: rectangles, offsets, original
// sizes, rotation, aliases) and "metadata" naming the sheet's texture. Frames
// that cannot be read are skipped with a log line; the rest still load.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Value.h"

namespace platform {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // The texture is the metadata's textureFileName (next to the plist), or the
    // plist's name with ".png". False with a log line when nothing could be loaded.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Answers how many frames were added.
    size_t addSpriteFramesWithDictionary(const ValueDict& dictionary, Texture2D* texture);
    bool isPlistLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);  // retained
    SpriteFrame* spriteFrameByName(const std::string& name) const;     // aliases too; null when absent
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

    // "{x,y}", "{{x,y},{w,h}}" as the plists write them; false when malformed.
    static bool parsePoint(const std::string& text, Point& out);
    static bool parseSize(const std::string& text, Size& out);
    static bool parseRect(const std::string& text, Rect& out);

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    bool loadFromFile(const std::string& plist, Texture2D* texture, const std::string& textureFile);

    std::map<std::string, SpriteFrame*> frames_;  // retained
    std::map<std::string, std::string> aliases_;
    std::map<std::string, std::set<std::string>> framesOfPlist_;
    std::set<std::string> loadedPlists_;
};

}  // namespace platform
