#include "tests/world/DispatchTestSupport.h"
#include "world/GsDispatchBlockInstance.h"
#include "world/GsMessageBatchRunner.h"

#include <algorithm>

using tools::DispatchBatchText;
using tools::DispatchBlockText;

// Scripts driving logging targets "a", "b", "c" and "d", frame by frame.
class DispatchRuntimeTest : public DispatchTest
{
protected:
    DispatchRuntimeTest()
    {
        for (const char* name : {"a", "b", "c", "d"})
            targets.push_back(new LoggingTarget(name, &log));
    }

    // The handled messages in order, without the hook lines.
    std::vector<std::string> handled() const
    {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.find("Messages") == std::string::npos && line != "postUpdate" &&
                line != "standardProcessing")
                out.push_back(line);
        return out;
    }
    bool saw(const std::string& line) const
    {
        const auto lines = handled();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Frames until the line is handled; -1 when it is not within `limit` frames.
    int framesUntil(const std::string& line, int limit = 200, double ms = 10.0)
    {
        for (int i = 1; i <= limit; ++i)
        {
            frame(ms);
            if (saw(line))
                return i;
        }
        return -1;
    }

    std::vector<std::string> log;
    std::vector<LoggingTarget*> targets;
};

TEST_F(DispatchRuntimeTest, SyncHoldsEachBatchUntilAllThreeReachIt)
{
    run(write("sync.dsp", {{"messagebatch",
                            "",
                            {},
                            {{"a", {"Wait 0.1", "Sync s", "mark a"}},
                             {"b", {"Sync s", "mark b"}},
                             {"c", {"WaitForNextFrame", "Sync s", "mark c"}},
                             {"d", {"Sync solo", "mark d"}}},
                            {}}}));
    frame();
    // An id carried by one batch only holds nothing back.
    EXPECT_TRUE(saw("mark d"));
    const int frames = framesUntil("mark a");
    EXPECT_GE(frames, 9);
    // All three went on in the same frame, none before.
    const auto lines = handled();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"mark a", "mark b", "mark c"}));
}

TEST_F(DispatchRuntimeTest, WaitsOnIdsGlobalsAndState)
{
    // "WaitOnState" looks its object up without interning it: the name must be known.
    objectId("gate");
    GsDispatchScriptInstance& instance =
        run(write("wait.dsp", {{"messagebatch",
                                "",
                                {},
                                {{"a", {"WaitOnId door", "after id"}},
                                 {"b", {"Wait 0.05", "SetId door"}},
                                 {"c", {"WaitOnGlobalVariable flag 1", "after global"}},
                                 {"d", {"WaitOnState gate 1", "after state"}}},
                                {}}}));
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(saw("after id"));
    EXPECT_FALSE(saw("after global"));
    EXPECT_GT(framesUntil("after id"), 0);

    // A variable that does not exist yet keeps the command waiting.
    frame();
    EXPECT_FALSE(saw("after global"));
    GsMessageRegistry::instance()->setGlobal(objectId("flag"), BcVariant(BcString("0")));
    frame();
    EXPECT_FALSE(saw("after global"));
    GsMessageRegistry::instance()->setGlobal(objectId("flag"), BcVariant(BcString("1")));
    frame();
    EXPECT_TRUE(saw("after global"));

    EXPECT_FALSE(saw("after state"));
    instance.setLocal(objectId("gate"), BcVariant(BcString("1")));
    frame();
    EXPECT_TRUE(saw("after state"));
    frame();
    EXPECT_EQ(instance.finished, 1);
    EXPECT_EQ(GsMessageRegistry::instance()->activeCount(), 0);
}

TEST_F(DispatchRuntimeTest, DoStandardProcessingRunsTheHookInsteadOfMessages)
{
    run(write("dsp.dsp",
              {{"messagebatch", "", {}, {{"a", {"DoStandardProcessing 0.05", "after"}}}, {}}}));
    frame();
    log.clear();
    frame();
    EXPECT_NE(std::find(log.begin(), log.end(), "standardProcessing"), log.end());
    EXPECT_FALSE(saw("after"));
    EXPECT_GT(framesUntil("after"), 0);
}

