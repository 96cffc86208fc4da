#include "tests/world/DispatchTestSupport.h"
#include "world/GsDispatchBlockInstance.h"
#include "world/GsDispatchDefinition.h"
#include "world/GsMessageBatchDefinition.h"
#include "world/GsMessageBatchRunner.h"

#include <algorithm>
#include <map>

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

    // One frame, counted: frames are numbered from 1, the first frame after the script was
    // made, and every line handled is noted with the frame that first handled it.
    void frame(double ms = 10.0)
    {
        DispatchTest::frame(ms);
        ++frames;
        for (const std::string& line : handled())
            firstFrame.emplace(line, frames);
    }
    // The frame that first handled the line; 0 when none did.
    int frameOf(const std::string& line) const
    {
        const auto found = firstFrame.find(line);
        return found == firstFrame.end() ? 0 : found->second;
    }

    std::vector<std::string> log;
    std::vector<LoggingTarget*> targets;
    int frames = 0;
    std::map<std::string, int> firstFrame;
};

// Frames are 10 ms of game time; the script's first frame posts its block, and a "Wait"
// begins when its target first steps it. A wait of d seconds begun in frame f passes in the
// first frame whose game time lies more than d after frame f's. The waits below end between
// two frames, so that the frame they pass in does not hang on the rounding of 10 ms.

TEST_F(DispatchRuntimeTest, SyncHoldsEachBatchUntilAllThreeReachIt)
{
    run(write("sync.dsp", {{"messagebatch",
                            "",
                            {},
                            {{"a", {"Wait 0.095", "Sync s", "mark a"}},
                             {"b", {"Sync s", "mark b"}},
                             {"c", {"WaitForNextFrame", "Sync s", "mark c"}},
                             {"d", {"Sync solo", "mark d"}}},
                            {}}}));
    for (int i = 0; i < 14; ++i)
        frame();
    // An id carried by one batch only holds nothing back.
    EXPECT_EQ(frameOf("mark d"), 1);
    // "b" reaches the sync in frame 1, "c" in frame 2 and "a" in frame 11, when its wait of
    // 0.095 s begun in frame 1 has passed (0.1 s later): all three go on in that frame, in the
    // order of the update list, none before.
    EXPECT_EQ(frameOf("mark a"), 11);
    EXPECT_EQ(frameOf("mark b"), 11);
    EXPECT_EQ(frameOf("mark c"), 11);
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
                                 {"b", {"Wait 0.045", "SetId door"}},
                                 {"c", {"WaitOnGlobalVariable flag 1", "after global"}},
                                 {"d", {"WaitOnState gate 1", "after state"}}},
                                {}}}));
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_FALSE(saw("after id"));
    EXPECT_FALSE(saw("after global"));
    EXPECT_GT(framesUntil("after id"), 0);
    // "b" sets the id in frame 6, when its wait of 0.045 s begun in frame 1 has passed; "a",
    // updated before "b", sees it in the next frame.
    EXPECT_EQ(frameOf("after id"), 7);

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
    // A target of its own: the idle targets run their hook every frame.
    std::vector<std::string> own;
    new LoggingTarget("e", &own);
    run(write("dsp.dsp",
              {{"messagebatch", "", {}, {{"e", {"DoStandardProcessing 0.045", "after"}}}, {}}}));
    // Begun in frame 1, the wait has passed in frame 6 (0.05 s later), which handles "after"
    // at once: the hook runs in place of the messages in every frame before, not in that one.
    std::vector<std::string> frameLog;
    for (int i = 0; i < 6; ++i)
    {
        own.clear();
        frame();
        for (const char* line : {"standardProcessing", "after"})
            if (std::find(own.begin(), own.end(), line) != own.end())
                frameLog.push_back(std::to_string(frames) + " " + line);
    }
    EXPECT_EQ(frameLog, (std::vector<std::string>{"1 standardProcessing", "2 standardProcessing",
                                                  "3 standardProcessing", "4 standardProcessing",
                                                  "5 standardProcessing", "6 after"}));
}

