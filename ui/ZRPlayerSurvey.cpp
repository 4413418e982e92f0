/*
 * Asks the player for gender or age once and lets the caller carry on afterwards. The three entry
 * points look up the stored flag first: when it is set they call the selector straight away,
 * otherwise showDialog builds a survey, adds it to the parent and pops its dialog in. A tap on a
 * button reaches one of the two click handlers, which finds the button's layout key, reports the
 * answer, stores the flag and ends in closeMe. There finished_ blocks later taps, the selector
 * runs, and the survey is removed after a delay.
 */
#include "ui/ZRPlayerSurvey.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "layout/QZLayerJson.h"
#include "platform/action/ActionInterval.h"
#include "platform/data/UserDefault.h"
#include "platform/render/nodes/LabelTTF.h"
#include "toolkit/QZActions.h"
#include "toolkit/QZUtils.h"
#include "ui/ZRFitToVisible.h"
#include "ui/ZRModalDialog.h"

using namespace platform;

const char* const ZRPlayerSurvey::kGenderKey = "playerSurveyGender";
const char* const ZRPlayerSurvey::kAgeKey = "playerSurveyAge";

namespace {

// Null for an unknown type, which makes init fail before anything is built.
const char* layoutFile(int type) {
    switch (type) {
        case ZRSurveyTypeGender:
            return "playerSurvey/gender/gender.json";
        case ZRSurveyTypeAgePink:
            return "playerSurvey/age_pink/age_pink.json";
        case ZRSurveyTypeAgeGreen:
            return "playerSurvey/age_green/age_green.json";
        default:
            return nullptr;
    }
}

// A failed flush is logged and nothing more, so the survey still closes and the caller still
// continues.
void storeAnswered(const char* key) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setBoolForKey(key, true);
    if (!settings->flush()) qzLog("ZRPlayerSurvey", "the answer could not be written to the settings");
}

// A whole positive decimal number (at most two digits are ever entered).
bool isPositiveAge(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // Rejects "0" and "00", while "07" passes as 7; the analytics event then carries the text as
    // typed, "07".
    return std::atoi(text.c_str()) > 0;
}

}  // namespace

void ZRPlayerSurvey::answered(Node* parent, SEL_CallFunc selector) {
    if (parent && selector) (parent->*selector)();
}

void ZRPlayerSurvey::showGenderDialog(Node* parent, int z, SEL_CallFunc selector) {
    if (UserDefault::getInstance()->getBoolForKey(kGenderKey, false)) return answered(parent, selector);
    showDialog(ZRSurveyTypeGender, parent, z, selector);
}

void ZRPlayerSurvey::showAgeDialogPink(Node* parent, int z, SEL_CallFunc selector) {
    if (UserDefault::getInstance()->getBoolForKey(kAgeKey, false)) return answered(parent, selector);
    showDialog(ZRSurveyTypeAgePink, parent, z, selector);
}

void ZRPlayerSurvey::showAgeDialogGreen(Node* parent, int z, SEL_CallFunc selector) {
    if (UserDefault::getInstance()->getBoolForKey(kAgeKey, false)) return answered(parent, selector);
    showDialog(ZRSurveyTypeAgeGreen, parent, z, selector);
}

// Does not look at the stored flags, so a direct call asks again even after an answer.
ZRPlayerSurvey* ZRPlayerSurvey::showDialog(int type, Node* parent, int z, SEL_CallFunc selector) {
    if (!parent) {
        qzLog("ZRPlayerSurvey::showDialog", "no parent to show the survey on");
        return nullptr;
    }
    ZRPlayerSurvey* survey = new ZRPlayerSurvey();
    if (!survey->init(type, parent, selector)) {
        survey->release();
        qzLog("ZRPlayerSurvey::showDialog", "the survey could not be built", type);
        return nullptr;
    }
    // From here the parent's child list keeps the survey alive; on the failure path above, release
    // drops the sole reference instead.
    survey->autorelease();
    parent->addChild(survey, z);
    survey->show();
    return survey;
}

