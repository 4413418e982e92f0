// Reading a JSON UI file into the layer: sprite sheets, the widget tree (each
// widget's options, then its children placed about its anchor point) and the
// timelines. Everything the file leaves out takes its default; widgets of an
// unknown kind, or whose pictures, fonts or skeleton files are missing, are
// skipped or left empty with a log line, never a crash.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "layout/QZLayerJson.h"
#include "layout/ZRJson.h"
#include "platform/render/nodes/LabelBMFont.h"
#include "platform/render/nodes/LabelTTF.h"
#include "platform/render/nodes/SpriteFrameCache.h"
#include "platform/skeletal/Atlas.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/SkeletonJson.h"
#include "skeleton/QZSkeletonAnimation.h"
#include "skeleton/QZSkeletonData.h"
#include "skeleton/QZSkeletonDataCache.h"
#include "toolkit/QZButton.h"
#include "toolkit/QZSprite.h"
#include "toolkit/QZUtils.h"
#include "ui/QZScrollLayer.h"

using platform::Color3B;
using platform::Node;
using platform::Point;
using platform::Size;
using zr::Json;

namespace {

// Frees the parsed text and tree however reading ends.
struct ParsedFile {
    // Owned here, so that each early return in initFromJsonFile frees it.
    char* text = nullptr;
    Json* root = nullptr;
    ~ParsedFile() {
        // The tree goes before the text it was made from.
        zr::Json_dispose(root);
        zr::_free(text);
    }
};

uint8_t byteOption(Json* options, const char* key) {
    // A missing key gives 255. The clamp comes before the cast: 300 becomes 255 and -5 becomes 0,
    // where a bare cast would give 44 and 251.
    return static_cast<uint8_t>(std::clamp(zr::Json_getInt(options, key, 255), 0, 255));
}

Color3B colorOption(Json* options, const char* r, const char* g, const char* b) {
    // A channel that is left out counts as 255, so a widget without colours comes out white.
    return Color3B(byteOption(options, r), byteOption(options, g), byteOption(options, b));
}

// Numbers from a file may be huge; node geometry takes them only when finite.
float numberOption(Json* options, const char* key, float defaultValue) {
    const float value = zr::Json_getFloat(options, key, defaultValue);
    // Refuses NaN as well as both infinities, and puts the caller's default in their place rather
    // than a limit value.
    return std::isfinite(value) ? value : defaultValue;
}

void logLine(const char* function, const std::string& message) {
    qzLog(function, message.c_str());
}

}  // namespace

// ---- the file

