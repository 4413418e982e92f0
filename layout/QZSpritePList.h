// A sprite built from a plist layout: the root dictionary names the sprite's own
// picture and attributes, and its keyed entries become picture sprites inside it
// (found by key through the shared layout table). Pictures can wait until
// loadVisibleSpriteTexture (lazy) or load while the layout is read.
#pragma once

#include <string>

#include "layout/QZNodePList.h"
#include "toolkit/QZSprite.h"

namespace platform {
class ValueDict;
}

class QZSpritePList : public QZSprite, public QZNodePList {
public:
    // Autoreleased, or null (with a log line) when the file is missing, unreadable or malformed.
    static QZSpritePList* create(const char* fileName, bool lazy);
    static QZSpritePList* create(const std::string& fileName, bool lazy) {
        return create(fileName.c_str(), lazy);
    }
    // From a layout dictionary already read (a file's root); null as above.
    static QZSpritePList* createFromDict(const platform::ValueDict& root, bool lazy);

    platform::Node* getNodeInstance() override { return this; }
    // Builds the sprite and its entries from the file; false leaves it without entries.
    virtual bool initFromPListFile(const char* fileName, bool lazy);
    // The same from a dictionary already read (the file's root).
    bool initFromPListDict(const platform::ValueDict& root, bool lazy);
    // The sprite's own picture first, then every visible entry's.
    void loadVisibleSpriteTexture(bool async) override;

protected:
    QZSpritePList() = default;
    ~QZSpritePList() override = default;
};
