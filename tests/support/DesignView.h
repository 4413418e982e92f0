// The screen most tests lay out on: the 768 × 1024 design on a view of the same size
// with no GL surface (geometry only), made the director's view.
#pragma once

namespace platform {
class GLView;
}

namespace testsupport {

platform::GLView* useDesignView();

}  // namespace testsupport