bool QZLayerJson::initFromJsonFile(const char* file) {
    // True means the widget tree was read, not that all of it loaded: missing sheets, pictures and
    // widgets are logged and passed over. False comes from a failed init, a missing name, an
    // unreadable file, invalid JSON or a widgetTree that is not an object.
    if (!init()) return false;
    // Clears what an earlier load left, so the same layer can be loaded again. This comes before
    // the file is checked, so a failed reload leaves the layer empty instead of showing its old
    // widgets.
    stopAllAnimation();
    animations_.clear();
    removeAllChildrenWithCleanup(true);
    clearRegistrations();
    // Reset, or a layout without sheets loaded after one with sheets would look its pictures up as
    // frame names.
    useSpriteFrames_ = false;
    jsonFileName_ = file ? file : "";
    if (!file || !*file) {
        qzLog("QZLayerJson::initFromJsonFile", "no file name");
        return false;
    }

    ParsedFile parsed;
    int length = 0;
    parsed.text = zr::_Util_readFile(file, &length);
    if (!parsed.text) {
        qzWarnResourceOnce("QZLayerJson::initFromJsonFile", file, "cannot read the layout");
        return false;
    }
    parsed.root = zr::Json_create(parsed.text, static_cast<size_t>(length));
    if (!parsed.root) {
        qzWarnResourceOnce("QZLayerJson::initFromJsonFile", file, "not valid JSON");
        return false;
    }
    // Tested before the sheets, so that a file without a usable tree loads no textures.
    Json* widgetTree = zr::Json_getItem(parsed.root, "widgetTree");
    if (!widgetTree || widgetTree->type != zr::Json_Object) {
        qzWarnResourceOnce("QZLayerJson::initFromJsonFile", file, "no widgetTree");
        return false;
    }

    Json* textures = zr::Json_getItem(parsed.root, "textures");
    Json* texturesPng = zr::Json_getItem(parsed.root, "texturesPng");
    const int sheetCount = textures && textures->type == zr::Json_Array ? zr::Json_getSize(textures) : 0;
    if (sheetCount > 0 && texturesPng && texturesPng->type == zr::Json_Array &&
        zr::Json_getSize(texturesPng) == sheetCount) {
        // Stays set even if a sheet below fails to load, because the paths in such a layout are
        // frame names either way.
        useSpriteFrames_ = true;
        const std::string folder = QZUtils::getFilePath(file);
        Json* plist = textures->child;
        Json* png = texturesPng->child;
        // The arrays are paired by position, first plist with first picture. Both pointers advance
        // together, also after a continue, so a bad entry does not shift the pairs behind it.
        for (; plist && png; plist = plist->next, png = png->next) {
            if (plist->type != zr::Json_String || png->type != zr::Json_String) {
                qzLog("QZLayerJson::initFromJsonFile", "a sprite sheet name is not a string");
                continue;
            }
            if (!platform::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                    folder + plist->valueString, folder + png->valueString)) {
                logLine("QZLayerJson::initFromJsonFile",
                        "cannot load sprite sheet " + folder + plist->valueString);
            }
        }
    }

    std::map<std::string, QZSkeletonData*> templates;
    // Points at a map on this stack frame, so it must be null again before the function returns;
    // createJsonNodeByType tests it to learn whether a layout is being read.
    skeletonTemplates_ = &templates;
    // The root's options apply to this layer itself, so no new node is made for them.
    readJsonNode(widgetTree, this);
    readJsonAnimations(zr::Json_getItem(parsed.root, "animation"));
    skeletonTemplates_ = nullptr;
    for (auto& entry : templates)
        entry.second->release();
    return true;
}

// ---- widgets

Node* QZLayerJson::readJsonNode(Json* nodeObject, Node* node) {
    // Applies the options to the given node, or lets them make one when it comes in null, then
    // builds the children through createJsonNode, which calls back here. A null result drops the
    // widget together with everything below it.
    Json* options = zr::Json_getItem(nodeObject, "options");
    if (!options || options->type != zr::Json_Object) {
        // The layer itself may do without options, and its children are still read; for another
        // widget there would be nothing to place or register it by.
        if (node != this) {
            logLine("QZLayerJson::readJsonNode", "a widget without options is skipped");
            return nullptr;
        }
    } else {
        node = readJsonNodeOptions(options, node);
    }
    if (!node) return nullptr;

    Json* children = zr::Json_getItem(nodeObject, "children");
    if (!children || children->type != zr::Json_Array) return node;
    // Read after the options, which may have just changed the size and the anchor.
    const Size parentSize = node->getContentSize();
    const Point parentAnchor = node->getAnchorPoint();
    // The file places children from the parent's anchor point, while the node tree places them
    // from its corner. A 200 by 100 parent anchored at 0.5, 0.5 gives the offset (100, 50), so a
    // child at (-20, 10) ends at (80, 60).
    const Point offset(parentSize.width * parentAnchor.x, parentSize.height * parentAnchor.y);
    Node* firstChild = nullptr;
    for (Json* childObject = children->child; childObject; childObject = childObject->next) {
        if (childObject->type != zr::Json_Object) continue;
        Node* child = createJsonNode(childObject);
        // A dropped child does not stop its siblings.
        if (!child) continue;
        if (!firstChild) firstChild = child;
        node->addChild(child);
        child->setPosition(child->getPosition() + offset);
        // readJsonNodeOptions saved the position without the offset; saving again makes the stored
        // one match where the child now stands.
        if (QZBase* base = dynamic_cast<QZBase*>(child)) base->saveCurrentPosition();
        // A strip takes its window from where it stands, so its items are made
        // only now that it is placed in its parent.
        if (auto* strip = dynamic_cast<QZScrollLayer*>(child))
            strip->initWithSubNodes(strip->isClipAreaEnabled());
    }

    // A vertical list starts at its top: the first item's top edge meets the strip's.
    auto* strip = dynamic_cast<QZScrollLayer*>(node);
    if (strip && firstChild && !strip->isHScrollbox() && getJsonNodeType(options) == JsonNodeTypeListView) {
        // The top edge lies above the position by the part of the height over the anchor. An item
        // 40 high at y 190 with anchor 0.5 has its top at 210; in a strip 150 high the gap is 60,
        // so the children move down by 60. A gap of 0 or less changes nothing.
        const float top = firstChild->getPosition().y +
                          firstChild->getContentSize().height * (1 - firstChild->getAnchorPoint().y);
        const float gap = top - strip->getContentSize().height;
        if (gap > 0) {
            // The shift is the same for each child, which keeps the spacing between the items.
            for (Node* child : strip->getChildren()) {
                child->setPosition(child->getPosition() - Point(0, gap));
                if (QZBase* base = dynamic_cast<QZBase*>(child)) base->saveCurrentPosition();
            }
        }
    }
    return node;
}

