// The action manager: order of stepping, tags, counts, pause and resume, and the
// changes made from inside a step — stopping by tag, an action clearing its own
// target's list, a target losing its last owner, actions and targets added
// mid-step — none of which may step a removed action or touch a dead object.
#include <string>
#include <vector>

#include "platform/action/ActionCallFunc.h"
#include "platform/action/ActionInstant.h"
#include "platform/action/ActionInterval.h"
#include "platform/action/ActionMotion.h"
#include "platform/base/Log.h"
#include "tests/platform/action/ActionTestSupport.h"

using namespace platform;
using action_test::ActionTest;
using action_test::CountedNode;
using action_test::Probe;

namespace {
// Far shorter than the actions' durations here, so one frame steps an action without finishing it,
// unless it takes no time at all.
constexpr float kFrame = 1.0f / 60;

// An action that notes its name each time it is stepped.
Probe* recorder(std::vector<std::string>& log, const std::string& name, float duration = 10) {
    // The default of 10 seconds keeps the probe running through a whole test, so an entry missing
    // from the log means it was stopped or not stepped, not that it had finished.
    Probe* probe = Probe::create(duration);
    // The name is copied because the argument is often a temporary, but the log is held by
    // reference and must outlive the last step of the probe.
    probe->onUpdate = [&log, name](float) { log.push_back(name); };
    return probe;
}

// Hands the action back so that tagging fits inside a run(...) call.
Action* tagged(Action* action, int tag) {
    action->setTag(tag);
    return action;
}

// A listener for the member-function call forms; counts calls and its own death.
class Listener : public Ref {
public:
    // The new listener belongs to the autorelease pool. A test that drains the pool must retain it
    // first or let an action hold it.
    static Listener* create(int* deaths) {
        auto* l = new Listener(deaths);
        l->autorelease();
        return l;
    }
    // The counter lives outside the listener, so a test can still read it after the listener has
    // gone.
    ~Listener() override { ++*deaths_; }
    void onCall() {
        ++calls;
        if (callSink) ++*callSink;
    }
    void onNode(Node* node) {
        // A plain pointer without a retain: good for comparing, but it does not keep the node
        // alive.
        lastNode = node;
        if (nodeSink) *nodeSink = node;
    }
    void onNodeData(Node* node, void* data) {
        lastNode = node;
        lastData = data;
    }
    void onObject(Ref* object) { lastObject = object; }

    int calls = 0;
    int* callSink = nullptr;  // outlive the listener, for tests that see it die
    Node** nodeSink = nullptr;
    Node* lastNode = nullptr;
    void* lastData = nullptr;
    Ref* lastObject = nullptr;

private:
    // Private, so listeners are made only through create, on the heap and under reference
    // counting.
    explicit Listener(int* deaths) : deaths_(deaths) {}
    int* deaths_;
};
}  // namespace

TEST_F(ActionTest, StepsTargetsInOrderOfArrivalAndEachTargetsActionsInOrderAdded) {
    std::vector<std::string> log;
    Node* other = CountedNode::create(&deaths);
    run(recorder(log, "a1"));
    // Started between the two actions of node, yet logged last: node arrived first, and all its
    // actions are stepped before the next target's.
    run(recorder(log, "b1"), other);
    run(recorder(log, "a2"));
    step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b1"}));
    EXPECT_EQ(manager.numberOfRunningActions(), 3u);
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(node), 2u);
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(other), 1u);
}

TEST_F(ActionTest, TagsFindAndStopTheFirstMatchOnly) {
    Action* first = run(tagged(DelayTime::create(1), 7));
    Action* second = run(tagged(DelayTime::create(1), 7));
    run(tagged(DelayTime::create(1), 8));
    EXPECT_EQ(manager.getActionByTag(7, node), first);
    // Two actions carry tag 7, and only the earlier one goes, so the second is found at once by
    // the same search.
    manager.removeActionByTag(7, node);
    EXPECT_EQ(manager.getActionByTag(7, node), second);
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(node), 2u);
    // Stopping clears the target. The pointer can still be read because the pool has not been
    // drained.
    EXPECT_EQ(first->getTarget(), nullptr);  // stopped
    EXPECT_EQ(manager.getActionByTag(9, node), nullptr);
    // The invalid tag marks actions without a tag, so searching for it must not return one of
    // them.
    EXPECT_EQ(manager.getActionByTag(kActionTagInvalid, node), nullptr);
    manager.removeActionByTag(9, node);  // no match: nothing happens
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(node), 2u);
}

