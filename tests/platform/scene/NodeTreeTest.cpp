// The node tree: drawing order (z, then order of arrival), lifecycle calls that
// reach every descendant, what removing a running child does, who keeps whom
// alive, and colour/opacity cascading.
#include <gtest/gtest.h>

#include <random>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/Scheduler.h"
#include "platform/scene/Node.h"

using namespace platform;

namespace {

// Collects the entries of all the nodes in a test, so calls on different nodes can be checked as
// one sequence.
std::vector<std::string> g_events;

// Writes "<name>.<hook>" for every lifecycle hook, draw and update.
class RecordingNode : public Node {
public:
    static RecordingNode* create(const std::string& name) {
        RecordingNode* n = new RecordingNode(name);
        n->autorelease();
        return n;
    }
    // The lifecycle hooks log first and then call the base, which passes the call on to the
    // children. That puts the parent's entry ahead of theirs; without the base call the children
    // would not be reached.
    void onEnter() override {
        g_events.push_back(name_ + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        g_events.push_back(name_ + ".enterDone");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        g_events.push_back(name_ + ".exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        g_events.push_back(name_ + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        g_events.push_back(name_ + ".cleanup");
        Node::cleanup();
    }
    void draw(Renderer*, const AffineTransform&) override { g_events.push_back(name_ + ".draw"); }
    void update(float) override { g_events.push_back(name_ + ".update"); }
    // Not one of the node's hooks: it exists to be scheduled through schedule_selector.
    void tick(float) { g_events.push_back(name_ + ".tick"); }
    // Runs before the base destructor, so a parent logs its death before it lets go of its
    // children.
    ~RecordingNode() override { g_events.push_back(name_ + ".dead"); }

private:
    explicit RecordingNode(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

// Does nothing, but visit needs a renderer that is not null before it calls draw.
class NullRenderer : public Renderer {
public:
    void beginFrame() override {}
    void endFrame() override {}
    unsigned getDrawCallCount() const override { return 0; }
};

class NodeTreeTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    // Nodes still in the pool die during the drain and log it, so the events are cleared last.
    void TearDown() override {
        pool_.drain();
        Director::resetForTests();
        g_events.clear();
    }
    // Empties the log, visits the tree once and returns a copy, so events from building the tree
    // do not mix with the drawing order.
    std::vector<std::string> drawOrder(Node* root) {
        g_events.clear();
        NullRenderer renderer;
        root->visit(&renderer, AffineTransform::identity());
        return g_events;
    }
    AutoreleasePool pool_;
};

using Events = std::vector<std::string>;

// Children with a negative z come before the parent's own draw and the rest after it. By z that is
// b and e at -1, root, d at 0, then a and c at 1, with equal z kept in order of arrival.
TEST_F(NodeTreeTest, ChildrenDrawByZThenArrivalWithNegativeZBehindTheParent) {
    RecordingNode* root = RecordingNode::create("root");
    root->addChild(RecordingNode::create("a"), 1);
    root->addChild(RecordingNode::create("b"), -1);
    root->addChild(RecordingNode::create("c"), 1);  // same z as a: after it
    root->addChild(RecordingNode::create("d"), 0);
    root->addChild(RecordingNode::create("e"), -1);
    EXPECT_EQ(drawOrder(root), (Events{"b.draw", "e.draw", "root.draw", "d.draw", "a.draw", "c.draw"}));
}

TEST_F(NodeTreeTest, ReorderingToTheSameZMovesTheChildBehindItsTies) {
    RecordingNode* root = RecordingNode::create("root");
    RecordingNode* a = RecordingNode::create("a");
    root->addChild(a, 2);
    root->addChild(RecordingNode::create("b"), 2);
    root->addChild(RecordingNode::create("c"), 2);
    EXPECT_EQ(drawOrder(root), (Events{"root.draw", "a.draw", "b.draw", "c.draw"}));

    // A reorder counts as a new arrival, even to the z it already has.
    a->setZOrder(2);
    EXPECT_EQ(drawOrder(root), (Events{"root.draw", "b.draw", "c.draw", "a.draw"}));
    // The negative z takes the child past the parent's own draw as well as past its siblings.
    root->reorderChild(a, -5);
    EXPECT_EQ(drawOrder(root), (Events{"a.draw", "root.draw", "b.draw", "c.draw"}));
    EXPECT_EQ(a->getZOrder(), -5);
}

TEST_F(NodeTreeTest, ChildrenSortByZThenArrivalHoweverFarOutOfOrder) {
    // A few reorders (the nearly sorted list) and many (far out of order) both end in
    // the order by z, ties by arrival.
    std::mt19937 random(5);
    for (const int reorders : {1, 3, 40, 5000}) {
        Node* root = Node::create();
        std::vector<Node*> kids;
        // 2000 children over 50 z values make about 40 to a value, so the order of arrival decides
        // many places.
        for (int i = 0; i < 2000; ++i) {
            kids.push_back(Node::create());
            root->addChild(kids.back(), static_cast<int>(random() % 50));
        }
        // Sorted once before the reorders, so the number of reorders sets how far from sorted the
        // list is at the second sort.
        root->sortAllChildren();
        for (int r = 0; r < reorders; ++r)
            root->reorderChild(kids[random() % kids.size()], static_cast<int>(random() % 50));
        root->sortAllChildren();
        const std::vector<Node*>& sorted = root->getChildren();
        ASSERT_EQ(sorted.size(), kids.size());
        for (size_t i = 1; i < sorted.size(); ++i) {
            const Node* a = sorted[i - 1];
            const Node* b = sorted[i];
            // Equal z needs a strictly smaller arrival number, so two children sharing one would
            // fail here too.
            ASSERT_TRUE(a->getZOrder() < b->getZOrder() ||
                        (a->getZOrder() == b->getZOrder() && a->getOrderOfArrival() < b->getOrderOfArrival()))
                << reorders << " reorders, place " << i;
        }
    }
}

TEST_F(NodeTreeTest, InvisibleNodesAndTheirSubtreesAreSkipped) {
    RecordingNode* root = RecordingNode::create("root");
    RecordingNode* hidden = RecordingNode::create("hidden");
    hidden->addChild(RecordingNode::create("inner"));
    root->addChild(hidden);
    root->addChild(RecordingNode::create("shown"));
    // The inner node's own visibility is not changed; it is skipped because the walk stops at its
    // hidden parent.
    hidden->setVisible(false);
    EXPECT_EQ(drawOrder(root), (Events{"root.draw", "shown.draw"}));
}

TEST_F(NodeTreeTest, VisitWithoutRendererWalksButDoesNotDraw) {
    RecordingNode* root = RecordingNode::create("root");
    root->addChild(RecordingNode::create("a"));
    g_events.clear();
    root->visit(nullptr, AffineTransform::identity());
    EXPECT_TRUE(g_events.empty());
}

// The hooks are called by hand on the root, without a scene. The exit calls also go from the
// parent down, not from the leaves up.
TEST_F(NodeTreeTest, LifecycleHooksReachEveryDescendantParentFirstOnEnter) {
    RecordingNode* root = RecordingNode::create("root");
    RecordingNode* child = RecordingNode::create("child");
    child->addChild(RecordingNode::create("leaf"));
    root->addChild(child);

    root->onEnter();
    root->onEnterTransitionDidFinish();
    EXPECT_EQ(g_events, (Events{"root.enter", "child.enter", "leaf.enter", "root.enterDone",
                                "child.enterDone", "leaf.enterDone"}));
    EXPECT_TRUE(root->isRunning());
    EXPECT_TRUE(child->getChildren()[0]->isRunning());

    g_events.clear();
    root->onExitTransitionDidStart();
    root->onExit();
    EXPECT_EQ(g_events, (Events{"root.exitStart", "child.exitStart", "leaf.exitStart", "root.exit",
                                "child.exit", "leaf.exit"}));
    EXPECT_FALSE(child->getChildren()[0]->isRunning());
}

// The late child arrives while the root is still entering its children, so it could be entered
// twice, by addChild and by the walk, or be missed by both. The log must show each of its hooks
// once.
TEST_F(NodeTreeTest, ChildAddedWhileSiblingsEnterIsEnteredOnce) {
    class Spawner : public Node {
    public:
        static Spawner* create() {
            Spawner* s = new Spawner();
            s->autorelease();
            return s;
        }
        void onEnter() override {
            Node::onEnter();
            // The base call has already run, so the spawner itself has entered by now. The count
            // check limits it to one extra sibling.
            if (getParent()->getChildrenCount() == 1) getParent()->addChild(RecordingNode::create("late"));
        }
    };
    RecordingNode* root = RecordingNode::create("root");
    root->addChild(Spawner::create());
    g_events.clear();
    root->onEnter();
    root->onEnterTransitionDidFinish();
    EXPECT_EQ(g_events, (Events{"root.enter", "late.enter", "root.enterDone", "late.enterDone"}));
    EXPECT_TRUE(root->getChildren()[1]->isRunning());
    root->onExit();
}

// The root has had onEnter only, yet the new child gets both enter hooks at once, inside addChild.
TEST_F(NodeTreeTest, AddingToARunningParentEntersTheChild) {
    RecordingNode* root = RecordingNode::create("root");
    root->onEnter();
    g_events.clear();
    RecordingNode* child = RecordingNode::create("child");
    root->addChild(child);
    EXPECT_EQ(g_events, (Events{"child.enter", "child.enterDone"}));
    EXPECT_TRUE(child->isRunning());
}

TEST_F(NodeTreeTest, RemovingARunningChildExitsItAndCleansUpOnlyWhenAsked) {
    RecordingNode* root = RecordingNode::create("root");
    RecordingNode* kept = RecordingNode::create("kept");
    RecordingNode* gone = RecordingNode::create("gone");
    // Keeps the root alive through the drain below, which takes away the pool's references to all
    // three nodes.
    root->retain();
    root->addChild(kept);
    root->addChild(gone);
    root->onEnter();
    pool_.drain();  // only the parent holds the children now

    // The test's own reference, without which the removal would destroy the node and the checks
    // after it would read freed memory.
    kept->retain();
    g_events.clear();
    // False means no cleanup: the node leaves the stage but may be added again with its scheduled
    // work intact.
    root->removeChild(kept, false);
    EXPECT_EQ(g_events, (Events{"kept.exitStart", "kept.exit"}));
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1u);

    g_events.clear();
    gone->removeFromParent();
    // Removal cleans up by default. The node exits first, is cleaned up next and dies last, since
    // the parent held the only reference.
    EXPECT_EQ(g_events, (Events{"gone.exitStart", "gone.exit", "gone.cleanup", "gone.dead"}));
    EXPECT_EQ(root->getChildrenCount(), 0u);

    // Gives back the two references taken by hand; the pool no longer knows these nodes.
    kept->release();
    root->release();
}

TEST_F(NodeTreeTest, CleanupStopsScheduledWorkOfTheWholeSubtree) {
    RecordingNode* root = RecordingNode::create("root");
    RecordingNode* child = RecordingNode::create("child");
    root->addChild(child);
    root->onEnter();
    child->scheduleUpdate();
    // No interval is given, so it fires on each scheduler update, here after the node's own
    // update.
    child->schedule(schedule_selector(RecordingNode::tick));
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    g_events.clear();
    scheduler->update(0.1f);
    EXPECT_EQ(g_events, (Events{"child.update", "child.tick"}));

    // Called on the root alone, and nothing exits. The child is still running afterwards, so the
    // silence below comes from its work being removed and not from its being paused.
    root->cleanup();
    g_events.clear();
    scheduler->update(0.1f);
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(scheduler->isScheduled(schedule_selector(RecordingNode::tick), child));
}

// Removing the scheduled work drops the last reference to the root while its cleanup is still
// running. The node has to survive until the children are cleaned up too, which is why
// "child.cleanup" comes before "root.dead".
TEST_F(NodeTreeTest, CleanupOfANodeOnlyItsScheduledWorkKeepsAliveReachesItsChildren) {
    RecordingNode* root = RecordingNode::create("root");
    RecordingNode* child = RecordingNode::create("child");
    root->addChild(child);
    root->onEnter();
    root->scheduleUpdate();  // the scheduler holds the node
    pool_.drain();           // ...and now nothing else does
    g_events.clear();
    root->cleanup();
    EXPECT_EQ(g_events, (Events{"root.cleanup", "child.cleanup", "root.dead", "child.dead"}));
}

// Work scheduled off stage is held back, not lost: onEnter lets it run and onExit holds it back
// again. Only cleanup takes it out.
TEST_F(NodeTreeTest, WorkOfANodeOffStageWaitsUntilItEnters) {
    RecordingNode* node = RecordingNode::create("node");
    node->schedule(schedule_selector(RecordingNode::tick));
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    g_events.clear();
    scheduler->update(0.1f);
    EXPECT_TRUE(g_events.empty());
    node->onEnter();
    g_events.clear();
    scheduler->update(0.1f);
    EXPECT_EQ(g_events, (Events{"node.tick"}));
    node->onExit();
    g_events.clear();
    scheduler->update(0.1f);
    EXPECT_TRUE(g_events.empty());
    node->cleanup();
}

TEST_F(NodeTreeTest, ParentRetainsChildrenAndReleasesThemWhenItDies) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 0, 7);
    EXPECT_EQ(child->getReferenceCount(), 2u);  // the pool and the parent
    EXPECT_EQ(parent->getChildByTag(7), child);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    // Lets the child outlive its parent so that the checks after the drain have something to read.
    child->retain();
    pool_.drain();  // parent dies
    // A parent that dies must clear this pointer, or a surviving child would point at freed
    // memory.
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
}

// Three additions are refused, each with one log line: a child that already has a parent, an
// ancestor, and the node itself. The tree stays as it was after each of them.
TEST_F(NodeTreeTest, BadAdditionsAreRefusedWithALogLine) {
    ScopedLogCapture log;
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* other = Node::create();
    parent->addChild(child);
    other->addChild(child);  // already has a parent
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    // The parent holds its child, so the child holding the parent in turn would keep both alive
    // for good, and a walk down the tree would not end.
    child->addChild(parent);  // a cycle
    EXPECT_EQ(child->getChildrenCount(), 0u);
    parent->addChild(parent);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(log->count(), 3u);
}

TEST_F(NodeTreeTest, RemoveAllChildrenAndByTag) {
    Node* parent = Node::create();
    for (int tag = 1; tag <= 3; ++tag)
        parent->addChild(Node::create(), 0, tag);
    parent->removeChildByTag(2);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    EXPECT_EQ(parent->getChildByTag(2), nullptr);
    parent->removeChildByTag(42);  // nothing there: harmless
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// A node keeps its own colour and opacity apart from the displayed ones. The displayed value is
// the own value times the parent's displayed value over 255, but only where the parent has
// cascading switched on.
TEST_F(NodeTreeTest, ColourAndOpacityCascadeOnlyWhereEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);

    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // no cascade yet

    // Switching it on updates the existing child at once, without setting the opacity again.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // child does not pass it on
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);  // 128 * 128 / 255
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    // The own value is not overwritten by the cascade, so it can be restored later.
    EXPECT_EQ(child->getOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Worked out for each channel: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0 and 128 * 255 / 255 =
    // 128.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));

    // A child arriving under a cascading parent takes the parent's values at once.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    // And leaving drops them.
    late->removeFromParent();
    EXPECT_EQ(late->getDisplayedColor(), Color3B::white());
    EXPECT_EQ(late->getDisplayedOpacity(), 255);

    // With the cascade off the child shows its own colour again, unchanged by what its parent had
    // done to it.
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 255));
}

// The node holds one reference to its user object on top of the pool's. A replacement releases the
// old object, and null just releases it.
TEST_F(NodeTreeTest, UserObjectIsRetainedAndReplaced) {
    Node* node = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    node->setUserObject(a);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    node->setUserObject(b);
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    node->setUserObject(nullptr);
    EXPECT_EQ(b->getReferenceCount(), 1u);
}

}  // namespace
