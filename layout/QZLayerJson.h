// An interactive layer built from a JSON UI file made with a UI editor: a tree of
// widgets (panels, pictures, buttons, text and bitmap-font labels, skeletons)
// becomes toolkit nodes, each registered under its name so code can find, wire,
// replace or remove it, and the file's named timelines can be played on demand.
// Reading again replaces everything the layer held.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "layout/QZJsonAnimation.h"
#include "platform/base/Selectors.h"
#include "toolkit/QZLayer.h"

namespace platform {
class LabelBMFont;
class LabelTTF;
}  // namespace platform

namespace zr {
struct Json;
}

class QZButton;
class QZScrollLayer;
class QZSkeletonAnimation;
class QZSkeletonData;
class QZSprite;

// The widget kinds, chosen by a node's "classname".
enum JsonNodeType {
    JsonNodeTypeNone = 0,  // unknown: the node and its subtree are skipped
    JsonNodeTypePanel = 1,
    JsonNodeTypeImageView = 2,
    JsonNodeTypeButton = 3,
    JsonNodeTypeLabel = 4,
    JsonNodeTypeSpineView = 5,
    JsonNodeTypeLabelBMFont = 6,
    JsonNodeTypeScrollView = 7,
    JsonNodeTypeListView = 8,
    JsonNodeTypePageView = 9,
};

class QZLayerJson : public QZLayer {
public:
    static QZLayerJson* create();                  // empty; autoreleased, or null
    static QZLayerJson* create(const char* file);  // null (with a log line) when the file cannot be read
    static QZLayerJson* create(const std::string& file) { return create(file.c_str()); }

    // An empty node of the kind (autoreleased), or null. For a skeleton jsonFile
    // and atlasFile name its files; for a bitmap-font label jsonFile is the font.
    virtual platform::Node* createJsonNodeByType(int type, const char* jsonFile, const char* atlasFile,
                                                 bool horizontal);
    // Replaces the layer's children, registrations and animations by the file's.
    // False (with a log line, the layer left empty) for a missing or malformed
    // file or one without a "widgetTree" object.
    virtual bool initFromJsonFile(const char* file);
    bool initFromJsonFile(const std::string& file) { return initFromJsonFile(file.c_str()); }

    // ---- registered nodes, in file order
    int getSubNodeCount() const { return static_cast<int>(subNodes_.size()); }
    int getSubNodeIndexByKey(const char* key) const;  // first exact match, −1 if none
    platform::Node* getSubNodeByKey(const char* key) const;
    platform::Node* getSubNodeByIndex(int index) const;       // null out of range
    const char* getSubKeyByNode(platform::Node* node) const;  // null if not registered
    const char* getSubKeyByIndex(int index) const;            // null out of range
    // Typed look-ups: null when the node is missing or of another kind.
    QZSprite* getSubSpriteByKey(const char* key) const;
    QZLayer* getSubLayerByKey(const char* key) const;
    QZButton* getSubButtonByKey(const char* key) const;
    platform::LabelTTF* getSubLabelByKey(const char* key) const;
    QZSkeletonAnimation* getSubSkeletonByKey(const char* key) const;
    platform::LabelBMFont* getSubLabelBMFontByKey(const char* key) const;
    QZScrollLayer* getSubScrollLayerByKey(const char* key) const;
    const std::string& getJsonFileName() const { return jsonFileName_; }
    bool isUseSpriteFrames() const { return useSpriteFrames_; }

    // The node's click handler (which makes it click-able); effect 0 turns the
    // press effect off, 1 sets the default one, others leave it. Nothing for an
    // unknown key or a node without touch behaviour.
    void setSubNodeOnClick(const char* key, platform::Ref* target, platform::SEL_CallFuncND selector,
                           int effect, int touchPriority, bool swallowsTouches);
    // Puts `node` where the registered one is (its parent, z order and tag; with
    // copyTransform also its position, scale and rotation) and removes the old one.
    void replaceSubNode(const char* key, platform::Node* node, bool copyTransform);
    void removeSubNode(const char* key, bool cleanup);       // from its parent and the lists
    void addSubNode(const char* key, platform::Node* node);  // registered only, not added to the tree

    // ---- timelines; the "all" forms go by name order
    void playAnimation(const char* name, bool stopAll);
    void playAllAnimation(bool stopAll);
    void stopAnimation(const char* name);
    void stopAllAnimation();
    bool isAnimationPlaying(const char* name) const;
    bool isAnimationLoop(const char* name) const;
    float getAnimationDuration(const char* name) const;     // 0 for an unknown name
    QZJsonAnimation* getAnimation(const char* name) const;  // null for an unknown name
    size_t getAnimationCount() const { return animations_.size(); }

    // The kind a node object's (or options object's) "classname" names.
    static int getJsonNodeType(zr::Json* nodeObject);
    // The "path" of the object under `key`, or null.
    static const char* getJsonOptionsPath(zr::Json* object, const char* key);

protected:
    QZLayerJson() = default;
    ~QZLayerJson() override;

    // Applies the node object's options to `node` (made here for the kinds that
    // need their files first) and its children below it; null when nothing was made.
    platform::Node* readJsonNode(zr::Json* nodeObject, platform::Node* node);
    platform::Node* readJsonNodeOptions(zr::Json* options, platform::Node* node);
    platform::Node* createJsonNode(zr::Json* nodeObject);
    void readJsonAnimations(zr::Json* animation);
    void registerNode(const std::string& key, platform::Node* node);
    void clearRegistrations();

    std::vector<std::string> subKeys_;
    std::vector<platform::Node*>
        subNodes_;  // retained, so a registered node outlives its removal from the tree
    bool useSpriteFrames_ = false;
    std::map<std::string, std::unique_ptr<QZJsonAnimation>> animations_;
    std::map<std::string, QZSkeletonData*>* skeletonTemplates_ =
        nullptr;  // shared data by skeleton file, while reading
    std::string jsonFileName_;
};
