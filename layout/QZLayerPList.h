// An interactive layer built from a plist layout: the root dictionary sets the
// layer's attributes and its keyed entries become picture sprites inside it
// (found by key through the shared layout table). Loading again replaces every
// child, so a layer can be rebuilt in place from another layout.
#pragma once

#include <string>

#include "layout/QZNodePList.h"
#include "toolkit/QZLayer.h"

namespace platform {
class ValueDict;
}

class QZLayerPList : public QZLayer, public QZNodePList {
public:
    // Autoreleased, or null (with a log line) when the file is missing, unreadable or malformed.
    static QZLayerPList* create(const char* fileName, bool lazy);
    static QZLayerPList* create(const std::string& fileName, bool lazy) {
        return create(fileName.c_str(), lazy);
    }
    // From a layout dictionary already read (a file's root); null as above.
    static QZLayerPList* createFromDict(const platform::ValueDict& root, bool lazy);

    platform::Node* getNodeInstance() override { return this; }
    // Replaces all children by the file's entries; false leaves the layer empty.
    virtual bool initFromPListFile(const char* fileName, bool lazy);
    // The same from a dictionary already read (the file's root).
    bool initFromPListDict(const platform::ValueDict& root, bool lazy);

protected:
    QZLayerPList() = default;
    ~QZLayerPList() override = default;
};