TEST_F(DispatchRuntimeTest, TerminateBlockCutsInAndFinishesTheScript)
{
    GsDispatchScriptInstance& instance = run(write(
        "term.dsp",
        {{"startcondition", "", {}, {{"a", {"Wait 100", "never"}}}, {}},
         {"terminatecondition", "", {"dispatchcondition stop 1"}, {{"b", {"stopped"}}}, {}}}));
    frame();
    frame();
    ASSERT_NE(targets[0]->queue(), nullptr);
    EXPECT_GT(targets[0]->queue()->count(), 0);
    GsMessageRegistry::instance()->setGlobal(objectId("stop"), BcVariant(BcString("1")));
    frame();
    EXPECT_EQ(targets[0]->queue()->count(), 0);
    EXPECT_TRUE(saw("stopped"));
    frame();
    EXPECT_EQ(instance.finished, 1);
    EXPECT_FALSE(saw("never"));
}

TEST_F(DispatchRuntimeTest, RepeatingScriptRunsNestedBlockAfterItsParent)
{
    DispatchBlockText nested{"", "", {}, {{"b", {"tock"}}}, {}};
    run(write("rep.dsp",
              {{"messagebatch", "", {"repeatscript"}, {{"a", {"tick"}}}, {nested}},
               {"messagebatch", "", {"dispatchcondition never 1"}, {{"c", {"skipped"}}}, {}}}));
    for (int i = 0; i < 12; ++i)
        frame();
    const auto lines = handled();
    ASSERT_GE(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], i % 2 == 0 ? "tick" : "tock") << i;
    EXPECT_FALSE(saw("skipped"));
}

TEST_F(DispatchRuntimeTest, WaitingStartBlockPostsNothingUntilItsTestsHold)
{
    GsDispatchScriptInstance& instance =
        run(write("start.dsp", {{"startcondition",
                                 "",
                                 {"dispatchcondition go #parameter1"},
                                 {{"#parameter2", {"went"}}},
                                 {}}}),
            {"yes", "c"});
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(handled().empty());
    EXPECT_EQ(instance.finished, 0);
    instance.setLocal(objectId("go"), BcVariant(BcString("yes")));
    frame();
    EXPECT_EQ(handled(), std::vector<std::string>{"went"});
}

TEST_F(DispatchRuntimeTest, RunScriptWaitsForTheStartedScriptUnlessNowait)
{
    write("sub.dsp", {{"messagebatch", "", {}, {{"b", {"Wait 0.05", "subdone #parameter1"}}}, {}}});
    run(write("main.dsp",
              {{"messagebatch", "", {}, {{"a", {"RunScript sub.dsp x", "after"}}}, {}}}));
    EXPECT_GT(framesUntil("after"), 0);
    const auto lines = handled();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "subdone x");
    EXPECT_EQ(GsMessageRegistry::instance()->cachedScriptCount(), 1);

    log.clear();
    run(write("nowait.dsp",
              {{"messagebatch", "", {}, {{"a", {"RunScript NoWait sub.dsp y", "after"}}}, {}}}));
    frame();
    EXPECT_TRUE(saw("after"));
    // The batch ended, and the started script with it.
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_FALSE(saw("subdone y"));
    EXPECT_EQ(GsMessageRegistry::instance()->activeCount(), 0);
}

TEST_F(DispatchRuntimeTest, AScriptThatFailedToLoadRunsWhatWasRead)
{
    folder.write("broken.dsp",
                 tools::writeDispatchScript({{"messagebatch", "", {}, {{"b", {"read"}}}, {}}}) +
                     "nonsense\n");
    run(write("caller.dsp",
              {{"messagebatch", "", {}, {{"a", {"RunScript broken.dsp", "after"}}}, {}}}));
    EXPECT_GT(framesUntil("after"), 0);
    EXPECT_TRUE(saw("read"));
    EXPECT_EQ(GsMessageRegistry::instance()->cachedScriptCount(), 1);
    EXPECT_EQ(GsMessageRegistry::instance()->scriptFor("broken.dsp")->batchBlocks.size(), 1u);
}

