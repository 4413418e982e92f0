// A finger as a host reports it: design points turned into the window's pixels
// (y down from the top), handed to the director's touch dispatcher. Scripts and
// the monkey both touch through here.
#pragma once

namespace platform {
class GLView;
}

namespace velmora_host {

enum class TouchKind { Down, Move, Up, Cancel };

void sendHostTouch(TouchKind kind, int id, float x, float y, platform::GLView* view);

}  // namespace velmora_host
