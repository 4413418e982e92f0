// Runs the host services a short while after a session starts or resumes: more-games
// data, the rating check and (at start) a full-screen ad, each 2 s later on the
// rendering thread. Only the target of two one-shot scheduled callbacks.
#pragma once

#include "platform/base/Ref.h"

class SessionTimer : public platform::Ref {
public:
    SessionTimer() = default;
    ~SessionTimer() override;

    static constexpr float kDelaySeconds = 2.0f;

    void sessionStart();   // onSessionStartTimer, once, 2 s from now
    void sessionResume();  // onSessionResumeTimer, once, 2 s from now
    void onSessionStartTimer(float dt);
    void onSessionResumeTimer(float dt);
};