TEST_F(DispatchRuntimeTest, AScriptThatRunsItselfLoadsAndRuns)
{
    write("self.dsp", {{"messagebatch",
                        "",
                        {},
                        {{"a", {"RunScript nowait self.dsp", "Wait 0.02", "tick"}}},
                        {}}});
    write("ping.dsp", {{"messagebatch", "", {}, {{"b", {"RunScript pong.dsp"}}}, {}}});
    write("pong.dsp", {{"messagebatch", "", {}, {{"c", {"RunScript ping.dsp", "pong"}}}, {}}});
    run("self.dsp");
    run("ping.dsp");
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_TRUE(saw("tick"));
    EXPECT_GT(GsMessageRegistry::instance()->activeCount(), 1);
    instances.clear();
    EXPECT_EQ(GsMessageRegistry::instance()->activeCount(), 0);
}

TEST_F(DispatchRuntimeTest, TimeScaleHalvesTheSpeedOfWaits)
{
    run(write("scale.dsp",
              {{"messagebatch", "", {}, {{"a", {"TimeScale 0.5", "Wait 0.1", "after"}}}, {}}}));
    const int frames = framesUntil("after");
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 23);
    EXPECT_FLOAT_EQ(BcFrameClock::instance()->speedScale(), 0.5f);
}

TEST_F(DispatchRuntimeTest, BatchesToMissingTargetsAreSkippedAsSynced)
{
    GsDispatchScriptInstance& instance = run(
        write("missing.dsp", {{"messagebatch", "", {}, {{"nobody", {"hello"}}, {"a", {"hi"}}}, {}},
                              {"messagebatch", "", {}, {{"b", {"next"}}}, {}}}));
    EXPECT_GT(framesUntil("next", 5), 0);
    frame();
    EXPECT_EQ(instance.finished, 1);
}

TEST_F(DispatchRuntimeTest, WorldBatchesGetPrivateTargetsAndSecondBatchesAreDiscarded)
{
    run(write("world.dsp", {{"messagebatch",
                             "",
                             {},
                             {{"world", {"Wait 0.02"}},
                              {"global", {"Wait 0.02"}},
                              {"a", {"first"}},
                              {"a", {"second"}}},
                             {}}}));
    frame();
    // Both private targets wait, each on its own queue.
    int privates = 0;
    GsMessageTargetRegistry::instance()->updateList().walk(
        [&privates](GsMessageTarget* target)
        {
            if (target->nameId().string() == "DispWorldGlobalObject")
                ++privates;
        });
    EXPECT_EQ(privates, 2);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_TRUE(saw("first"));
    EXPECT_FALSE(saw("second"));
}

TEST_F(DispatchRuntimeTest, CommandsSentOutsideAScriptCompleteAtOnce)
{
    for (const char* name : {"Sync", "SetId", "WaitOnId", "WaitOnState", "Text", "BatchSync"})
    {
        SCOPED_TRACE(name);
        GsMessage* command = message(definition(name, {"x", "1"}));
        EXPECT_EQ(command->isCommand(), 1);
        EXPECT_EQ(command->step(), std::string(name) == "BatchSync" ? 0 : 1);
    }
    // A direct "Wait" is made, stepped once and deleted again.
    EXPECT_EQ(GsMessageRegistry::instance()->sendMessage("a", "Wait", nullptr), 1);
    std::vector<BcString> none;
    EXPECT_EQ(GsMessageRegistry::instance()->sendMessage("a", "Wait", &none), 1);
    EXPECT_EQ(targets[0]->queue()->count(), 0);
    EXPECT_EQ(GsMessageRegistry::instance()->sendMessage("nobody", "Wait", nullptr), 0);
    // "SendMessage" delivers to the named object, and skips a name that is no target.
    GsMessage* send = message(definition("SendMessage", {"b", "hello", "1"}));
    EXPECT_EQ(send->step(), 1);
    EXPECT_TRUE(saw("hello 1"));
    GsMessage* lost = message(definition("SendMessage", {"nobody", "hello"}));
    EXPECT_EQ(lost->step(), 1);
}
