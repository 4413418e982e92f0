// The object that hands a host answer to the waiting object on the next frame:
// started when an answer arrives, it runs once through the director's scheduler.
#pragma once

#include "platform/base/Ref.h"

class QZUtilsTimer : public platform::Ref {
public:
    static QZUtilsTimer* create();  // autoreleased

    void start();  // onTimer runs on the next frame
    void onTimer(float dt);
    void onActionCallback(int tag, const char* value) { (void)tag, (void)value; }

private:
    QZUtilsTimer() = default;
};