bool ZRPlayerSurvey::init(int type, Node* parent, SEL_CallFunc selector) {
    if (!Layer::init()) return false;
    surveyType_ = type;
    // Kept without a retain: the target is the same node the survey is added to.
    callbackTarget_ = parent;
    callbackSelector_ = selector;
    const char* file = layoutFile(type);
    if (!file) {
        qzLog("ZRPlayerSurvey::init", "unknown survey type", type);
        return false;
    }
    QZLayerJson* layout = QZLayerJson::create();
    if (!layout || !layout->initFromJsonFile(file)) return false;
    layout_ = layout;
    // The buttons take a priority one below the dialog's, because the dialog swallows touches
    // across the window and would otherwise get them first.
    if (type == ZRSurveyTypeGender)
        initGender(kButtonTouchPriority);
    else
        initAge(kButtonTouchPriority);
    layout_->ignoreAnchorPointForPosition(false);
    layout_->setAnchorPoint(Point(0.5f, 0.5f));
    // A narrow phone's visible area is less wide than the age card: it shrinks to fit.
    ZRFitToVisible::fitCentred(layout_, 1.0f);

    dialog_ = ZRModalDialog::create(layout_);
    if (!dialog_) {
        // Without a dialog the layout was never attached to this node, so the pointer is dropped
        // rather than left behind.
        layout_ = nullptr;
        return false;
    }
    dialog_->setNewTouchPriority(kTouchPriority);
    addChild(dialog_);
    return true;
}

void ZRPlayerSurvey::initGender(int touchPriority) {
    for (const char* key : {"btnGirl", "btnBoy"})
        layout_->setSubNodeOnClick(key, this, callfuncND_selector(ZRPlayerSurvey::onGenderButtonClick), 1,
                                   touchPriority, true);
}

void ZRPlayerSurvey::initAge(int touchPriority) {
    // There is nothing to clear yet; the first digit brings this button back.
    if (Node* cancel = layout_->getSubNodeByKey("btnCancel")) cancel->setVisible(false);
    const SEL_CallFuncND handler = callfuncND_selector(ZRPlayerSurvey::onAgeButtonClick);
    layout_->setSubNodeOnClick("btnCancel", this, handler, 1, touchPriority, true);
    layout_->setSubNodeOnClick("btnOK", this, handler, 1, touchPriority, true);
    // The handler recognises the keys num0 to num9 and takes the digit from the fourth character.
    for (int i = 0; i < 10; ++i)
        layout_->setSubNodeOnClick(QZUtils::stringAddInt("num", i, 1).c_str(), this, handler, 1,
                                   touchPriority, true);
}

void ZRPlayerSurvey::show() {
    if (dialog_) dialog_->show(ZRModalDialogAnimationPop);
}

void ZRPlayerSurvey::onGenderButtonClick(Node* node, void*) {
    if (finished_ || !layout_) return;
    const char* key = layout_->getSubKeyByNode(node);
    if (!key) return;
    if (std::strcmp(key, "btnGirl") == 0)
        QZUtils::umengEvent1("gender", "girl");
    else if (std::strcmp(key, "btnBoy") == 0)
        QZUtils::umengEvent1("gender", "boy");
    else
        return;
    // Stored before closeMe, so the selector already finds the question answered.
    storeAnswered(kGenderKey);
    closeMe();
}

void ZRPlayerSurvey::onAgeButtonClick(Node* node, void*) {
    if (finished_ || !layout_) return;
    const char* key = layout_->getSubKeyByNode(node);
    if (!key) return;
    LabelTTF* label = layout_->getSubLabelByKey("textAge");
    Node* cancel = layout_->getSubNodeByKey("btnCancel");
    const std::string text = label ? label->getString() : std::string();

    if (std::strcmp(key, "btnOK") == 0) {
        // An empty or zero age keeps the dialog open, with nothing reported or stored.
        if (!isPositiveAge(text)) {
            QZUtils::showMessage("Please enter your Age.");
            return;
        }
        QZUtils::umengEvent1("age", text.c_str());
        storeAnswered(kAgeKey);
        closeMe();
    } else if (std::strcmp(key, "btnCancel") == 0) {
        // Clears the whole entry, not just the last digit, and hides the button again until a new
        // digit arrives.
        if (label) label->setString("");
        if (cancel) cancel->setVisible(false);
    } else if (std::strncmp(key, "num", 3) == 0 && key[3] >= '0' && key[3] <= '9' && key[4] == '\0') {
        if (!label || text.size() == 2) return;  // two digits at most
        if (cancel) cancel->setVisible(true);
        // With "1" entered, num8 gives "18"; a further digit is ignored by the length check above.
        label->setString(text + key[3]);
    }
}

void ZRPlayerSurvey::closeMe() {
    if (finished_) return;
    // Set before the selector runs, so a callback that ends up here again returns at once and
    // cannot continue twice.
    finished_ = true;
    QZUtils::playEffect("close");
    // Closed without removal, since the dialog is a child and leaves together with the survey.
    if (dialog_) dialog_->close(false);
    retain();  // the continuation may take the survey's parent away
    answered(callbackTarget_, callbackSelector_);
    // The delay of 1 s outlasts the dialog's 0.6 s hide delay, so the closing animation is not cut
    // off. If the selector already detached the survey, there is nothing left to remove.
    if (getParent()) runAction(Sequence::create({DelayTime::create(kRemoveDelay), QZActionRemove::create()}));
    release();
}
