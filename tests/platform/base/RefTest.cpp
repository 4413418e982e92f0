/*
 * Follows reference counts from creation to deletion, using objects that add to a counter owned by
 * the test as they die. An object starts with one reference; release drops one at once, while
 * autorelease leaves the drop to the newest pool, until that pool drains or goes out of scope.
 */
#include <gtest/gtest.h>

#include "platform/base/Ref.h"

using platform::AutoreleasePool;
using platform::Ref;

namespace {
struct Counted : Ref {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

Ref* lastDeath = nullptr;
void recordDeath(Ref* r) {
    lastDeath = r;
}
}  // namespace

TEST(Ref, ReleaseAtZeroDeletesAndRunsDeathHooks) {
    int deaths = 0;
    Ref::addDeathHook(recordDeath);
    auto* object = new Counted(&deaths);
    object->retain();
    EXPECT_EQ(object->getReferenceCount(), 2u);
    object->release();
    EXPECT_EQ(deaths, 0);
    object->release();
    EXPECT_EQ(deaths, 1);
    // Only the address is compared, since the object is already deleted.
    EXPECT_EQ(lastDeath, object);
    // Hooks are registered statically, so one left behind would also run for later objects.
    Ref::removeDeathHook(recordDeath);
}

TEST(AutoreleasePool, DrainReleasesOnceAndNestedPoolsTakeNewObjects) {
    int deaths = 0;
    AutoreleasePool outer;
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    // The count is now 2, so draining leaves one reference.
    kept->retain();  // someone keeps it
    auto* dropped = new Counted(&deaths);
    dropped->autorelease();
    {
        AutoreleasePool inner;
        auto* inInner = new Counted(&deaths);
        inInner->autorelease();
        EXPECT_TRUE(inner.contains(inInner));
        EXPECT_FALSE(outer.contains(inInner));
    }  // inner drained
    EXPECT_EQ(deaths, 1);
    outer.drain();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 3);
}

TEST(AutoreleasePool, ObjectsAutoreleasedDuringDrainAreDrainedToo) {
    struct Chain : Ref {
        explicit Chain(int* d) : deaths(d) {}
        ~Chain() override {
            ++*deaths;
            // The first and second deaths each queue a successor while the pool is draining; the
            // third stops the chain.
            if (*deaths < 3) (new Chain(deaths))->autorelease();
        }
        int* deaths;
    };
    int deaths = 0;
    AutoreleasePool pool;
    (new Chain(&deaths))->autorelease();
    pool.drain();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(pool.size(), 0u);
}
