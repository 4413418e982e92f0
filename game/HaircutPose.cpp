// The pet's starting hairstyle: the pose file (pet folder + "/hairs/pose.plist") when
// there is one — each tuft's state by its index, then the accessories — else every
// tuft blown out from the middle of the hair as by the drier.
#include <cmath>
#include <cstdio>

#include "game/Hair.h"
#include "game/HairInfo.h"
#include "game/Haircut.h"
#include "game/Topper.h"
#include "platform/base/Value.h"
#include "platform/data/PlistReader.h"
#include "toolkit/QZLayer.h"
#include "toolkit/QZUtils.h"

using platform::Point;
using platform::Value;
using platform::ValueDict;

namespace {

// Turns a pose dictionary into tuft states and accessories, and writes the current ones back under
// the same two keys, "hairs" and "topper". Both hold entries keyed by decimal index. A tuft is
// matched only by its place in hairs, so the tufts must exist before restoring and be created in
// the same order as when the pose was saved. Accessory entries are checked in full by TopperPose
// before a Topper is created, and a bad one is skipped without failing the rest.
const char* const kFunction = "Haircut::restoreHairPoseFromPlist";

// Accepts a null pointer, so a lookup result can be passed in directly; a missing key then counts
// as malformed.
bool isScalar(const Value* value) {
    return value && !value->isNull() && !value->isArray() && !value->isDict() && !value->isData();
}

// One accessory entry; false (with a log line) when a part is missing or malformed.
struct TopperPose {
    bool onlyHead = false;
    Point position;
    float scale = 1;
    float rotation = 0;
    std::string file;

    // May return false with scale and rotation already filled in, so the caller must use the
    // fields only after true.
    bool read(const ValueDict& entry, const std::string& key) {
        const Value* head = entry.find("onlyHead");
        const Value* place = entry.find("position");
        const Value* size = entry.find("scale");
        const Value* turn = entry.find("rotation");
        const Value* picture = entry.find("file");
        // A position needs a comma to hold two coordinates: "{12,30}" passes this test, "12" does
        // not.
        if (!isScalar(head) || !isScalar(place) || !isScalar(size) || !isScalar(turn) || !isScalar(picture) ||
            place->asString().find(',') == std::string::npos || picture->asString().empty()) {
            qzLog(kFunction, ("accessory " + key + " is incomplete").c_str());
            return false;
        }
        float x = 0, y = 0;
        QZUtils::parsePositionString(place, x, y);
        scale = size->asFloat();
        rotation = turn->asFloat();
        // NaN or infinity would spread into the node's transform, so such an entry is refused
        // whole.
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(scale) || !std::isfinite(rotation)) {
            qzLog(kFunction, ("accessory " + key + " has a number out of range").c_str());
            return false;
        }
        onlyHead = head->asBool();
        position = Point(x, y);
        file = picture->asString();
        return true;
    }
};

}  // namespace

void Haircut::restoreHairPoseFromPlist() {
    const std::string file = petFolder() + "/hairs/pose.plist";
    ValueDict pose;
    std::string error;
    if (QZUtils::fileExists(file.c_str())) {
        // The dictionary is applied only if the file was parsed. A refusal by
        // restoreHairPoseFromDict comes before it touches a tuft, so the fallback below starts
        // from the tufts as created.
        if (platform::PlistReader::readDictionary(file, pose, &error) && restoreHairPoseFromDict(pose))
            return;
        // A broken pose file must not leave the pet half styled: the default pose instead.
        qzLog(kFunction, (file + " is unreadable, blowing the hair out instead: " + error).c_str());
    }
    if (!hairInfo || !hairInfo->hairRect) return;
    // One centre serves front and back tufts alike; a rectangle from (100, 200) to (300, 400)
    // gives (200, 300).
    const Point centre(hairInfo->hairRect->getMidX(), hairInfo->hairRect->getMidY());
    for (Hair* hair : hairs)
        hair->hairDrier(centre);
}

