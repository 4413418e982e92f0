/*
 * Gives the director a view without a surface whose size and design resolution are both 768 ×
 * 1024, so design units map one to one.
 */
#include "tests/support/DesignView.h"

#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"

namespace testsupport {

platform::GLView* useDesignView() {
    platform::GLView* view = platform::GLView::createWithoutSurface(768, 1024);
    view->setDesignResolutionSize(768, 1024, platform::ResolutionPolicy::NoBorder);
    platform::Director::getInstance()->setOpenGLView(view);
    return view;
}

}  // namespace testsupport
