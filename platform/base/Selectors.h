// Member-function callbacks: a listener object plus a pointer to one of its
// member functions, the engine's way of calling back into game objects.
// Write `schedule_selector(Salon::onTick)` and the like; the listener's class
// must derive from Ref through single, non-virtual inheritance.
#pragma once

namespace platform {

class Ref;
class Node;

using SEL_SCHEDULE = void (Ref::*)(float);
using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);
using SEL_CallFuncND = void (Ref::*)(Node*, void*);
using SEL_CallFuncO = void (Ref::*)(Ref*);
using SEL_MenuHandler = void (Ref::*)(Ref*);
using SEL_Notification = void (Ref::*)(Ref*);

}  // namespace platform

#define schedule_selector(SELECTOR) static_cast<::platform::SEL_SCHEDULE>(&SELECTOR)
#define callfunc_selector(SELECTOR) static_cast<::platform::SEL_CallFunc>(&SELECTOR)
#define callfuncN_selector(SELECTOR) static_cast<::platform::SEL_CallFuncN>(&SELECTOR)
#define callfuncND_selector(SELECTOR) static_cast<::platform::SEL_CallFuncND>(&SELECTOR)
#define callfuncO_selector(SELECTOR) static_cast<::platform::SEL_CallFuncO>(&SELECTOR)
#define menu_selector(SELECTOR) static_cast<::platform::SEL_MenuHandler>(&SELECTOR)
#define notification_selector(SELECTOR) static_cast<::platform::SEL_Notification>(&SELECTOR)