// False means only that a section has the wrong type. An absent section is fine, so even an empty
// dictionary counts as a pose and prevents the fallback blow-out.
bool Haircut::restoreHairPoseFromDict(const ValueDict& pose) {
    const Value* hairsEntry = pose.find("hairs");
    const Value* toppersEntry = pose.find("topper");
    if ((hairsEntry && !hairsEntry->isDict()) || (toppersEntry && !toppersEntry->isDict())) {
        qzLog(kFunction, "\"hairs\" or \"topper\" is not a dictionary");
        return false;
    }
    if (hairsEntry) {
        const ValueDict& states = hairsEntry->asDict();
        // initModel adds front tufts before back ones, so with 10 in front, key "10" is the first
        // back tuft. Keys beyond the last tuft are ignored.
        for (size_t i = 0; i < hairs.size(); ++i) {
            const ValueDict* state = states.getDict(std::to_string(i));
            if (state) hairs[i]->restoreHairFromDict(*state);  // a bad entry keeps the tuft as created
        }
    }
    if (!toppersEntry || !frontRiderLayer) return true;
    const ValueDict& toppers = toppersEntry->asDict();
    // Keys are counted, not searched: "0" … count − 1.
    for (size_t i = 0; i < toppers.size(); ++i) {
        // With the keys "0", "1" and "5" the size is 3, so "0" to "2" are tried: "2" is skipped as
        // missing and "5" is never reached.
        const std::string key = std::to_string(i);
        const ValueDict* entry = toppers.getDict(key);
        TopperPose read;
        if (!entry || !read.read(*entry, key)) continue;
        Topper* accessory = Topper::create(read.file, nullptr);
        if (!accessory) continue;
        // Raised only once the accessory exists, so skipped entries use up no number. The same
        // counter gives draw order and negated touch priority: from 0, the first accessory gets 1
        // and -1, the next 2 and -2, so the one drawn on top is also asked first about a touch.
        ++topperZOrder;
        accessory->setIsOnlyBindHead(read.onlyHead);
        accessory->setPosition(read.position);
        accessory->setScale(read.scale);
        accessory->setRotation(read.rotation);
        accessory->setNewTouchPriority(-topperZOrder);
        accessory->setOnTouchAble(this, callfuncND_selector(Haircut::onTopperTouchAble));
        accessory->setOnTouchEnded(this, callfuncND_selector(Haircut::onTopperTouchEnded));
        // The entry is not read for a layer, so an accessory saved from the back rider layer
        // starts in the front one too.
        frontRiderLayer->addChild(accessory, topperZOrder);
        checkTopper(frontRiderLayer, accessory, true);
    }
    return true;
}

// The counter belongs to the caller and runs on across calls: three accessories in the first layer
// take "0" to "2" and the next layer starts at "3". Restoring depends on such keys without gaps or
// repeats.
void Haircut::debug_saveTopperToDict(platform::Node* node, int index, ValueDict& dict, int& counter) {
    (void)index;
    if (!node) return;
    for (platform::Node* child : node->getChildren()) {
        auto* accessory = dynamic_cast<Topper*>(child);
        // Rider layers hold other nodes as well, such as the eyes in the back one; these take no
        // number.
        if (!accessory) continue;
        ValueDict entry;
        accessory->debug_saveToDict(entry);
        char key[16];
        std::snprintf(key, sizeof key, "%d", counter);
        dict.set(key, Value(std::move(entry)));
        ++counter;
    }
}

void Haircut::debug_savePoseToDict(ValueDict& dict) {
    ValueDict states;
    char text[64];
    for (size_t i = 0; i < hairs.size(); ++i) {
        Hair* hair = hairs[i];
        ValueDict state;
        state.set("color", Value(hair->debug_getHairColorNo()));
        state.set("curly", Value(hair->debug_getHairCurly()));
        std::snprintf(text, sizeof text, "%f", hair->getRotation());
        state.set("rotation", Value(text));
        // Both axes go into one text, so scales 1.5 and -1 become "{1.500000,-1.000000}".
        std::snprintf(text, sizeof text, "{%f,%f}", hair->getScaleX(), hair->getScaleY());
        state.set("scale", Value(text));
        state.set("status", Value(hair->debug_getHairStatusNo()));
        states.set(std::to_string(i), Value(std::move(state)));
    }
    dict.set("hairs", Value(std::move(states)));
    ValueDict toppers;
    int counter = 0;
    // The two rider layers share one space, the one pose positions are read in;
    // accessories on the body live in another and are left out.
    debug_saveTopperToDict(frontRiderLayer, 0, toppers, counter);
    debug_saveTopperToDict(backRiderLayer, 0, toppers, counter);
    dict.set("topper", Value(std::move(toppers)));
}
