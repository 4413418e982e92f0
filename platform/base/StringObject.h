// A reference-counted string: what a notification carries when its payload is text.
#pragma once

#include <string>

#include "platform/base/Ref.h"

namespace platform {

class StringObject : public Ref {
public:
    static StringObject* create(const std::string& text) {
        auto* object = new StringObject(text);
        object->autorelease();
        return object;
    }
    const std::string& getString() const { return text_; }

private:
    explicit StringObject(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace platform
