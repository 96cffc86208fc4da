/*
 * Drives message targets one update at a time and checks what they do with their queues. Many
 * tests post messages, call update() and compare a log of hook and message names, so the order of
 * posts and the number of updates both matter. Others send directly through the registry, or
 * release targets that runners still point at and expect those pointers to be cleared. The
 * registry outlives a single test, so a test that installs its local game interface has to take it
 * out again.
 */
#include "tests/world/WorldTestSupport.h"

#include "world/GsGameInterface.h"
#include "world/GsMessageBatchRunner.h"
#include "world/GsScriptTimer.h"

namespace
{

using Log = std::vector<std::string>;
using TargetTest = WorldTest;

// A dispatch command that completes on its n-th step.
class CountedCommand : public GsMessage
{
public:
    CountedCommand(const GsMessageDefinition* def, int stepsToComplete)
        : GsMessage(def, nullptr), remaining(stepsToComplete)
    {
    }
    int isCommand() const override { return 1; }
    int step() override
    {
        ++steps;
        // Counts down before comparing: a start value of 3 answers 0, 0 and then 1 on the third
        // step.
        return --remaining <= 0 ? 1 : 0;
    }
    int remaining;
    int steps = 0;
};

// Answers each message with accept, 0 to decline and 1 to take it. The name is recorded first, so
// a declined message shows up again each time it is offered.
class FakeGame : public GsGameInterface
{
public:
    int handleScriptMessage(GsMessage& message) override
    {
        offered.push_back(message.name().c_str());
        return accept;
    }
    BcVariant getProperty(const BcPooledString&, const BcString&) override { return BcVariant(); }
    int accept = 0;
    std::vector<std::string> offered;
};

// Counts the default hooks it passes on to.
class DefaultHooks : public GsMessageTarget
{
public:
    DefaultHooks() : GsMessageTarget("defaults") {}
    // The base call matters: the default hook sets its bit in hookFlags() and is not called again.
    void postUpdate() override { ++calls; GsMessageTarget::postUpdate(); }
    void standardProcessing() override { ++calls; GsMessageTarget::standardProcessing(); }
    void beforeMessages() override { ++calls; GsMessageTarget::beforeMessages(); }
    void afterMessages() override { ++calls; GsMessageTarget::afterMessages(); }
    void onMessagesStart() override { ++calls; GsMessageTarget::onMessagesStart(); }
    void onMessagesDone() override { ++calls; GsMessageTarget::onMessagesDone(); }
    int calls = 0;
};

// onMessagesStart comes only with the first busy update and onMessagesDone only with the first
// idle one after it, while postUpdate closes both kinds.
TEST_F(TargetTest, HooksOnBusyAndIdleUpdates)
{
    Log log;
    LoggingTarget* target = new LoggingTarget("t", &log);
    EXPECT_EQ(target->queue(), nullptr);
    EXPECT_EQ(target->existingTimer(), nullptr);

    struct Step
    {
        std::vector<const char*> posts;
        Log expected;
    };
    // The rows run on one target and build on each other: the row with c has no onMessagesStart
    // because the row before it already made the target busy.
    const std::vector<Step> steps = {
        {{}, {"standardProcessing", "postUpdate"}},
        {{"a", "b"},
         {"onMessagesStart", "beforeMessages", "a", "b", "afterMessages", "postUpdate"}},
        {{"c"}, {"beforeMessages", "c", "afterMessages", "postUpdate"}},
        {{}, {"onMessagesDone", "standardProcessing", "postUpdate"}},
        {{}, {"standardProcessing", "postUpdate"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE(i);
        for (const char* name : steps[i].posts)
            target->postMessage(message(definition(name)));
        log.clear();
        target->update();
        EXPECT_EQ(log, steps[i].expected);
    }
}

TEST_F(TargetTest, DefaultHooksRunOnceAndSwitchThemselvesOff)
{
    DefaultHooks* target = new DefaultHooks();
    target->update(); // idle: standardProcessing, postUpdate
    target->postMessage(message(definition("a")));
    target->update(); // busy: onMessagesStart, beforeMessages, afterMessages
    target->postMessage(message(definition("b")));
    target->update();
    target->update(); // idle after busy: onMessagesDone
    target->update();
    // Two hooks on the idle update, three on the first busy one, none on the second,
    // onMessagesDone on the next and none on the last: 2 + 3 + 0 + 1 + 0 = 6.
    EXPECT_EQ(target->calls, 6);
    EXPECT_EQ(target->hookFlags(), 0x3fu);
}

TEST_F(TargetTest, RepeatAndCancelRepeat)
{
    Log log;
    LoggingTarget* target = new LoggingTarget("t", &log);
    target->postMessage(message(definition("spin", {"a"}, GsMessageDefinition::kRepeat)));
    target->postMessage(message(definition("spin", {"b"}, GsMessageDefinition::kRepeat)));
    target->postMessage(message(definition("once")));

    struct Step
    {
        std::vector<GsMessage*> posts;
        Log handled;
    };
    // The rows carry over. The cancel of "spin a" in the fourth row still lets it run there, and
    // the fifth row shows it gone; that row's own cancel of "spin b" leaves the last one empty.
    const std::vector<Step> steps = {
        {{}, {"spin a", "spin b", "once"}},
        {{}, {"spin a", "spin b"}},
        // Another argument value cancels nothing of "spin a".
        {{message(definition("spin", {"c"}, GsMessageDefinition::kCancelRepeat))},
         {"spin a", "spin b"}},
        // A cancel posted behind the repeats takes effect after they ran in this update.
        {{message(definition("SPIN", {"a"}, GsMessageDefinition::kCancelRepeat))},
         {"spin a", "spin b"}},
        {{message(definition("spin", {"b"}, GsMessageDefinition::kCancelRepeat)),
          message(definition("after"))},
         {"spin b", "after"}},
        {{}, {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE(i);
        for (GsMessage* m : steps[i].posts)
            target->postMessage(m);
        log.clear();
        target->update();
        Log handled;
        for (const std::string& line : log)
            if (line.find("spin") == 0 || line == "once" || line == "after")
                handled.push_back(line);
        EXPECT_EQ(handled, steps[i].handled);
    }
}

// With autoTerminate set, a finished target discards its queue without becoming busy, so neither
// onMessagesStart nor onMessagesDone is called. With it clear, the messages run as usual and
// "spin" repeats.
TEST_F(TargetTest, AutoTerminateDropsMessagesOfAFinishedTarget)
{
    for (int32_t autoTerminate : {1, 0})
    {
        SCOPED_TRACE(autoTerminate);
        Log log;
        LoggingTarget* target = new LoggingTarget("t", &log);
        target->finished = 1;
        target->autoTerminate = autoTerminate;
        target->postMessage(message(definition("spin", {}, GsMessageDefinition::kRepeat)));
        target->postMessage(message(definition("go")));
        target->update();
        target->update();
        const Log expectedKept = {"onMessagesStart", "beforeMessages", "spin", "go",
                                  "afterMessages", "postUpdate",
                                  "beforeMessages", "spin", "afterMessages", "postUpdate"};
        const Log expectedDropped = {"standardProcessing", "postUpdate",
                                     "standardProcessing", "postUpdate"};
        EXPECT_EQ(log, autoTerminate ? expectedDropped : expectedKept);
        // Released inside the pass, because the target writes to a log that goes out of scope
        // here.
        target->release();
    }
}

// A post puts an unlisted target back on the update list and sets woken. It leaves again at the
// end of an idle update, unless it has a timer.
TEST_F(TargetTest, WokenTargetLeavesTheListWhenIdleUnlessItHasATimer)
{
    for (bool withTimer : {false, true})
    {
        SCOPED_TRACE(withTimer);
        Log log;
        LoggingTarget* target = new LoggingTarget("sleeper", &log);
        GsMessageTargetRegistry* registry = GsMessageTargetRegistry::instance();
        registry->remove(target);
        if (withTimer)
            target->timer();
        target->postMessage(message(definition("wake")));
        EXPECT_TRUE(registry->contains(target));
        EXPECT_EQ(target->woken, 1);
        // This update handles "wake" and counts as busy, so the target stays listed until the next
        // one finds the queue empty.
        registry->updateAll();
        EXPECT_TRUE(registry->contains(target));
        log.clear();
        registry->updateAll();
        EXPECT_EQ(log, (Log{"onMessagesDone", "standardProcessing", "postUpdate"}));
        EXPECT_EQ(registry->contains(target), withTimer);
        EXPECT_EQ(target->woken, withTimer ? 1 : 0);
        target->release();
    }
}

// An unfinished command blocks what is behind it. The update that completes it goes straight on,
// so "behind" is handled in the third update and not in a fourth.
TEST_F(TargetTest, CommandsAtTheHeadAreSteppedOncePerUpdate)
{
    Log log;
    LoggingTarget* target = new LoggingTarget("t", &log);
    GsMessageDefinition& waitDef = definition("wait");
    CountedCommand wait(&waitDef, 3);
    target->postMessage(&wait);
    target->postMessage(message(definition("behind")));
    target->update();
    target->update();
    EXPECT_EQ(wait.steps, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "behind"), 0);
    target->update();
    EXPECT_EQ(wait.steps, 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "behind"), 1);
    EXPECT_EQ(target->queue()->count(), 0);
}

// While this command is at the head, updates call standardProcessing and leave out beforeMessages
// and afterMessages. The target is busy all the same, as onMessagesStart shows.
TEST_F(TargetTest, StandardProcessingCommandHoldsTheQueueUntilItCompletes)
{
    Log log;
    LoggingTarget* target = new LoggingTarget("t", &log);
    GsMessageDefinition& def = definition("DoStandardProcessing");
    CountedCommand standard(&def, 3);
    target->postMessage(&standard);
    target->postMessage(message(definition("next")));
    target->update();
    target->update();
    EXPECT_EQ(log, (Log{"onMessagesStart", "standardProcessing", "postUpdate",
                        "standardProcessing", "postUpdate"}));
    log.clear();
    target->update();
    // The third step completes the command, so standardProcessing is not called, and "next" is
    // handled in the same update, ahead of beforeMessages.
    EXPECT_EQ(log, (Log{"next", "beforeMessages", "afterMessages", "postUpdate"}));
}

TEST_F(TargetTest, UnknownWordsGoToTheGameInterfaceOrAreFinished)
{
    FakeGame game;
    GsMessageTarget* target = new GsMessageTarget("plain");
    target->postMessage(message(definition("mystery")));
    target->postMessage(message(definition("riddle")));

    // No interface: each name is finished (and logged once).
    target->update();
    // One update finishes both words. firstUnhandled answers false because that update has already
    // noted "mystery".
    EXPECT_EQ(target->queue()->count(), 0);
    EXPECT_FALSE(GsMessageRegistry::instance()->firstUnhandled(
        GsMessageRegistry::instance()->messageName("mystery")));

    // A declining interface keeps the word at the head; an accepting one finishes it.
    GsMessageRegistry::instance()->setGameInterface(&game);
    target->postMessage(message(definition("mystery")));
    target->postMessage(message(definition("behind")));
    target->update();
    target->update();
    // One offer per update; "behind" is not offered while "mystery" keeps the head.
    EXPECT_EQ(game.offered, (std::vector<std::string>{"mystery", "mystery"}));
    EXPECT_EQ(target->queue()->count(), 2);
    game.accept = 1;
    target->update();
    EXPECT_EQ(target->queue()->count(), 0);
    GsMessageRegistry::instance()->setGameInterface(nullptr);
}

TEST_F(TargetTest, DirectSendHandlesOnlyItsMessageAndLeavesNothingQueued)
{
    FakeGame game;
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    registry->setGameInterface(&game);
    Log log;
    LoggingTarget* target = new LoggingTarget("door", &log);
    target->postMessage(message(definition("queued")));

    const std::vector<BcString> args = {"fast", "3"};
    // The target's name matches regardless of case. Only "open" is handled: "queued" stays where
    // it was and no hook is called.
    EXPECT_EQ(registry->sendMessage("DOOR", "open", &args), 1);
    EXPECT_EQ(log, (Log{"open fast 3"}));
    EXPECT_EQ(target->queue()->count(), 1);
    EXPECT_EQ(target->immediateDelivery, 0);

    // The handler leaves this one at the head: it is unlinked before it is deleted.
    target->holdName = "hold";
    EXPECT_EQ(registry->sendMessage("door", "hold"), 1);
    EXPECT_EQ(target->queue()->count(), 1);
    log.clear();
    target->update();
    EXPECT_EQ(log, (Log{"onMessagesStart", "beforeMessages", "queued", "afterMessages",
                        "postUpdate"}));

    // Declined by the game interface: stays during the send, gone after it.
    GsMessageTarget* plain = new GsMessageTarget("plain");
    // The result is 1 although the game declines the word: it tells that a target was reached, not
    // that the message was handled.
    EXPECT_EQ(registry->sendMessage("plain", "mystery"), 1);
    EXPECT_EQ(plain->queue()->count(), 0);

    // An object that is no message target gives 0, the same as a name that nobody has.
    new GsNamedObject("rock");
    EXPECT_EQ(registry->sendMessage("rock", "open"), 0);
    EXPECT_EQ(registry->sendMessage("nobody", "open"), 0);
    registry->setGameInterface(nullptr);
}

// The pointer of each runner has to be cleared, whether its message is queued or waits in the
// repeat list. The runner created with 1 owns the target, and releasing its message must not
// delete a target that is already dying.
TEST_F(TargetTest, DyingTargetDetachesEveryRunnerAndIsDeletedOnce)
{
    // Two runners: one's message at the head, the other's behind it and in the repeat list.
    LoggingTarget* target = nullptr;
    Log log;
    target = new LoggingTarget("owned", &log);
    GsMessageBatchRunner owner(target, 1, nullptr);
    GsMessageBatchRunner other(target, 0, nullptr);
    GsMessageBatchRunner repeater(target, 0, nullptr);
    GsMessage* repeat = message(definition("spin", {}, GsMessageDefinition::kRepeat), &repeater);
    target->postMessage(repeat);
    target->update(); // "spin" now waits in the repeat list
    target->postMessage(message(definition("head"), &owner));
    target->postMessage(message(definition("behind"), &other));

    target->release();
    EXPECT_EQ(owner.target, nullptr);
    EXPECT_EQ(other.target, nullptr);
    EXPECT_EQ(repeater.target, nullptr);
}

// The test never releases the victim itself. Releasing the carrier destroys "y", whose runner owns
// the victim, and so the victim is deleted with "x" still in its queue.
TEST_F(TargetTest, ReleasePayloadDeletesALiveOwnedTarget)
{
    Log log;
    LoggingTarget* victim = new LoggingTarget("victim", &log);
    GsMessageBatchRunner runner(victim, 1, nullptr);
    victim->postMessage(message(definition("x"), &runner));
    // A message of that runner handed to another target's queue dies with that queue.
    GsMessageTarget* carrier = new GsMessageTarget("carrier");
    carrier->postMessage(message(definition("y"), &runner));
    carrier->release();
    EXPECT_EQ(runner.target, nullptr);
    EXPECT_EQ(GsObjectRegistry::instance()->findObject(objectId("victim")), nullptr);
}

// The rate runs in a straight line between its two values and is held outside the ramp. At time
// 12, 2 of 4 have passed, so it is 0 + 2 * 2 / 4 = 1.
TEST_F(TargetTest, TimerRampAndRange)
{
    GsScriptTimer timer;
    timer.rampStartRate = 0.0f;
    timer.rampEndRate = 2.0f;
    timer.rampDuration = 4.0f;
    timer.rampStartTime = 10.0f;
    struct Case
    {
        float t;
        float rate;
    };
    for (const Case& c : {Case{9.0f, 0.0f}, Case{10.0f, 0.0f}, Case{12.0f, 1.0f},
                          Case{14.0f, 2.0f}, Case{20.0f, 2.0f}})
        EXPECT_FLOAT_EQ(timer.rateAt(c.t), c.rate) << c.t;
    // The value grows by rate times elapsed time: 2 * 0.5 = 1. The second step would reach 1 + 2 *
    // 100 = 201 and is held at the maximum.
    timer.step(20.0f, 0.5f);
    EXPECT_FLOAT_EQ(timer.value, 1.0f);
    timer.maximum = 5.0f;
    timer.step(20.0f, 100.0f);
    EXPECT_FLOAT_EQ(timer.value, 5.0f);
}

TEST_F(TargetTest, GlobalsKeepTheLastFoundValueForAbsentNames)
{
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    BcVariant five;
    five.setFloat(5.0f);
    registry->setGlobal(objectId("score"), five);
    EXPECT_TRUE(registry->hasGlobal(objectId("SCORE")));
    EXPECT_EQ(registry->getGlobal(objectId("score")).number(), 5.0f);
    EXPECT_FALSE(registry->hasGlobal(objectId("missing")));
    // An absent name gives the 5 found just before, not an empty value, so only hasGlobal() tells
    // the two apart.
    EXPECT_EQ(registry->getGlobal(objectId("missing")).number(), 5.0f);
    registry->clearGlobals();
    EXPECT_EQ(registry->globalCount(), 0);
}

} // namespace