// A duration that is no finite number waits 0: the command passes on its second step, as
// "Wait 0" does, and the next message runs in the script's second frame.
TEST_F(DispatchRuntimeTest, WaitsWhoseDurationIsNoFiniteNumberWaitZero)
{
    const std::string huge = "1" + std::string(40, '0'); // beyond the float range
    const std::string rows[] = {
        "Wait 0",
        "Wait " + huge,
        "Wait -" + huge,
        "Wait 0 " + huge,
        "Wait -" + huge + " " + huge,
        "DoStandardProcessing " + huge,
        "DoStandardProcessing -" + huge + " " + huge,
    };
    int row = 0;
    for (const std::string& command : rows)
    {
        SCOPED_TRACE(command);
        log.clear();
        firstFrame.clear();
        frames = 0;
        const std::string file = "wait" + std::to_string(row++) + ".dsp";
        GsDispatchScriptInstance& instance =
            run(write(file, {{"messagebatch", "", {}, {{"a", {command, "done"}}}, {}}}));
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(frameOf("done"), 2);
        EXPECT_EQ(instance.finished, 1);
    }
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
    write("sub.dsp",
          {{"messagebatch", "", {}, {{"b", {"Wait 0.045", "subdone #parameter1"}}}, {}}});
    run(write("main.dsp",
              {{"messagebatch", "", {}, {{"a", {"RunScript sub.dsp x", "after"}}}, {}}}));
    EXPECT_GT(framesUntil("after"), 0);
    // The started script steps first in frame 2, where its wait begins; that passes in frame
    // 7, and "after" follows in frame 8, once the started script has ended its block.
    EXPECT_EQ(frameOf("subdone x"), 7);
    EXPECT_EQ(frameOf("after"), 8);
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
              {{"messagebatch", "", {}, {{"a", {"TimeScale 0.5", "Wait 0.0975", "after"}}}, {}}}));
    // Frame 1 halves the speed and begins the wait; from frame 2 on each frame adds 5 ms of
    // game time, so 0.1 s have passed in frame 21 (0.095 s in frame 20).
    EXPECT_EQ(framesUntil("after"), 21);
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

// Works every message it is given, noting the definitions in the order they come.
class BulkTarget : public GsMessageTarget
{
public:
    explicit BulkTarget(const char* name) : GsMessageTarget(name) {}
    void handleMessage() override
    {
        GsMessage* head = queue()->head();
        seen.push_back(head->definition());
        if (head->isCommand())
        {
            GsMessageTarget::handleMessage();
            return;
        }
        finishMessage();
    }
    std::vector<const GsMessageDefinition*> seen;
};

// However long a batch, its target works through it in the frame that posts it, in order:
// plain words and commands that complete at once alike, up to the closing "batchsync".
TEST_F(DispatchRuntimeTest, AMillionMessagesOfOneBatchRunInTheFrameThatPostsThem)
{
    constexpr std::size_t kMessages = 1000000;
    auto* bulk = new BulkTarget("bulk");
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    const BcPooledString tick = registry->messageName("tick");
    const BcPooledString text = registry->messageName("Text");
    auto batch = std::make_unique<GsMessageBatchDefinition>();
    batch->targetName = "bulk";
    batch->messages.reserve(kMessages + 1);
    for (std::size_t i = 0; i < kMessages; ++i)
        batch->messages.push_back(std::make_unique<GsMessageDefinition>(i % 2 ? text : tick));
    batch->messages.push_back(
        std::make_unique<GsMessageDefinition>(registry->messageName("batchsync")));
    const GsMessageBatchDefinition& posted = *batch;
    auto block = std::make_unique<GsDispatchDefinition>();
    block->batches.push_back(std::move(batch));
    scripts.push_back(std::make_unique<GsDispatchScript>());
    scripts.back()->batchBlocks.push_back(std::move(block));
    instances.push_back(scripts.back()->createInstance({}));
    GsDispatchScriptInstance& instance = *instances.back();

    frame();
    ASSERT_EQ(bulk->seen.size(), kMessages + 1);
    std::size_t outOfOrder = 0;
    for (std::size_t i = 0; i <= kMessages; ++i)
        if (bulk->seen[i] != posted.messages[i].get())
            ++outOfOrder;
    EXPECT_EQ(outOfOrder, 0u);
    ASSERT_NE(bulk->queue(), nullptr);
    EXPECT_EQ(bulk->queue()->count(), 1);
    // The next frame ends the block, and with it the script.
    frame();
    EXPECT_EQ(instance.finished, 1);
    EXPECT_EQ(bulk->queue()->count(), 0);
}
