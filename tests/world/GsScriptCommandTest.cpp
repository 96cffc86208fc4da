/*
 * Sends script words to message targets and checks what they change: the target's timer, global
 * and local variables, its flags, the screen wobbles and the active camera. Most words act on the
 * target or on a singleton, while local variables reach a script through the batch runner that
 * travels with the message. Words finish even when a name cannot be found, which the tests see as
 * an empty queue. Several checks depend on state left by the words before them, so the order of
 * sends matters.
 */
#include "tests/world/WorldTestSupport.h"

#include "base/BcFrameClock.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcVariant.h"
#include "objects/GsActiveCamera.h"
#include "objects/GsCameraObject.h"
#include "scene/GsScreenWobbleManager.h"
#include "world/GsDispatchBlockInstance.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessageBatchRunner.h"
#include "world/GsModelObject.h"
#include "world/GsScriptTimer.h"
#include "world/GsTransform.h"

namespace
{

class ScriptCommandTest : public WorldTest
{
protected:
    // The wobble manager is a singleton, so it is dropped before and after each test; left-over
    // wobbles would spoil the counts and indices.
    ScriptCommandTest() { GsScreenWobbleManager::destroyInstance(); }
    ~ScriptCommandTest() override { GsScreenWobbleManager::destroyInstance(); }

    // Posts one word to the target and works the queue.
    void send(GsMessageTarget* target, const char* word, std::vector<const char*> args = {},
              GsMessageBatchRunner* runner = nullptr)
    {
        target->postMessage(message(definition(word, std::move(args)), runner));
        target->processMessages();
    }
    // Returns -1 for a global that does not exist, which keeps a missing one apart from one
    // holding 0.
    static float global(const char* name)
    {
        GsMessageRegistry* registry = GsMessageRegistry::instance();
        const BcPooledString id = objectId(name);
        return registry->hasGlobal(id) ? registry->getGlobal(id).number() : -1.0f;
    }
};

TEST_F(ScriptCommandTest, TimerWords)
{
    GsMessageTarget* target = new GsMessageTarget("t");
    // existingTimer only looks and does not create, so it is null until a first timer word has
    // run.
    EXPECT_EQ(target->existingTimer(), nullptr);

    struct Step
    {
        const char* word;
        std::vector<const char*> args;
        float value;
        float startRate;
        float minimum;
        float maximum;
    };
    // The rows run in order on one target, so values carry over. A new range pulls the value
    // inside: 7 drops to 5 for 0 to 5, and 5 rises to 10 for 10 to 20. "timerreset" then writes 0
    // although the minimum is 10, and keeps the range. For "timer", the texts "On" and "1" give
    // rate 1, while "off" and "2" give 0.
    const Step steps[] = {
        {"timerset", {"7"}, 7.0f, 1.0f, -99999.0f, 99999.0f},
        {"TIMER", {"off"}, 7.0f, 0.0f, -99999.0f, 99999.0f},
        {"timer", {"On"}, 7.0f, 1.0f, -99999.0f, 99999.0f},
        {"timer", {"2"}, 7.0f, 0.0f, -99999.0f, 99999.0f},
        {"timer", {"1"}, 7.0f, 1.0f, -99999.0f, 99999.0f},
        {"timerrange", {"0", "5"}, 5.0f, 1.0f, 0.0f, 5.0f},
        {"timerrange", {"10", "20"}, 10.0f, 1.0f, 10.0f, 20.0f},
        {"timerreset", {}, 0.0f, 1.0f, 10.0f, 20.0f},
        {"timermult", {"3"}, 0.0f, 1.0f, 10.0f, 20.0f},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.word);
        send(target, s.word, s.args);
        ASSERT_NE(target->existingTimer(), nullptr);
        const GsScriptTimer& t = *target->existingTimer();
        EXPECT_EQ(t.value, s.value);
        EXPECT_EQ(t.rampStartRate, s.startRate);
        // Switching the timer sets both ends of the ramp alike, which makes the rate constant.
        EXPECT_EQ(t.rampEndRate, s.startRate);
        EXPECT_EQ(t.minimum, s.minimum);
        EXPECT_EQ(t.maximum, s.maximum);
        EXPECT_EQ(target->queue()->count(), 0);
    }
    // The multiplier is kept apart from the value and the rates, so the last row of the table does
    // not show it.
    EXPECT_EQ(target->existingTimer()->multiplier, 3.0f);

