// The root of what is on screen: a node as large as the design area, anchored at
// its centre but positioned by its bottom-left corner, so (0, 0) is the corner.
#pragma once

#include "platform/scene/Node.h"

namespace platform {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string describe() const override;

protected:
    Scene() = default;
};

}  // namespace platform
