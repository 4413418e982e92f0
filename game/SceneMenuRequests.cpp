/*
 * Wraps each host call in a lambda and hands it to ZRExitGate::request together with the ZRExit
 * value for that way out. A function here may therefore return before its host call has run, and
 * what the call needs travels inside the lambda. Answers do not come back as return values: the
 * contest dialog and the camera get a tag, a target and a callback to report to.
 */
#include "game/SceneMenuRequests.h"

#include "app/ServiceSettings.h"
#include "game/WelcomeSettings.h"
#include "ui/ZRExitGate.h"

namespace SceneMenuRequests {

// The extern declarations in the header give these constants external linkage; without them a
// const at namespace scope would be private to its source file.
const char* const kShareMailSubject = "Velmora!";
// Ends in a space because mailPhoto() appends the link directly.
const char* const kShareMailBody =
    "Look at the best app for you!\n\nIt's the most fun Hair game.\n\nHere is a link to Velmora in the App Store: ";
// The bars split the text into four parts: title, message and the two button labels. Wording may
// change, but a further bar would shift the parts.
const char* const kContestDialog =
    "Pet of the Week!|Challenge for the weekly Pet award.\nSend us the most awesome photos about you and pet.\n"
    "(Attention: Apple is not a sponsor nor involved in the contest in any manner.)|Later|Go";
const char* const kContestMailSubject = "Submit for Pet Contest";
const char* const kContestMailBody = "Tell us your story about pet.";

void askForRating() {
    ZRExitGate::request(ZRExit::RatingPrompt, [] {
        QZUtils::promptForRating(nullptr, ServiceSettings::kRatingMessage, ServiceSettings::kStorePageAddress,
                                 false);
    });
}

void showMoreGames() {
    ZRExitGate::request(ZRExit::MoreGamesDialog, [] {
        QZUtils::showMoreGameDialog(ServiceSettings::kMoreGamesAccount, WelcomeSettings::kAppListAddress);
    });
}

void mailPhoto(const std::string& picturePath) {
    // The path is captured by value: the caller's string may be gone when the gate lets the
    // request run. The same holds for the other photo requests.
    ZRExitGate::request(ZRExit::ShareMail, [picturePath] {
        std::string body = std::string(kShareMailBody) + ServiceSettings::kShareMailStoreLink;
        QZUtils::sendEMail("", kShareMailSubject, body.c_str(), picturePath.c_str());
    });
}

void uploadPhoto(const std::string& picturePath) {
    ZRExitGate::request(ZRExit::SocialUpload, [picturePath] {
        QZUtils::facebookUploadPhoto(picturePath.c_str(), "", ServiceSettings::kSocialAppId);
    });
}

void askToEnterContest(int tag, platform::Ref* target, SEL_QZHostCallback answer) {
    ZRExitGate::request(ZRExit::ContestDialog,
                        [=] { QZUtils::callaction_void_callback(27, tag, kContestDialog, target, answer); });
}

void mailContestPhoto(const std::string& picturePath) {
    ZRExitGate::request(ZRExit::ContestMail, [picturePath] {
        QZUtils::sendEMail(ServiceSettings::kContestMailAddress, kContestMailSubject, kContestMailBody,
                           picturePath.c_str());
    });
}

void openCameraOverlay(int tag, const std::string& overlayPath, const char* extra, platform::Ref* target,
                       SEL_QZHostCallback answer) {
    // The path is copied as a string, but `extra` and `target` only as pointers, so what they
    // point to must last until the request has run.
    ZRExitGate::request(ZRExit::CameraOverlay, [=] {
        QZUtils::showARCamera(tag, overlayPath.c_str(), true, false, false, true, target, answer, false,
                              extra);
    });
}

}  // namespace SceneMenuRequests