    // The rate goes from 0 to 2 over 4: after 1 it is 2 * 1 / 4 = 0.5, and from 4 onwards it stays
    // at 2.
    send(target, "timerramp", {"0", "2", "4"});
    const GsScriptTimer& t = *target->existingTimer();
    const float start = static_cast<float>(BcFrameClock::instance()->gameTime());
    EXPECT_EQ(t.rampStartTime, start);
    EXPECT_FLOAT_EQ(t.rateAt(start), 0.0f);
    EXPECT_FLOAT_EQ(t.rateAt(start + 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(t.rateAt(start + 4.0f), 2.0f);
    EXPECT_FLOAT_EQ(t.rateAt(start + 10.0f), 2.0f);
}

TEST_F(ScriptCommandTest, VariablesAndFlags)
{
    GsMessageTarget* target = new GsMessageTarget("t");
    send(target, "setglobalvariable", {"score", "5"});
    // The init form writes only when the variable is missing, so the 5 stays and the 9 is ignored.
    send(target, "initglobalvariable", {"score", "9"});
    EXPECT_EQ(global("score"), 5.0f);
    send(target, "InitGlobalVariable", {"lives", "3"});
    EXPECT_EQ(global("lives"), 3.0f);
    // The set form overwrites, even a value that came from the init form.
    send(target, "setglobalvariable", {"lives", "4"});
    EXPECT_EQ(global("lives"), 4.0f);

    // Local variables go to the sending script instance.
    GsDispatchScriptInstance script;
    // The message reaches the script through runner, block and script in turn. Declared in this
    // order, the script is destroyed last and outlives the two that point to it.
    GsDispatchBlockInstance block(&script);
    GsMessageBatchRunner runner(target, 0, &block);
    send(target, "setvariable", {"door", "open"}, &runner);
    // "door" already holds "open", so this has no effect, while "count" below is new and is
    // created.
    send(target, "initvariable", {"door", "shut"}, &runner);
    send(target, "initvariable", {"count", "2"}, &runner);
    ASSERT_NE(script.findLocal(objectId("door")), nullptr);
    EXPECT_STREQ(script.findLocal(objectId("door"))->text().c_str(), "open");
    EXPECT_EQ(script.findLocal(objectId("count"))->number(), 2.0f);
    // A direct send has no script: the word is ignored and finished.
    send(target, "setvariable", {"other", "1"});
    EXPECT_FALSE(script.hasLocal(objectId("other")));
    EXPECT_EQ(target->queue()->count(), 0);

    struct Case
    {
        const char* arg;
        int32_t flag;
    };
    // "true", "on" in capitals and "1" switch the flag on. The others give 0, even "yes" and "2",
    // so a number other than 1 does not count as true.
    for (const Case& c : {Case{"true", 1}, Case{"2", 0}, Case{"ON", 1}, Case{"off", 0},
                          Case{"1", 1}, Case{"yes", 0}})
    {
        send(target, "autoterminate", {c.arg});
        EXPECT_EQ(target->autoTerminate, c.flag) << c.arg;
    }

    // Words that only finish; nothing stays behind.
    send(target, "damage");
    send(target, "removecurrent");
    send(target, "messagebox", {"hello"});
    EXPECT_EQ(target->queue()->count(), 0);
}

TEST_F(ScriptCommandTest, WobbleScreen)
{
    makeLevel(1);
    GsMessageTarget* target = new GsMessageTarget("t");
    GsModelObject* source = new GsModelObject("quake", 0, 0);
    source->transform()->position.set(1.0f, 2.0f, 3.0f);
    GsScreenWobbleManager* wobbles = GsScreenWobbleManager::instance();

    // The radii are left out, so the outer one becomes 1000 and the inner one 0. The named object
    // supplies the position.
    send(target, "wobblescreen", {"quake", "strong", "2"});
    ASSERT_EQ(wobbles->count(), 1);
    EXPECT_FLOAT_EQ(wobbles->wobble(0).startStrength, 0.1f);
    EXPECT_EQ(wobbles->wobble(0).duration, 2.0f);
    EXPECT_EQ(wobbles->wobble(0).outerRadius, 1000.0f);
    EXPECT_EQ(wobbles->wobble(0).innerRadius, 0.0f);
    EXPECT_EQ(wobbles->wobble(0).position.z, 3.0f);

    // The strength may also be a number. After the duration come the outer radius and then the
    // inner one.
    send(target, "wobblescreen", {"quake", "0.25", "1", "500", "50"});
    ASSERT_EQ(wobbles->count(), 2);
    EXPECT_EQ(wobbles->wobble(1).startStrength, 0.25f);
    EXPECT_EQ(wobbles->wobble(1).outerRadius, 500.0f);
    EXPECT_EQ(wobbles->wobble(1).innerRadius, 50.0f);

    // No world object of that name, or a target that is no world object: no wobble.
    send(target, "wobblescreen", {"nobody", "strong", "2"});
    send(target, "wobblescreen", {"t", "strong", "2"});
    EXPECT_EQ(wobbles->count(), 2);
    EXPECT_EQ(target->queue()->count(), 0);

    // "VIOLENT" and "wild" both give 1, while a text that is a number is used as it stands, sign
    // included.
    const struct
    {
        const char* word;
        float strength;
    } words[] = {{"VIOLENT", 1.0f}, {"fierce", 0.6f}, {"verystrong", 0.3f}, {"moderate", 0.04f},
                 {"light", 0.01f},  {"wild", 1.0f},   {"-0.5", -0.5f}};
    for (const auto& w : words)
        EXPECT_FLOAT_EQ(GsScreenWobbleManager::strengthOf(w.word), w.strength) << w.word;
}

TEST_F(ScriptCommandTest, ActivateCamera)
{
    makeLevel(1);
    GsMessageTarget* target = new GsMessageTarget("t");
    GsCameraObject* camera = new GsCameraObject("camera");
    // Created after the first camera, the active camera takes over that camera's transform.
    // Creating the overhead camera afterwards does not change this.
    GsActiveCamera* active = new GsActiveCamera();
    GsCameraObject* overhead = new GsCameraObject("overhead");
    EXPECT_EQ(active->transform(), camera->transform());
    EXPECT_EQ(camera->zoneProbeDepth(), 6000.0f);
    EXPECT_EQ(camera->zoneRecheckDistance(), 0.1f);
    EXPECT_EQ(GsScriptValue(BcString("camera active")).value(), 1.0f);

    // The capital letter shows that object names are matched without regard to case.
    send(target, "activatecamera", {"Overhead"});
    EXPECT_EQ(currentCameraObject(), overhead);
    // The two hold the same transform pointer, not equal copies, so moving the camera object moves
    // the active view too.
    EXPECT_EQ(active->transform(), overhead->transform());
    EXPECT_EQ(GsScriptValue(BcString("camera active")).value(), 0.0f);
    EXPECT_EQ(GsScriptValue(BcString("overhead active")).value(), 1.0f);

    BcMissingAssetReport* missing = BcMissingAssetReport::instance();
    // The report is shared by the whole process, so the test compares with the count before the
    // word and not with a fixed number.
    const uint32_t missingBefore = missing->count(BcMissingAssetReport::kCameraPoint);
    // An unknown name adds one entry to the report and leaves the current camera in place.
    send(target, "activatecamera", {"nobody"});
    EXPECT_EQ(missing->count(BcMissingAssetReport::kCameraPoint), missingBefore + 1);
    EXPECT_EQ(currentCameraObject(), overhead);
    EXPECT_EQ(target->queue()->count(), 0);
}

} // namespace
