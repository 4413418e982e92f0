// Named broadcast messages: observers register a member function under a name
// and receive the object each post carries. Observers are not retained; one that
// dies is forgotten (so is an observation filtered on an object that dies).
// Changes made during a post apply to later posts.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Selectors.h"

namespace platform {

class Ref;

class NotificationCenter {
public:
    static NotificationCenter* getInstance();

    // `object` filters: when non-null, only posts carrying that object arrive.
    void addObserver(Ref* observer, SEL_Notification selector, const std::string& name, Ref* object);
    void removeObserver(Ref* observer, const std::string& name);
    unsigned removeAllObservers(Ref* observer);  // answers how many were removed
    void removeEverything();                     // tests and teardown
    bool hasObserver(Ref* observer, const std::string& name) const;

    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* object);

private:
    struct Observer {
        Ref* target;
        SEL_Notification selector;
        std::string name;
        Ref* object;
        bool removed;
    };
    void sweep();
    void forget(Ref* dying);
    static void onRefDeath(Ref* dying);

    std::vector<Observer> observers_;
    int depth_ = 0;
    bool hooked_ = false;
};

}  // namespace platform