// Settles who makes the node: plain kinds are made here and then configured, while for the others
// node stays null and readJsonNodeOptions makes it. Null means the widget is skipped.
Node* QZLayerJson::createJsonNode(Json* nodeObject) {
    const int type = getJsonNodeType(nodeObject);
    if (type == JsonNodeTypeNone) {
        const char* name = zr::Json_getString(nodeObject, "classname", "");
        logLine("QZLayerJson::createJsonNode", std::string("unknown widget kind skipped: ") + name);
        return nullptr;
    }
    Json* options = zr::Json_getItem(nodeObject, "options");
    // Asked of the options as well as of the widget object: this answer decides who makes the
    // node, the other which kind is made here.
    const int optionsType = getJsonNodeType(options);
    Node* node = nullptr;
    // Skeletons, bitmap-font labels and strips need their files first: the options make them.
    const bool madeByOptions = optionsType == JsonNodeTypeSpineView ||
                               optionsType == JsonNodeTypeLabelBMFont ||
                               optionsType >= JsonNodeTypeScrollView;
    if (!madeByOptions) {
        node = createJsonNodeByType(type, nullptr, nullptr, false);
        if (!node) return nullptr;
    }
    return readJsonNode(nodeObject, node);
}

Node* QZLayerJson::createJsonNodeByType(int type, const char* jsonFile, const char* atlasFile,
                                        bool horizontal) {
    // jsonFile is the skeleton's JSON or, for a bitmap-font label, the font file; horizontal
    // matters only to the strips. A null result means the kind is unknown or its files are
    // missing.
    switch (type) {
        case JsonNodeTypePanel:
            return QZLayer::create();
        case JsonNodeTypeImageView:
            return QZSprite::create();
        case JsonNodeTypeButton:
            return QZButton::create();
        case JsonNodeTypeLabel:
            return platform::LabelTTF::create();
        case JsonNodeTypeLabelBMFont:
            if (!jsonFile || !*jsonFile) {
                qzLog("QZLayerJson::createJsonNodeByType", "a bitmap-font label without a font");
                return nullptr;
            }
            return platform::LabelBMFont::create("", jsonFile);
        case JsonNodeTypeSpineView: {
            if (!jsonFile || !*jsonFile || !atlasFile || !*atlasFile) {
                qzLog("QZLayerJson::createJsonNodeByType", "a skeleton without both file names");
                return nullptr;
            }
            // The cache comes first, so a skeleton that QZLayerJsonPreload stored ahead of time is
            // used without reading its files here.
            if (QZSkeletonData* cached = QZSkeletonDataCache::getInstance()->getSkeletonData(jsonFile)) {
                return QZSkeletonAnimation::createWithData(cached);
            }
            // Skeletons of one file within a layout share one copy of its data. The
            // holder is retained by every node made on it, so each may be removed
            // on its own without leaving the others on freed data.
            if (skeletonTemplates_) {
                // The key is the JSON file alone, so a second skeleton naming the same file reuses
                // the first one's data and its atlas file is not read.
                auto it = skeletonTemplates_->find(jsonFile);
                if (it != skeletonTemplates_->end()) return QZSkeletonAnimation::createWithData(it->second);
                std::unique_ptr<platform::Atlas> atlas = platform::Atlas::createFromFile(atlasFile);
                std::unique_ptr<platform::SkeletonData> data;
                // The reader needs the atlas, so without one data stays null and the test below
                // handles both failures.
                if (atlas) {
                    platform::SkeletonJson reader(*atlas);
                    reader.setScale(1);
                    data = reader.readSkeletonDataFile(jsonFile);
                }
                // Nothing is stored on failure, so the next skeleton of the same file tries again
                // and logs again.
                if (!data) {
                    logLine("QZLayerJson::createJsonNodeByType",
                            std::string("cannot load skeleton ") + jsonFile);
                    return nullptr;
                }
                QZSkeletonData* holder = QZSkeletonData::create(std::move(data), std::move(atlas));
                if (!holder) return nullptr;
                // This reference belongs to the template map; initFromJsonFile releases it once
                // the whole layout has been read.
                holder->retain();
                (*skeletonTemplates_)[jsonFile] = holder;
                return QZSkeletonAnimation::createWithData(holder);
            }
            // Outside a layout load there is no shared map, so the node is made straight from its
            // two files, at the same scale of 1.
            return QZSkeletonAnimation::createWithFile(jsonFile, atlasFile, 1);
        }
        case JsonNodeTypeScrollView:
        case JsonNodeTypeListView:
        case JsonNodeTypePageView: {
            QZScrollLayer* strip = nullptr;
            if (horizontal)
                strip = QZHScrollLayer::create();
            else
                strip = QZVScrollLayer::create();
            // Page mode is the one thing that sets a page view apart here; a list view gets its
            // top alignment later, in readJsonNode.
            if (strip) strip->setPageMode(type == JsonNodeTypePageView);
            return strip;
        }
        default:
            return nullptr;
    }
}