TEST_F(ActionTest, FinishedActionsLeaveAndTheTargetIsReleasedWithTheLast) {
    Node* other = CountedNode::create(&deaths);
    other->retain();
    run(MoveBy::create(0.1f, Point(1, 0)), other);
    // The extra reference covers only the set-up. After this release and the drain, the manager's
    // own reference is all that keeps the node alive.
    other->release();  // only the manager keeps it now
    pool.drain();
    EXPECT_EQ(deaths, 0);
    stepUntilIdle(kFrame);
    // The target goes together with its last action, so nobody has to tell the manager to let go
    // of it.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StopByTagDuringAStepNeverStepsTheStoppedAction) {
    std::vector<std::string> log;
    run(tagged(recorder(log, "before"), 1));
    Probe* stopper = recorder(log, "stopper");
    // Replaces the recorder's callback, so the name has to be logged here by hand.
    stopper->onUpdate = [&](float) {
        log.push_back("stopper");
        // Taking out an earlier entry shifts the later ones in the list, and a loop that did not
        // adjust its position would skip the next action.
        manager.removeActionByTag(1, node);  // already stepped this frame
        manager.removeActionByTag(3, node);  // not yet stepped: must not be
    };
    run(stopper);
    run(tagged(recorder(log, "after"), 3));
    run(recorder(log, "last"));
    step(kFrame);
    // "last" must still get its turn in this very frame, although entries on both sides of the
    // stopper have gone.
    EXPECT_EQ(log, (std::vector<std::string>{"before", "stopper", "last"}));
    EXPECT_EQ(manager.numberOfRunningActionsInTarget(node), 2u);
    log.clear();
    step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"stopper", "last"}));
}

TEST_F(ActionTest, AnActionStoppingItselfByTagInItsStep) {
    int calls = 0;
    Probe* self = Probe::create(1);
    self->setTag(5);
    self->onUpdate = [&](float) {
        ++calls;
        // The manager drops the action while its own update is still on the call stack, so it has
        // to keep the object alive until that call returns.
        manager.removeActionByTag(5, node);
    };
    run(self);
    step(kFrame);
    // The second step shows that the removed action is not called again.
    step(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnActionRemovingAllItsTargetsActionsInItsStep) {
    std::vector<std::string> log;
    node->setPosition(0, 0);
    run(recorder(log, "sibling before"));
    // The callback comes first in the sequence and takes no time, so it fires within the first
    // step and stops the very sequence that is running it.
    run(Sequence::create({CallFunc::create([&] { manager.removeAllActionsFromTarget(node); }),
                          MoveBy::create(0.1f, Point(50, 0))}));
    run(recorder(log, "sibling after"));
    step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"sibling before"}));
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
    // After the callback returns, the sequence would normally go on to the move; being stopped
    // must prevent that.
    EXPECT_EQ(node->getPositionX(), 0.0f);  // the rest of the sequence never ran
    step(kFrame);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ActionTest, TheTargetDyingInsideItsOwnStepWaitsUntilTheStepIsOver) {
    Node* parent = Node::create();
    // The test owns the parent, so that the drain further down does not free it along with the
    // child.
    parent->retain();
    Node* child = CountedNode::create(&deaths);
    parent->addChild(child);
    // Cleaning up a node reaches its actions through the node's own manager, so the child has to
    // be tied to the one being tested.
    child->setActionManager(&manager);
    bool afterRemoval = false;
    run(Sequence::create({MoveBy::create(0.05f, Point(5, 0)), RemoveSelf::create(),
                          CallFunc::create([&] { afterRemoval = true; })}),
        child);
    run(Probe::create(1), child);  // a sibling the clean-up stops too
    pool.drain();                  // the parent and the manager are its only owners now
    // 0.1 is past the 0.05 of the move, so the move, the removal and the last callback would all
    // fall due in this one step.
    step(0.1f);                    // removed from the parent, cleaned up, released: all in this step
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Removal stops the sequence from inside, so the callback behind it must not run, although its
    // time has come.
    EXPECT_FALSE(afterRemoval);
    // The node dies once, and only after its step has unwound; freeing it earlier would leave the
    // running sequence with a dead target.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
    parent->release();
}

