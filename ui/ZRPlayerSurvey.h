// The one-time player survey: a modal dialog built from a JSON UI layout asks for
// the player's gender or age (two colour variants), reports the answer to the
// host's analytics and stores that the question was answered, so it is never asked
// again. The caller's continuation runs once the survey is done, asked or not.
#pragma once

#include "platform/base/Selectors.h"
#include "platform/scene/Layer.h"

class QZLayerJson;
class ZRModalDialog;

namespace platform {
class Node;
}

enum ZRSurveyType {
    ZRSurveyTypeGender = 0,
    ZRSurveyTypeAgePink = 1,
    ZRSurveyTypeAgeGreen = 2,
};

class ZRPlayerSurvey : public platform::Layer {
public:
    static constexpr int kTouchPriority = -200000;        // the dialog's
    static constexpr int kButtonTouchPriority = -200001;  // the layout's buttons, ahead of the dialog
    static constexpr float kRemoveDelay = 1.0f;           // s after the answer
    static const char* const kGenderKey;                  // "playerSurveyGender"
    static const char* const kAgeKey;                     // "playerSurveyAge"

    // Each runs the selector on parent at once, showing nothing, when its question
    // was already answered. The two age dialogs share one stored answer.
    static void showGenderDialog(platform::Node* parent, int z, platform::SEL_CallFunc selector);
    static void showAgeDialogPink(platform::Node* parent, int z, platform::SEL_CallFunc selector);
    static void showAgeDialogGreen(platform::Node* parent, int z, platform::SEL_CallFunc selector);
    // Builds and shows a survey of the type; null (with a log line) when it cannot be built.
    static ZRPlayerSurvey* showDialog(int type, platform::Node* parent, int z,
                                      platform::SEL_CallFunc selector);

    using platform::Layer::init;
    // False (with a log line) for an unknown type or a layout that cannot be read.
    virtual bool init(int type, platform::Node* parent, platform::SEL_CallFunc selector);
    void show();  // the dialog pops in
    void closeMe();
    void onGenderButtonClick(platform::Node* node, void* data);
    void onAgeButtonClick(platform::Node* node, void* data);

    int getSurveyType() const { return surveyType_; }
    QZLayerJson* getLayout() const { return layout_; }
    ZRModalDialog* getDialog() const { return dialog_; }

protected:
    ZRPlayerSurvey() = default;
    ~ZRPlayerSurvey() override = default;

    void initGender(int touchPriority);
    void initAge(int touchPriority);
    static void answered(platform::Node* parent, platform::SEL_CallFunc selector);

    int surveyType_ = ZRSurveyTypeGender;
    platform::Node* callbackTarget_ = nullptr;
    platform::SEL_CallFunc callbackSelector_ = nullptr;
    QZLayerJson* layout_ = nullptr;    // the dialog's content
    ZRModalDialog* dialog_ = nullptr;  // a child
    bool finished_ = false;            // answered: later taps change nothing
};