namespace {

// A picture by sprite-frame name or by file; a missing one leaves the sprite as it was.
void loadPicture(QZSprite* sprite, const char* path, bool spriteFrames) {
    // A widget may name no picture at all; that is not an error and is not logged.
    if (!path || !*path) return;
    const bool ok = spriteFrames ? sprite->initWithSpriteFrameName(path) : sprite->initWithFile(path);
    if (!ok) logLine("QZLayerJson::readJsonNodeOptions", std::string("missing picture ") + path);
}

void applyFlip(Node* node, Json* options) {
    // Nodes that are not sprites are left alone. Both flips are set even when the keys are
    // missing, so the result does not depend on an earlier state.
    if (auto* sprite = dynamic_cast<platform::Sprite*>(node)) {
        sprite->setFlipX(zr::Json_getBool(options, "flipX", false));
        sprite->setFlipY(zr::Json_getBool(options, "flipY", false));
    }
}

Size sizeOption(Json* options) {
    // Negative sizes become 0; numberOption has already turned NaN and infinities into 0.
    return Size(std::max(0.0f, numberOption(options, "width", 0)),
                std::max(0.0f, numberOption(options, "height", 0)));
}

}  // namespace

// Works in two stages. The switch does what belongs to one kind, and makes the node if it came in
// null; the settings shared by all kinds follow, and at the end the widget is registered by name.
// Returns the node, or null when none could be made.
Node* QZLayerJson::readJsonNodeOptions(Json* options, Node* node) {
    const int type = getJsonNodeType(options);
    // A missing ignoreSize counts as true, so image views, buttons and bitmap-font labels keep
    // their natural size. Strips and panels take width and height regardless, and a skeleton uses
    // them as its touch size.
    const bool keepSize = !zr::Json_getBool(options, "ignoreSize", true);

    switch (type) {
        case JsonNodeTypeSpineView: {
            // The skin and animation are applied only to a skeleton made here; one passed in by
            // the caller goes straight to the common settings.
            if (!node) {
                const char* property = zr::Json_getString(options, "customProperty", nullptr);
                // customProperty is a JSON text inside a string and needs its own parse. If it is
                // missing or invalid, the file names come out null and the widget is dropped.
                Json* custom = property ? zr::Json_create(property) : nullptr;
                const char* jsonFile = zr::Json_getString(custom, "JsonFile", nullptr);
                const char* atlasFile = zr::Json_getString(custom, "AtlasFile", nullptr);
                if (jsonFile && atlasFile)
                    node = createJsonNodeByType(type, jsonFile, atlasFile, false);
                else
                    qzLog("QZLayerJson::readJsonNodeOptions",
                          "a skeleton without JsonFile and AtlasFile is dropped");
                if (auto* skeleton = dynamic_cast<QZSkeletonAnimation*>(node)) {
                    if (const char* skin = zr::Json_getString(custom, "Skin", nullptr)) {
                        if (*skin) skeleton->setSkin(skin);
                    }
                    const char* animation = zr::Json_getString(custom, "Animation", nullptr);
                    if (animation && *animation) {
                        skeleton->playAnimation(animation, zr::Json_getBool(custom, "AniLoop", false));
                    }
                }
                // Disposed last, once the file names, skin and animation read through it have been
                // used.
                zr::Json_dispose(custom);
            }
            // The touch size is laid around the anchor, so it waits for the common settings below.
            if (auto* skeleton = dynamic_cast<QZSkeletonAnimation*>(node)) skeleton->noClickMoveEffect();
            break;
        }
        case JsonNodeTypeLabelBMFont: {
            if (!node)
                node =
                    createJsonNodeByType(type, getJsonOptionsPath(options, "fileNameData"), nullptr, false);
            // A label that could not be made is null, and dynamic_cast passes the null on; the
            // settings are then skipped and the function returns null after the switch.
            if (auto* label = dynamic_cast<platform::LabelBMFont*>(node)) {
                label->setColor(colorOption(options, "colorR", "colorG", "colorB"));
                label->setOpacity(byteOption(options, "opacity"));
                label->setString(zr::Json_getString(options, "text", ""));
                if (keepSize) label->setContentSize(sizeOption(options));
            }
            break;
        }
        case JsonNodeTypeScrollView:
        case JsonNodeTypeListView:
        case JsonNodeTypePageView:
            if (!node) {
                // Only direction 1 gives a vertical strip; a missing key counts as 2 and, like
                // other values, gives a horizontal one.
                node = createJsonNodeByType(type, nullptr, nullptr,
                                            zr::Json_getInt(options, "direction", 2) != 1);
            }
            if (auto* strip = dynamic_cast<QZScrollLayer*>(node)) {
                strip->setContentSize(sizeOption(options));
                // Only the wish for now: the window is known once the strip is placed.
                strip->setClipEnabled(zr::Json_getBool(options, "editorClipAble", false));
                strip->noClickMoveEffect();
            }
            break;
        case JsonNodeTypeImageView: {
            auto* sprite = dynamic_cast<QZSprite*>(node);
            if (!sprite) break;
            loadPicture(sprite, getJsonOptionsPath(options, "fileNameData"), useSpriteFrames_);
            sprite->setColor2(colorOption(options, "colorR", "colorG", "colorB"));
            sprite->setOpacity2(byteOption(options, "opacity"));
            sprite->noClickMoveEffect();
            sprite->swallowsTouches = true;
            // Set after the picture is loaded, so that the size in the file has the last word.
            if (keepSize) sprite->setContentSize(sizeOption(options));
            applyFlip(sprite, options);
            break;
        }
        case JsonNodeTypeButton: {
            auto* button = dynamic_cast<QZButton*>(node);
            if (!button) break;
            // The normal picture is loaded at once, while the pressed and disabled ones are only
            // handed over by name.
            if (const char* normal = getJsonOptionsPath(options, "normalData")) {
                loadPicture(button, normal, useSpriteFrames_);
                button->setNormalFileName(normal);
            }
            if (const char* pressed = getJsonOptionsPath(options, "pressedData")) {
                // Only a button with a pressed picture calls noClickMoveEffect; one without keeps
                // its default behaviour.
                if (*pressed) {
                    button->setSelectedFileName(pressed);
                    button->noClickMoveEffect();
                }
            }
            if (const char* disabled = getJsonOptionsPath(options, "disabledData")) {
                if (*disabled) button->setDisabledFileName(disabled);
            }
            const char* text = zr::Json_getString(options, "text", "");
            // The title's colour, size and font are looked at only when there is a text to show.
            if (*text) {
                button->setTitle(text);
                button->setTitleColor(colorOption(options, "textColorR", "textColorG", "textColorB"));
                button->setTitleFontSize(numberOption(options, "fontSize", 20));
                if (const char* font = zr::Json_getString(options, "fontName", nullptr)) {
                    if (*font) button->setTitleFont(font);
                }
            }
            button->setColor2(colorOption(options, "colorR", "colorG", "colorB"));
            button->setOpacity2(byteOption(options, "opacity"));
            button->clickAble = true;
            button->swallowsTouches = true;
            if (keepSize) button->setContentSize(sizeOption(options));
            applyFlip(button, options);
            break;
        }
        case JsonNodeTypePanel: {
            auto* panel = dynamic_cast<QZLayer*>(node);
            if (!panel) break;
            const Size size = sizeOption(options);
            panel->setContentSize(size);
            if (zr::Json_getBool(options, "clipAble", false)) {
                // The clip area starts at the panel's own corner and covers the size just set. A
                // panel that clips but has no width or height in the file gets an empty area.
                panel->setClipArea(platform::Rect(0, 0, size.width, size.height), false);
            }
            panel->noClickMoveEffect();
            panel->swallowsTouches = true;
            break;
        }
        case JsonNodeTypeLabel: {
            auto* label = dynamic_cast<platform::LabelTTF*>(node);
            if (!label) break;
            const float areaWidth = numberOption(options, "areaWidth", 0);
            const float areaHeight = numberOption(options, "areaHeight", 0);
            // Both sides must be positive: an area of 200 by 0 sets no dimensions at all.
            if (areaWidth > 0 && areaHeight > 0) label->setDimensions(Size(areaWidth, areaHeight));
            label->setColor(colorOption(options, "colorR", "colorG", "colorB"));
            label->setOpacity(byteOption(options, "opacity"));
            const float fontSize = numberOption(options, "fontSize", 20);
            // numberOption replaces a missing or non-finite size; zero and negative ones are
            // caught here and become 20 too.
            label->setFontSize(fontSize > 0 ? fontSize : 20);
            if (const char* font = zr::Json_getString(options, "fontName", nullptr)) {
                if (*font) label->setFontName(font);
            }
            label->setHorizontalAlignment(
                platform::textHAlignmentFromInt(zr::Json_getInt(options, "hAlignment", 1)));
            label->setVerticalAlignment(
                platform::textVAlignmentFromInt(zr::Json_getInt(options, "vAlignment", 1)));
            label->setString(zr::Json_getString(options, "text", ""));
            applyFlip(label, options);
            break;
        }
        // A node passed in with a kind not listed here still gets the common settings below.
        default:
            break;
    }
    if (!node) return nullptr;

    node->setZOrder(zr::Json_getInt(options, "ZOrder", 0));
    // Still relative to the parent's anchor point; readJsonNode adds the offset once the node has
    // been added to its parent.
    node->setPosition(Point(numberOption(options, "x", 0), numberOption(options, "y", 0)));
    node->setScaleX(numberOption(options, "scaleX", 1));
    node->setScaleY(numberOption(options, "scaleY", 1));
    // Without these keys a widget is anchored at its centre.
    node->setAnchorPoint(
        Point(numberOption(options, "anchorPointX", 0.5f), numberOption(options, "anchorPointY", 0.5f)));
    node->setRotation(numberOption(options, "rotation", 0));
    node->setTag(zr::Json_getInt(options, "tag", 0));
    node->setVisible(zr::Json_getBool(options, "visible", true));
    if (type == JsonNodeTypeSpineView && keepSize) {
        if (auto* skeleton = dynamic_cast<QZSkeletonAnimation*>(node))
            skeleton->setTouchAbleSize(sizeOption(options));
    }
    // Saves the values just set as the ones to return to, so this must follow the setters above.
    // The position is saved once more in readJsonNode after the offset is added.
    if (QZBase* base = dynamic_cast<QZBase*>(node)) {
        base->saveCurrentPosition();
        base->saveCurrentRotate();
        base->saveCurrentScale();
        base->saveCurrentZOrder();
    }

    // The layer is not entered in its own register; the widgets made below it are.
    if (node != this) {
        const char* name = zr::Json_getString(options, "name", nullptr);
        if (!name)
            qzLog("QZLayerJson::readJsonNodeOptions", "a widget without a name is registered under \"\"");
        registerNode(name ? name : "", node);
    }
    return node;
}