TEST_F(ActionTest, ACallbackThatStopsEverythingAndStartsItsSequenceAgain) {
    node->setPosition(0, 0);
    // Declared before it is assigned because the callback captures the variable by reference and
    // reads it only when it fires.
    Sequence* loop = nullptr;
    loop = Sequence::create({MoveBy::create(0.1f, Point(10, 0)), CallFunc::create([&] {
                                 manager.removeAllActions();
                                 // The same object is added again while its earlier run is still
                                 // on the call stack. The manager must treat that as a fresh
                                 // start, not as an action already running, and must not drop it
                                 // as finished when the outer step returns.
                                 manager.addAction(loop, node, false);
                             })});
    run(loop);
    step(0.1f);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(manager.numberOfRunningActions(), 1u);
    step(0.1f);
    // The move is relative, so the second round starts from 10 and ends at 20.
    EXPECT_EQ(node->getPositionX(), 20.0f);
    EXPECT_EQ(manager.numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ActionsAndTargetsAddedDuringAStepFirstRunOnTheNext) {
    std::vector<std::string> log;
    Node* other = CountedNode::create(&deaths);
    run(Sequence::create({CallFunc::create([&] {
        run(recorder(log, "same target"));
        run(recorder(log, "new target"), other);
    })}));
    step(kFrame);
    // Neither recorder runs in the frame that added it, whether it joined a target already being
    // stepped or brought a new one.
    EXPECT_TRUE(log.empty());
    step(kFrame);
    // node kept its place ahead of the new target, because its new action was added before its
    // sequence finished.
    EXPECT_EQ(log, (std::vector<std::string>{"same target", "new target"}));
}

TEST_F(ActionTest, RemovingEverythingDuringAStep) {
    Node* other = CountedNode::create(&deaths);
    std::vector<std::string> log;
    run(CallFunc::create([&] { manager.removeAllActions(); }));
    run(recorder(log, "other"), other);
    // Leaves the manager as the only owner of the second target, so its death below shows that the
    // clear released it.
    pool.drain();
    step(kFrame);
    // The second target comes later in the same frame and must not be stepped after the clear.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActionTest, PausedTargetsHoldStillUntilResumed) {
    node->setPosition(0, 0);
    run(MoveBy::create(1.0f, Point(100, 0)));
    step(0.25f);
    manager.pauseTarget(node);
    EXPECT_TRUE(manager.isTargetPaused(node));
    // Four steps add up to a full second, enough to finish the move if the pause leaked.
    step(0.25f, 4);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-4);
    manager.resumeTarget(node);
    step(0.25f);
    // 50 and not more: paused time is not made up for after resuming.
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-4);

    Node* other = CountedNode::create(&deaths);
    // The last argument adds the action paused, so a new target can start out on hold.
    manager.addAction(MoveBy::create(1.0f, Point(10, 0)), other, true);
    step(0.5f);
    EXPECT_EQ(other->getPositionX(), 0.0f);
    EXPECT_TRUE(manager.isTargetPaused(other));
}

