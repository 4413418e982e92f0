// The controls the salon and the show scene share: the fold-out menu in the top-left
// corner (start over, music, photo, camera overlay, rate, more games), the corner
// buttons, and the photo layer with its sharing buttons. One implementation; what
// differs between the two scenes comes in as a SceneMenu::Style. A SceneMenu is a
// light view over the scene's own fields, made afresh for each call: the menu and
// photo layer live in the scene (its children), so the view holds nothing of its own.
#pragma once

#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Selectors.h"
#include "toolkit/QZUtils.h"

namespace platform {
class Layer;
class Node;
class Ref;
}  // namespace platform

class QZLayer;
class QZLayerPList;
class QZSprite;
class ZRPopupMenu;
class ZRSnapshotLayer;

class SceneMenu {
public:
    // Button tags, the same in both scenes.
    static constexpr int kMainTag = 3101;
    static constexpr int kHomeTag = 107;
    static constexpr int kMusicTag = 3102;
    static constexpr int kCameraTag = 109;
    static constexpr int kOverlayTag = 114;
    static constexpr int kRateTag = 111;
    static constexpr int kMoreGamesTag = 125;
    static constexpr int kNextTag = 122;      // salon: on to the show
    static constexpr int kBackTag = 3103;     // show: back to the salon
    static constexpr int kBackdropTag = 108;  // show: the next backdrop
    static constexpr int kCloseTag = 3104;
    static constexpr int kSocialTag = 104;
    static constexpr int kContestTag = 115;
    static constexpr int kMailTag = 102;
    static constexpr int kAlbumTag = 110;
    // The host answers the scene waits for.
    static constexpr int kStartOverAnswer = 107;
    static constexpr int kContestAnswer = 115;
    static constexpr int kOverlayAnswer = 112;

    static constexpr int kMenuZOrder = 999;
    static constexpr int kSnapshotZOrder = 10000;
    static constexpr int kMarkZOrder = 5000;  // the title mark and a host picture while captured
    static constexpr int kCornerTouchPriority = -128;
    static constexpr int kKeepDefaultPriority = 0;  // the photo layer keeps its own
    static constexpr float kMoveDuration = 0.2f;    // s, the more-games button following the menu
    static constexpr float kMargin = 10;            // points from the window's edges
    static constexpr float kShareButtonScale = 0.65f;
    static constexpr const char* kAlbumName = "Velmora";  // the photo album, and its pictures' prefix

    // A button in a corner of the window, right-hand side.
    struct CornerButton {
        const char* file;
        int tag;
        bool top;  // top-right (anchor (1, 1)), else bottom-right (anchor (1, 0))
    };

    // Where the two scenes differ.
    struct Style {
        int touchPriority;                  // of the menu and the photo buttons
        int snapshotTouchPriority;          // the photo layer's own; kKeepDefaultPriority keeps it
        std::vector<CornerButton> corners;  // salon: next; show: back and backdrop
        int petZOrder;                      // where the pet goes back after the camera overlay
        const char* hiddenPetPart;          // hidden while the overlay is taken; null for none
        const char* overlayExtra;           // the camera overlay request's last part; null for none
        bool hidesBanner;                   // a photo also asks the host to hide its banner
    };

    // The scene's handlers the controls call: every button press, and the host's answers.
    struct Handlers {
        platform::Ref* target;
        platform::SEL_MenuHandler click;
        SEL_QZHostCallback answer;
    };

    // `toolbar` is hidden with the menu while a photo is shown (null: none);
    // `pet` is the layer the camera overlay shows (null: the overlay does nothing).
    SceneMenu(platform::Layer* scene, const Style& style, const Handlers& handlers, ZRPopupMenu*& menu,
              ZRSnapshotLayer*& snapshot, QZLayer* toolbar, QZLayerPList* pet);

    // Builds the menu, the more-games and corner buttons and the photo layer into the scene.
    void init();
    // After the main button opened or closed the menu: the more-games button follows.
    void moveMoreGameButton();
    // The press of a shared button; false for a tag the scene handles itself
    // (the corner buttons). The "button" effect has played either way.
    bool onButtonClick(platform::Ref* sender);
    // A photo of the scene, or (with a picture path) of the host's picture, in the
    // photo layer. False (the scene left as it was) when nothing could be shown.
    bool screenShot(const char* picturePath);
    void onDialogCallBack(int tag, const char* answer);
    // The pet alone as a picture, handed to the host's camera as its overlay.
    void showARCamera();
    // Menu (and tool bar) back after the photo layer closed.
    void restoreControls();
    void resetPopMenuPosition();

    QZSprite* getMoreGamesButton() const;

private:
    void hideControls();
    QZSprite* addMenuButton(const char* file, float x, float y, int tag, float scale, int priority);
    void addCornerButtons();
    void initSnapshotLayer();

    platform::Layer* scene_;
    Style style_;
    Handlers handlers_;
    ZRPopupMenu*& menu_;
    ZRSnapshotLayer*& snapshot_;
    QZLayer* toolbar_;
    QZLayerPList* pet_;
};
