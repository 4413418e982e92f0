// Everything the scene menu asks of the host that leads out of the game: the rating
// prompt, the more-games offers, the share and contest mails, the social upload,
// the contest dialog and the camera overlay. One function a kind of request, each
// going through the parental gate's list (ui/ZRExitGate.h): the ways out run only
// once a grown-up has let them through.
#pragma once

#include <string>

#include "toolkit/QZUtils.h"

namespace platform {
class Ref;
}

namespace SceneMenuRequests {

void askForRating();
void showMoreGames();
// The share mail to a recipient the player chooses, with the store link and the photo.
void mailPhoto(const std::string& picturePath);
void uploadPhoto(const std::string& picturePath);
// The two-button contest dialog; the answer comes back with `tag`.
void askToEnterContest(int tag, platform::Ref* target, SEL_QZHostCallback answer);
void mailContestPhoto(const std::string& picturePath);
// The host's camera with the pet picture as overlay; the photo's path comes back with `tag`.
void openCameraOverlay(int tag, const std::string& overlayPath, const char* extra, platform::Ref* target,
                       SEL_QZHostCallback answer);

// The texts these requests carry (the tests read them too).
extern const char* const kShareMailSubject;
extern const char* const kShareMailBody;  // followed by the store link
extern const char* const kContestDialog;
extern const char* const kContestMailSubject;
extern const char* const kContestMailBody;

}  // namespace SceneMenuRequests