TEST_F(ActionTest, MisuseIsLoggedAndIgnored) {
    ScopedLogCapture log;
    manager.addAction(nullptr, node, false);
    manager.addAction(DelayTime::create(1), nullptr, false);
    // The first correct call; the two before it must leave no entry behind.
    Action* delay = run(DelayTime::create(1));
    run(delay);  // already running
    EXPECT_EQ(manager.numberOfRunningActions(), 1u);
    // One message each for the missing action, the missing target and the action already running.
    EXPECT_EQ(log->countContaining("ActionManager::addAction"), 3u);
    // Removal is more lenient than adding: an unknown action or a null leaves the running one in
    // place.
    manager.removeAction(DelayTime::create(1));  // never added: nothing happens
    manager.removeAction(nullptr);
    manager.removeAllActionsFromTarget(nullptr);
    EXPECT_EQ(manager.numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ACallFuncListenerReleasedWhileQueuedIsStillCalledThenFreed) {
    Listener* listener = Listener::create(&deaths);
    // Carries the listener over the drain; the two queued calls hold references of their own,
    // which the later release relies on.
    listener->retain();
    run(Sequence::create({DelayTime::create(0.1f),
                          CallFunc::create(listener, callfunc_selector(Listener::onCall)),
                          CallFuncN::create(listener, callfuncN_selector(Listener::onNode))}));
    pool.drain();
    int calls = 0;
    Node* lastNode = nullptr;
    // The listener will be freed before the results are read, so it writes them to locals as it is
    // called.
    listener->callSink = &calls;
    listener->nodeSink = &lastNode;
    listener->release();  // the game lets go of it while the call is queued
    EXPECT_EQ(deaths, 0);
    // Five frames are about 0.083 seconds, still short of the 0.1 delay.
    step(kFrame, 5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(deaths, 0);
    stepUntilIdle(kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastNode, node);
    EXPECT_EQ(deaths, 1);  // freed with the finished sequence that held it
}

TEST_F(ActionTest, CallFuncFormsPassTheNodeDataAndObject) {
    Listener* listener = Listener::create(&deaths);
    Listener* object = Listener::create(&deaths);
    int data = 0;
    Node* seen = nullptr;
    // None of the three takes any time, so a single step runs them all.
    run(Sequence::create({CallFuncND::create(listener, callfuncND_selector(Listener::onNodeData), &data),
                          CallFuncO::create(listener, callfuncO_selector(Listener::onObject), object),
                          CallFuncN::create([&](Node* n) { seen = n; })}));
    step(kFrame);
    EXPECT_EQ(listener->lastNode, node);
    EXPECT_EQ(listener->lastData, &data);
    EXPECT_EQ(listener->lastObject, object);
    EXPECT_EQ(seen, node);

    CallFunc* original = CallFuncO::create(listener, callfuncO_selector(Listener::onObject), object);
    // The original is never run, so the result below shows that the clone carries the listener,
    // the method and the object itself.
    CallFunc* copy = original->clone();
    // Cleared, or the value from the first sequence would satisfy the check.
    listener->lastObject = nullptr;
    run(copy);
    step(kFrame);
    EXPECT_EQ(listener->lastObject, object);
}

TEST_F(ActionTest, DestroyingTheManagerReleasesItsTargetsAndActions) {
    {
        ActionManager local;
        Node* other = CountedNode::create(&deaths);
        // An action that never finishes, so only the manager's destructor can let go of the node.
        local.addAction(RepeatForever::create(RotateBy::create(1, 90)), other, false);
        pool.drain();
        local.update(kFrame);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActionTest, ManyTargetsComingAndGoingKeepCountsRight) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 200; ++i) {
        Node* n = CountedNode::create(&deaths);
        nodes.push_back(n);
        // Durations run from 0.1 to 0.5 seconds, so targets drop out at different steps, and each
        // tag equals its index.
        run(tagged(MoveBy::create(0.1f * (i % 5 + 1), Point(1, 0)), i), n);
    }
    for (int i = 0; i < 200; i += 2)
        manager.removeAllActionsFromTarget(nodes[i]);
    EXPECT_EQ(manager.numberOfRunningActions(), 100u);
    // With every second target gone, a lookup must still find the right entry for each one that
    // stayed.
    for (int i = 1; i < 200; i += 2)
        EXPECT_EQ(manager.getActionByTag(i, nodes[i])->getTag(), i);
    // Up to here the pool kept the removed nodes alive; from now on the even entries of nodes must
    // not be used.
    pool.drain();
    EXPECT_EQ(deaths, 100);
    // The longest duration is 0.5, which takes five steps of 0.1.
    EXPECT_EQ(stepUntilIdle(0.1f), 5);
    EXPECT_EQ(deaths, 200);
}

TEST_F(ActionTest, ANodesOwnActionCallsReachItsManagerAndWaitForTheNodeToEnter) {
    node->setPosition(0, 0);
    // runAction hands the move to the manager, but it stays paused while the node is not running.
    Action* move = node->runAction(MoveBy::create(1.0f, Point(100, 0)));
    move->setTag(4);
    step(0.25f);  // not in a running scene yet: held
    EXPECT_EQ(node->getPositionX(), 0.0f);
    node->onEnter();
    step(0.25f);
    // 25 comes from the step after onEnter alone; the quarter second before it does not count.
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-4);
    EXPECT_EQ(node->getActionByTag(4), move);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // Leaving only pauses the move. It stays registered, so the next onEnter could carry it on.
    node->onExit();
    step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-4);
    node->onEnter();
    node->stopActionByTag(4);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
    node->runAction(RotateBy::create(1, 10));
    node->cleanup();  // clean-up stops actions too
    EXPECT_EQ(manager.numberOfRunningActions(), 0u);
    // Pairs with the second onEnter, so the node does not end the test still marked as running.
    node->onExit();
}

TEST_F(ActionTest, AStopThatCallsBackIntoTheManagerWhileEverythingIsCleared) {
    // The first action's stop clears forty other targets one by one and starts a
    // new action: the outer clear must neither read a freed entry nor free the
    // action whose stop is running.
    Probe* first = Probe::create(10);
    run(first);
    std::vector<Node*> others;
    for (int i = 0; i < 40; ++i) {
        others.push_back(CountedNode::create(&deaths));
        run(Probe::create(10), others.back());
    }
    // Set after the action is running: the hook fires from within removeAllActions, when the
    // manager stops this first target's action.
    first->onStop = [&] {
        for (Node* n : others)
            manager.removeAllActionsFromTarget(n);
        // After the drain nobody else owns others[0], so the manager must hold it from the removal
        // of its last action until this one takes it up again.
        run(Probe::create(1), others[0]);
    };
    // From here the manager alone keeps the forty nodes alive, so each death counted below is one
    // it caused.
    pool.drain();
    manager.removeAllActions();
    EXPECT_EQ(manager.numberOfRunningActions(), 1u);  // the one started during the clear
    // All but others[0], which the action started during the clear keeps alive.
    EXPECT_EQ(deaths, 39);
}
